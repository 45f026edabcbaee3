/*
 * Writes two keys, "missions" and "delayedRewards". Missions() goes once through the manager's
 * missions and can put the same one in the standard list, the daily list or both, with
 * MissionState working out each state from the mission and the save record. The states held by the
 * page's own cards are added separately through CardStateName, so the two views can be compared.
 * DelayedRewards() reads the reward timers and works without the mission manager.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/missions/cMissionManager.h"
#include "features/missions/cMissionScreen.h"
#include "features/rewards/cRewardManager.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
// Keeps four decimals: 0.66667 becomes 6666.7, then 6667, then 0.6667.
double Rounded(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// IDLE, COLLECT or COMPLETED, as the mission's card reads it from the record.
const char* MissionState(const cMissionData& mission, bool daily, const cSaveDataPlayer& record)
{
    // A daily mission is done once the record marks its type as collected, whereas a standard one
    // is done when it has no more levels to finish.
    const bool collected =
        daily ? record.IsDailyMissionCollected(static_cast<std::int32_t>(mission.m_MissionType))
              : mission.HasFinishedLevels();
    // This test has to come before the progress test, since a collected mission can still have
    // full progress and would otherwise be reported as "COLLECT".
    if (collected)
    {
        return "COMPLETED";
    }
    return mission.GetCurrentLevelProgress(daily) >= 1.0f ? "COLLECT" : "IDLE";
}

// Uses the same three words as MissionState so that the two can be compared directly. Any state
// other than the two named here comes out as "IDLE".
const char* CardStateName(cMissionCard::eState state)
{
    switch (state)
    {
    case cMissionCard::eState::COLLECT:
        return "COLLECT";
    case cMissionCard::eState::COMPLETED:
        return "COMPLETED";
    default:
        return "IDLE";
    }
}

nlohmann::ordered_json Missions()
{
    const cMissionManager* missions = Main::MissionManager;
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // Both are needed, because the mission states and several fields below are read from the
    // record.
    if (missions == nullptr || record == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json standard = nlohmann::ordered_json::array();
    nlohmann::ordered_json daily = nlohmann::ordered_json::array();
    for (const cMissionData& mission : missions->m_AllMissions)
    {
        const char* type = cMissionManager::MissionTypeName(mission.m_MissionType);
        // Only missions with at least one level belong in the standard list. This test and the
        // daily one below are independent.
        if (!mission.m_LevelInfos.empty())
        {
            standard.push_back({{"type", type},
                                {"level", mission.GetCurrentLevel(false)},
                                {"progress", Rounded(mission.GetCurrentLevelProgress(false))},
                                {"stat", mission.GetCurrentStat(false)},
                                {"target", mission.GetCurrentTarget(false, false)},
                                {"reward", mission.GetCurrentReward(false)},
                                {"state", MissionState(mission, false, *record)}});
        }
        // A negative daily level keeps the mission out of the list; level 0 is valid and is
        // included.
        if (mission.GetCurrentLevel(true) >= 0)
        {
            // Counted from the pick, as the card shows them.
            const std::int32_t start = mission.GetStartingStat(true);
            // Passed to the progress call to receive the card's text, so that call has to run
            // before the entry is built.
            std::string text;
            const float progress = mission.GetCurrentLevelProgress(true, text, missions->m_ProgressText);
            // The start is taken off both the stat and the target. With a start of 40, a stat of
            // 47 and a target of 60, the entry shows 7 of 20.
            daily.push_back({{"type", type},
                             {"level", mission.GetCurrentLevel(true)},
                             {"progress", Rounded(progress)},
                             {"text", text},
                             {"stat", mission.GetCurrentStat(true) - start},
                             {"target", mission.GetCurrentTarget(true, true) - start},
                             {"startingStat", start},
                             {"reward", mission.GetCurrentReward(true)},
                             {"state", MissionState(mission, true, *record)}});
        }
    }
    // A reset stamp of 0 means that none is set and gives null. Otherwise the time is converted to
    // universal time first, so the text does not depend on the device's time zone.
    nlohmann::ordered_json out = {
        {"standard", standard},
        {"daily", daily},
        {"hasDaily", missions->m_bHasDailyMissions},
        {"dailyPicks", missions->GetDailyPickCount()},
        {"largeRewardCollected", record->HasCollectedDailyMissionLargeReward()},
        {"tierTarget", record->GetDailyMissionTierTarget()},
        {"nextReset",
         record->GetDailyMissionTimeStamp() != 0
             ? nlohmann::ordered_json(
                   cSaveDataPlayer::ReadStamp(record->GetDailyMissionTimeStamp()).ToUniversal().ToIsoString())
             : nlohmann::ordered_json(nullptr)},
    };
    // Without a mission screen the "page" key is left out altogether, not set to null, so readers
    // must test for its presence.
    if (const cMissionScreen* page = Main::MissionScreen)
    {
        nlohmann::ordered_json cards = nlohmann::ordered_json::array();
        for (const cMissionCard* card : page->m_DailyMissionCards)
        {
            cards.push_back(CardStateName(card->GetState()));
        }
        out["page"] = {{"tab", page->m_eTab == cMissionScreen::eTab::Daily ? "Daily" : "Standard"},
                       {"dailyCards", cards},
                       {"rewardPanel", CardStateName(page->m_RewardPanelState)}};
    }
    return out;
}

// Only the reward manager is required. Without a save record the entries are still written, with
// "pending" false.
nlohmann::ordered_json DelayedRewards()
{
    const cRewardManager* rewards = Main::RewardManager;
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (rewards == nullptr)
    {
        return nullptr;
    }
    using eSetting = cSaveDataPlayer::ePlayerSettings;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Pairs each reward with the player setting that marks it as pending. A further delayed reward
    // needs its own pair here to appear in the dump.
    for (auto [reward, setting] :
         {std::pair{cRewardManager::eRewards::RATE_ME, eSetting::PLAYER_RATE_ME_REWARD},
          std::pair{cRewardManager::eRewards::SHARE, eSetting::PLAYER_SHARE_REWARD}})
    {
        // The enum value doubles as the index into the timer and delay lists. The timer list may
        // be too short for it, in which case the timer reads 0.0.
        const auto index = static_cast<std::size_t>(reward);
        out[cRewardManager::RewardName(reward)] = {
            {"pending", record != nullptr && record->GetPlayerSetting(setting)},
            {"timer", index < rewards->m_Timers.size() ? Rounded(rewards->m_Timers[index]) : 0.0},
            {"delay", Rounded(rewards->m_RewardDelays[index])}};
    }
    return out;
}
} // namespace

void RegisterMissionsSection()
{
    AddSection("missions", [](nlohmann::ordered_json& out) { out["missions"] = Missions(); });
    // Registered apart from "missions", so it gets a top-level key of its own and is written even
    // when "missions" is null.
    AddSection("delayedRewards",
               [](nlohmann::ordered_json& out) { out["delayedRewards"] = DelayedRewards(); });
}
} // namespace HeadlessDump
