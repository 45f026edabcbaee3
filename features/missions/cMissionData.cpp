/*
 * Answers the cards' questions about one mission by combining its level lists with the player's
 * saved progress; it stores no progress itself and changes no record. Target, reward and progress
 * share one path: GetCurrentLevel finds the position, CurrentLevelInfo turns it into a list entry
 * or null, and MeasuredValue supplies the number to compare with the entry's target. Standard
 * levels compare the whole value, while daily ones allow for what it was at the pick.
 */
#include "features/missions/cMissionData.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace
{
using eStats = cSaveDataStats::eStats;
using eStatType = cSaveDataStats::eStatType;

std::int32_t SavedStat(eStats stat)
{
    const cSaveDataStats* stats = Main::SaveDataStats();
    return stats == nullptr ? 0 : stats->GetStatAsInt(stat, eStatType::SAVE_STAT);
}

std::string Translate(const std::string& term)
{
    return cLocalization::HasTranslation(term) ? std::string(cLocalization::GetTranslation(term)) : "error";
}

// The search goes on behind the inserted value, so a value that contains the key itself is not
// replaced again. The key must not be empty: it would match everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    {
        text.replace(at, key.size(), value);
    }
}

// Tiers and XP levels count from 0 in the record and from 1 on the screen.
bool CountsFromOne(eMissionType type)
{
    return type == eMissionType::CAKE_TIER || type == eMissionType::XP_LEVEL;
}

// A target of 0 is met by any stat from 0 up, which also avoids a division by 0. Otherwise 30 of
// 120 gives 0.25, and 150 of 120 is capped at 1.
float Ratio(std::int64_t stat, std::int64_t target)
{
    if (target <= 0)
    {
        return stat >= target ? 1.0f : 0.0f;
    }
    return std::clamp(static_cast<float>(static_cast<double>(stat) / static_cast<double>(target)), 0.0f,
                      1.0f);
}
} // namespace

std::int32_t cMissionData::GetLevelInfoCount(bool daily) const
{
    return static_cast<std::int32_t>(daily ? m_DailyLevelInfos.size() : m_LevelInfos.size());
}

std::int32_t cMissionData::GetCurrentLevel(bool daily) const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return daily ? -1 : 0;
    }
    const auto type = static_cast<std::int32_t>(m_MissionType);
    return daily ? record->GetDailyMissionLevel(type) : record->GetMissionCollectedLevel(type);
}

// The count of collected levels is also the index of the next one: 2 of 3 collected points at the
// last level, 3 of 3 is past the end. An empty ladder counts as finished, since 0 >= 0.
bool cMissionData::HasFinishedLevels() const
{
    return GetCurrentLevel(false) >= GetLevelInfoCount(false);
}

// The one bounds check behind target, statistic, reward and progress. The pointer leads into this
// object's own list, so it holds only until that list changes.
const cMissionLevelInfo* cMissionData::CurrentLevelInfo(bool daily) const
{
    const std::int32_t level = GetCurrentLevel(daily);
    const std::vector<cMissionLevelInfo>& levels = daily ? m_DailyLevelInfos : m_LevelInfos;
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size())
    {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(level)];
}

std::int32_t cMissionData::GetStartingStat(bool daily) const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    return daily && record != nullptr
               ? record->GetDailyMissionStartingStat(static_cast<std::int32_t>(m_MissionType))
               : 0;
}

std::int32_t cMissionData::GetCurrentTarget(bool daily, bool addStartingAmount) const
{
    const cMissionLevelInfo* info = CurrentLevelInfo(daily);
    if (info == nullptr)
    {
        return 0;
    }
    // A daily target of 50 picked at a statistic of 200 becomes 250, comparable with the raw
    // statistic; without the starting amount it stays 50. The addition stops at the type's limit
    // instead of overflowing.
    if (daily && addStartingAmount)
    {
        return Saturating::Add(info->m_iTarget, GetStartingStat(true));
    }
    return info->m_iTarget;
}

// Tier and XP level come from the player record and count from 0; the counters of player actions
// come from the statistics. A type not listed, COUNT included, reads 0.
std::int32_t cMissionData::MeasuredValue() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    switch (m_MissionType)
    {
    case eMissionType::CAKE_TIER:
        return record != nullptr ? record->GetHighestMergeItemLevel() : 0;
    case eMissionType::TAPPING:
        return SavedStat(eStats::TAPPED);
    case eMissionType::BUYING_CAKES:
        return SavedStat(eStats::BOUGHT_ITEM);
    case eMissionType::MERGING:
        return SavedStat(eStats::MERGED_ITEM);
    case eMissionType::VIP_SUCCESS:
        return SavedStat(eStats::PREMIUM_CUSTOMER_SUCCESS);
    case eMissionType::MYSTERY_BOXES:
        return SavedStat(eStats::OPENED_MYSTERY_BOX);
    case eMissionType::XP_LEVEL:
        return record != nullptr ? record->GetLevel() : 0;
    case eMissionType::WATCH_VIDEOS:
        return SavedStat(eStats::REWARDED_VIDEO_WATCHED);
    case eMissionType::HAVE_X_OF_TIER:
        return record != nullptr ? record->GetTotalItemCount(record->GetDailyMissionTierTarget()) : 0;
    case eMissionType::ACTIVATE_DOUBLE_INCOME:
    {
        std::int32_t sum = 0;
        for (eStats stat :
             {eStats::DOUBLE_INCOME_TIER_1_VIDEO_WATCHED, eStats::DOUBLE_INCOME_TIER_2_VIDEO_WATCHED,
              eStats::DOUBLE_INCOME_TIER_3_VIDEO_WATCHED, eStats::DOUBLE_INCOME_TIER_4_VIDEO_WATCHED})
        {
            sum = Saturating::Add(sum, SavedStat(stat));
        }
        return sum;
    }
    default:
        return 0;
    }
}

std::int32_t cMissionData::GetCurrentStat(bool daily) const
{
    return CurrentLevelInfo(daily) != nullptr ? MeasuredValue() : 0;
}

float cMissionData::GetCurrentLevelProgress(bool daily) const
{
    if (CurrentLevelInfo(daily) == nullptr)
    {
        return 0.0f;
    }
    return Ratio(GetCurrentStat(daily), GetCurrentTarget(daily, true));
}

float cMissionData::GetCurrentLevelProgress(bool daily, std::string& progressText,
                                            const std::string& progressTerm) const
{
    std::int64_t stat = 0;
    std::int64_t target = 0;
    if (CurrentLevelInfo(daily) != nullptr)
    {
        stat = GetCurrentStat(daily);
        target = GetCurrentTarget(daily, true);
        if (daily)
        {
            // Taking the pick's value off both sides leaves today's part: statistic 230, target
            // 250 and start 200 give 30 of 50, a progress of 0.6.
            const std::int64_t start = GetStartingStat(true);
            stat -= start;
            target -= start;
        }
    }
    std::int64_t shownStat = stat;
    std::int64_t shownTarget = target;
    // Shifts the shown numbers only. A stat of 4 towards 9 reads 5 and 10, while the ratio below
    // stays 4/9.
    if (!daily && CountsFromOne(m_MissionType))
    {
        ++shownStat;
        ++shownTarget;
    }
    std::string text = Translate(progressTerm);
    ReplaceAll(text, "{0}", std::to_string(shownStat));
    ReplaceAll(text, "{1}", std::to_string(shownTarget));
    progressText = std::move(text);
    return CurrentLevelInfo(daily) != nullptr ? Ratio(stat, target) : 0.0f;
}

bool cMissionData::NeedsCollecting(bool daily) const
{
    if (CurrentLevelInfo(daily) == nullptr || GetCurrentLevelProgress(daily) < 1.0f)
    {
        return false;
    }
    if (daily)
    {
        const cSaveDataPlayer* record = Main::SaveDataPlayer();
        return record != nullptr &&
               !record->IsDailyMissionCollected(static_cast<std::int32_t>(m_MissionType));
    }
    return !HasFinishedLevels();
}

std::int32_t cMissionData::GetCurrentReward(bool daily) const
{
    const cMissionLevelInfo* info = CurrentLevelInfo(daily);
    return info != nullptr ? info->m_iReward : 0;
}

std::string cMissionData::GetTitle(bool daily, const std::string& /*forceLanguage*/) const
{
    // The game ships one language, so a forced language reads the same texts.
    if (daily)
    {
        return Translate(m_MissionDailyTitleText);
    }
    // An empty list has to leave here: the clamp below would get an upper bound of -1, under its
    // lower bound 0.
    if (m_LevelInfos.empty())
    {
        return Translate({});
    }
    // After the last collect the level is one past the end, 3 in a ladder of 3; the clamp takes it
    // back to 2, the last title.
    const auto level =
        static_cast<std::size_t>(std::clamp(GetCurrentLevel(false), 0, GetLevelInfoCount(false) - 1));
    return Translate(m_LevelInfos[level].m_Title);
}

std::string cMissionData::GetCurrentDescription(bool daily) const
{
    // Only XP_LEVEL adds the starting value, so a daily XP mission shows the level to reach: a
    // target of 2 picked at a recorded level of 6 gives 8, shown as 9. Other types show the amount
    // itself.
    std::int32_t shown = GetCurrentTarget(daily, m_MissionType == eMissionType::XP_LEVEL);
    std::string text = Translate(shown == 1 ? m_MissionDescriptionSingularText : m_MissionDescriptionText);
    if (CountsFromOne(m_MissionType))
    {
        shown = Saturating::Add(shown, 1);
    }
    ReplaceAll(text, "{target}", std::to_string(shown));
    if (text.find("{doubleIncome}") != std::string::npos)
    {
        static const cGameplayConfiguration defaults;
        const float multiplier = Main::GameManager != nullptr
                                     ? Main::GameManager->m_Configuration.m_fBonusIncomeMulitplier
                                     : defaults.m_fBonusIncomeMulitplier;
        ReplaceAll(text, "{doubleIncome}", fmt::format("{:.1g}", multiplier));
    }
    if (text.find("{tier}") != std::string::npos)
    {
        const cSaveDataPlayer* record = Main::SaveDataPlayer();
        const std::int32_t tier = record != nullptr ? record->GetDailyMissionTierTarget() : 0;
        // The text names the tier the mission counts.
        const cMergeItemData* data =
            Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMergeItemData(tier) : nullptr;
        // Without the tier's data its number stands in, counted from 1: tier 4 reads 5.
        ReplaceAll(text, "{tier}", data != nullptr ? data->GetTitle() : std::to_string(tier + 1));
    }
    return text;
}
