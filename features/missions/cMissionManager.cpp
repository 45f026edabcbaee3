/*
 * Holds the mission definitions and runs the daily set. Awake loads and checks the list, Start and
 * the unlock event ask for a set, and GetDailyMissionTimeRemaining replaces it once its time has
 * run out, so merely asking for the time can pick new missions. Levels, start values, the end
 * stamp and the sent flags live in the player record; this class caches the end time and whether a
 * set is in hand. Completed missions are reported from here, while single rewards are collected in
 * the card.
 */
#include "features/missions/cMissionManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cShuffleBag.h"
#include "engine/EnumNames.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "features/missions/cMissionScreen.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>
#include <limits>

namespace
{
using eStats = cSaveDataStats::eStats;

constexpr std::int32_t SECONDS_PER_DAY = 86400;
constexpr std::int32_t DEBUG_STAT_AMOUNT = 500;

// Read in both directions, by MissionTypeName and by ParseMissionType. A type without a row here
// prints as COUNT and can't be parsed.
constexpr EnumName<eMissionType> MISSION_TYPE_NAMES[] = {
    {eMissionType::CAKE_TIER, "CAKE_TIER"},
    {eMissionType::TAPPING, "TAPPING"},
    {eMissionType::BUYING_CAKES, "BUYING_CAKES"},
    {eMissionType::MERGING, "MERGING"},
    {eMissionType::VIP_SUCCESS, "VIP_SUCCESS"},
    {eMissionType::MYSTERY_BOXES, "MYSTERY_BOXES"},
    {eMissionType::XP_LEVEL, "XP_LEVEL"},
    {eMissionType::WATCH_VIDEOS, "WATCH_VIDEOS"},
    {eMissionType::HAVE_X_OF_TIER, "HAVE_X_OF_TIER"},
    {eMissionType::ACTIVATE_DOUBLE_INCOME, "ACTIVATE_DOUBLE_INCOME"},
};

const cGameplayConfiguration& Configuration()
{
    static const cGameplayConfiguration defaults;
    return Main::GameManager != nullptr ? Main::GameManager->m_Configuration : defaults;
}

// Serves the Add methods at the end of the class: one call raises a statistic by 500, and the
// missions that measure it see the new value on their next read. Without a statistics record
// nothing happens.
void AddDebugStat(eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(stat, DEBUG_STAT_AMOUNT, true);
    }
}

bool MissionsUnlocked()
{
    return Main::UnlockManager != nullptr &&
           Main::UnlockManager->IsUnlocked(cUnlockingManager::eUnlockType::MISSIONS);
}
} // namespace

const char* cMissionManager::MissionTypeName(eMissionType type)
{
    return EnumNames::Name(MISSION_TYPE_NAMES, type, "COUNT");
}

eMissionType cMissionManager::ParseMissionType(std::string_view name)
{
    for (const auto& entry : MISSION_TYPE_NAMES)
    {
        if (name == entry.m_sName)
        {
            return entry.m_Value;
        }
    }
    return eMissionType::COUNT;
}

// Collects what it finds instead of stopping at the first problem, and returns an empty list when
// there is none. Awake logs the result, ValidateMissionsData adds it to its own list.
std::vector<std::string> cMissionManager::CheckValues(const std::vector<cMissionData>& missions)
{
    std::vector<std::string> problems;
    if (missions.size() != static_cast<std::size_t>(TYPE_COUNT))
    {
        problems.push_back("m_AllMissions: needs one entry per mission type (" + std::to_string(TYPE_COUNT) +
                           "), has " + std::to_string(missions.size()));
    }
    bool anyDaily = false;
    for (std::size_t i = 0; i < missions.size(); ++i)
    {
        const cMissionData& mission = missions[i];
        const std::string at = "m_AllMissions[" + std::to_string(i) + "].";
        // GetMissionData uses the type as an index, so an entry in another type's place would hand
        // out the wrong mission.
        if (static_cast<std::size_t>(mission.m_MissionType) != i)
        {
            problems.push_back(at + "m_MissionType: must be the entry's own type " +
                               MissionTypeName(static_cast<eMissionType>(i)));
        }
        // Having no standard ladder at all is allowed, for a type that is only daily; a ladder
        // that exists has to be complete.
        if (!mission.m_LevelInfos.empty() &&
            mission.m_LevelInfos.size() != static_cast<std::size_t>(STANDARD_LEVELS))
        {
            problems.push_back(at + "m_LevelInfos: a standard ladder has " + std::to_string(STANDARD_LEVELS) +
                               " levels");
        }
        for (std::size_t j = 0; j < mission.m_LevelInfos.size(); ++j)
        {
            const cMissionLevelInfo& level = mission.m_LevelInfos[j];
            const std::string where = at + "m_LevelInfos[" + std::to_string(j) + "].";
            if (level.m_iReward <= 0)
            {
                problems.push_back(where + "m_iReward: a level pays some gems");
            }
            if (level.m_Title.empty())
            {
                problems.push_back(where + "m_Title: a standard level needs its title term");
            }
            // Targets have to rise strictly because the statistic runs on from level to level.
            // CheckMissionCompleteAnalytics relies on it as well: it stops at the first level that
            // is not reached.
            if (j > 0 && level.m_iTarget <= mission.m_LevelInfos[j - 1].m_iTarget)
            {
                problems.push_back(
                    where + "m_iTarget: must be above the level before (it would be complete at once)");
            }
            // These two types count from 0 in the record, so a first target of 0 stands for tier
            // or level 1 on the screen and is allowed.
            if (j == 0 && level.m_iTarget <= 0 && mission.m_MissionType != eMissionType::CAKE_TIER &&
                mission.m_MissionType != eMissionType::XP_LEVEL)
            {
                problems.push_back(where + "m_iTarget: must be above 0");
            }
        }
        for (std::size_t j = 0; j < mission.m_DailyLevelInfos.size(); ++j)
        {
            const cMissionLevelInfo& level = mission.m_DailyLevelInfos[j];
            const std::string where = at + "m_DailyLevelInfos[" + std::to_string(j) + "].";
            if (level.m_iTarget <= 0)
            {
                problems.push_back(where +
                                   "m_iTarget: a daily mission counts from its pick, so it needs a target "
                                   "above 0");
            }
            if (level.m_iReward <= 0)
            {
                problems.push_back(where + "m_iReward: a level pays some gems");
            }
        }
        anyDaily = anyDaily || !mission.m_DailyLevelInfos.empty();
        if (mission.m_MissionDescriptionText.empty() || mission.m_MissionDescriptionSingularText.empty())
        {
            problems.push_back(at + "m_MissionDescriptionText: both description terms are needed");
        }
        if (!mission.m_DailyLevelInfos.empty() && mission.m_MissionDailyTitleText.empty())
        {
            problems.push_back(at + "m_MissionDailyTitleText: a daily mission needs its title term");
        }
    }
    const auto watch = static_cast<std::size_t>(eMissionType::WATCH_VIDEOS);
    if (missions.size() > watch && missions[watch].m_DailyLevelInfos.empty())
    {
        problems.push_back("m_AllMissions[" + std::to_string(watch) +
                           "].m_DailyLevelInfos: WATCH_VIDEOS takes the first daily place and needs a level");
    }
    if (!anyDaily)
    {
        problems.push_back("m_AllMissions: no type has daily levels");
    }
    return problems;
}

void cMissionManager::Awake()
{
    Main::MissionManager = this;
    // A list that is already filled is kept; the file is read only for an empty one. Problems are
    // logged but don't stop the start, so callers of GetMissionData have to cope with null for a
    // missing entry.
    if (m_AllMissions.empty())
    {
        cMissionsFile file;
        if (Json::LoadDataFile(DATA_FILE, file))
        {
            m_AllMissions = std::move(file.m_AllMissions);
            m_ProgressText = std::move(file.m_ProgressText);
        }
    }
    for (const std::string& problem : CheckValues(m_AllMissions))
    {
        Log::Error("{}: {}", DATA_FILE, problem);
    }
}

void cMissionManager::Start()
{
    SetDailyPlayTime();
    if (MissionsUnlocked())
    {
        UpdateDailyMissions();
    }
    // Missions unlocked during play get their first daily set at once, as a later start would.
    cUnlockingManager::OnUnlock.Add(this, &cMissionManager::OnUnlock);
}

void cMissionManager::OnUnlock(cUnlockingManager::eUnlockType type)
{
    if (type == cUnlockingManager::eUnlockType::MISSIONS && MissionsUnlocked())
    {
        UpdateDailyMissions();
    }
}

void cMissionManager::OnDestroy()
{
    // Takes this object off the event's list, so a later unlock does not call a destroyed manager.
    // The shared pointer is cleared only if it still names this one, which leaves a newer manager
    // in place.
    cUnlockingManager::OnUnlock.RemoveAll(this);
    if (Main::MissionManager == this)
    {
        Main::MissionManager = nullptr;
    }
}

const cMissionData* cMissionManager::GetMissionData(eMissionType type) const
{
    const auto index = static_cast<std::size_t>(type);
    // COUNT is refused by itself, even if the list were long enough to have that index. The
    // pointer leads into m_AllMissions and cards hold on to it, so the list must not be changed
    // while they do.
    if (type == eMissionType::COUNT || static_cast<std::int32_t>(type) < 0 || index >= m_AllMissions.size())
    {
        return nullptr;
    }
    return &m_AllMissions[index];
}

std::int32_t cMissionManager::DailyPeriod()
{
    const std::int32_t period = Configuration().GetDailyPlayTime();
    if (period <= 0)
    {
        // A period of 0 would reset the set at every look.
        Log::Warning("cMissionManager: daily period {} s is not usable, a day is used", period);
        return SECONDS_PER_DAY;
    }
    return period;
}

void cMissionManager::SetDailyPlayTime()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    m_DailyPlayTime = cSaveDataPlayer::ReadStamp(record != nullptr ? record->GetDailyMissionTimeStamp() : 0);
}

double cMissionManager::UpdateDailyMissions()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return 0.0;
    }
    // Looks for a set saved in the record before picking, so a restart in the middle of a day
    // keeps its missions. One type with a level of 0 or more is enough.
    if (!m_bHasDailyMissions)
    {
        for (std::int32_t type = 0; type < TYPE_COUNT && !m_bHasDailyMissions; ++type)
        {
            m_bHasDailyMissions = record->GetDailyMissionLevel(type) >= 0;
        }
        if (!m_bHasDailyMissions)
        {
            PickDailyMissions();
        }
    }
    return GetDailyMissionTimeRemaining();
}

// Returns the seconds left in the set and renews it when they are used up. With a stamp 10 seconds
// in the past the difference is -10: the record gets a new stamp and one new set is picked.
// However long the player was away, one call renews the set once.
double cMissionManager::GetDailyMissionTimeRemaining()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return 0.0;
    }
    if (record->GetDailyMissionTimeStamp() == 0)
    {
        // Never stamped: the set in hand is the first one, and its day starts now. Without this
        // the empty stamp would read as long past and replace the set at once.
        record->SetDailyMissionTimeStamp(DailyPeriod());
    }
    // The stamp is read again on every look: a restored or replaced record is honoured at once.
    SetDailyPlayTime();
    const double remaining = m_DailyPlayTime.ToUniversal().SecondsSince(Clock::Now().ToUniversal());
    if (remaining >= 0.0)
    {
        return remaining;
    }
    // Stamped before the pick because PickDailyMissions raises an event: a listener that asks for
    // the time left would still find the old stamp and start another pick.
    record->SetDailyMissionTimeStamp(DailyPeriod());
    SetDailyPlayTime();
    PickDailyMissions();
    return std::max(0.0, m_DailyPlayTime.ToUniversal().SecondsSince(Clock::Now().ToUniversal()));
}

// Replaces the set in a fixed order: candidates, reset, levels, start values, then the event. It
// leaves the time stamp alone, so the caller decides whether a new period begins.
void cMissionManager::PickDailyMissions()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    const std::int32_t topTier = Main::MergeItemsManager != nullptr
                                     ? Main::MergeItemsManager->GetMaxLevel()
                                     : std::numeric_limits<std::int32_t>::max();
    cShuffleBag<eMissionType> bag;
    for (const cMissionData& mission : m_AllMissions)
    {
        // WATCH_VIDEOS is left out because it takes place 0 anyway. CAKE_TIER drops out at the top
        // tier, where no higher one could be reached.
        if (mission.m_DailyLevelInfos.empty() || mission.m_MissionType == eMissionType::WATCH_VIDEOS ||
            (mission.m_MissionType == eMissionType::CAKE_TIER &&
             record->GetHighestMergeItemLevel() >= topTier))
        {
            continue;
        }
        bag.Add(mission.m_MissionType);
    }
    const bool bagEmpty = bag.GetNumberOfElements() == 0;

    record->ResetDailyMissions();
    const std::int32_t places = std::max(Configuration().m_iNumberOfDailyMissionsPerDay, 0);
    // With 3 places, the first goes to WATCH_VIDEOS and the other two are drawn from the bag. A
    // negative setting counts as 0 places.
    for (std::int32_t place = 0; place < places; ++place)
    {
        if (place > 0 && bagEmpty)
        {
            break; // nothing to pick from: the place stays empty
        }
        const eMissionType type = place == 0 ? eMissionType::WATCH_VIDEOS : bag.GetNext();
        const cMissionData* mission = GetMissionData(type);
        if (mission == nullptr || mission->m_DailyLevelInfos.empty())
        {
            Log::Warning("cMissionManager: {} has no daily levels, its place stays empty",
                         MissionTypeName(type));
            continue;
        }
        const std::int32_t level = Random::Shared().Range(0, mission->GetLevelInfoCount(true));
        record->SetDailyMissionlevel(static_cast<std::int32_t>(type), level);
    }
    // Fixes the values daily progress is measured from, so what the player did before the pick
    // doesn't count.
    record->SetDailyMissionStartStats();
    ++m_iDailyPicks;
    // Found out anew from the record, since places can stay empty: with none filled the flag stays
    // false and the next UpdateDailyMissions tries again.
    m_bHasDailyMissions = false;
    for (std::int32_t type = 0; type < TYPE_COUNT && !m_bHasDailyMissions; ++type)
    {
        m_bHasDailyMissions = record->GetDailyMissionLevel(type) >= 0;
    }
    Log::Info("cMissionManager: daily missions picked");
    // Raised last, so that listeners find the levels, the start values and the flag of the new
    // set.
    cEventManager::OnDailyMissionsRefreshed.Raise();
}

// Reports a finished level without waiting for its reward to be collected; the sent flags in the
// record hold back repeats on later calls.
void cMissionManager::CheckMissionCompleteAnalytics()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    std::int32_t todaysNumber = 0;
    bool reportedDaily = false;
    for (const cMissionData& mission : m_AllMissions)
    {
        const auto type = static_cast<std::int32_t>(mission.m_MissionType);
        const std::int32_t stat = mission.GetCurrentStat(false);
        // Several levels can be reached at once: targets 50, 100 and 200 with a stat of 120 report
        // levels 0 and 1 and stop at 2.
        for (std::int32_t j = 0; j < mission.GetLevelInfoCount(false) &&
                                 stat >= mission.m_LevelInfos[static_cast<std::size_t>(j)].m_iTarget;
             ++j)
        {
            if (!record->GetIsAnalMissionDoneSent(type, j))
            {
                Log::Info("Analytics MissionComplete:Standard:{} level {} \"{}\"",
                          MissionTypeName(mission.m_MissionType), j, mission.GetTitle(false, "English"));
                if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
                {
                    analytics->MissionComplete(MissionTypeName(mission.m_MissionType), false, j,
                                               mission.GetTitle(false, "English"));
                }
                record->SetAnalMissionDoneSent(type, j);
            }
        }
        const std::int32_t level = record->GetDailyMissionLevel(type);
        if (!m_bHasDailyMissions || level < 0)
        {
            continue;
        }
        ++todaysNumber;
        // A saved level can lie past the list if the data file has become shorter since the pick.
        if (!record->GetAnalIsDailyMissionDoneSent(type) && level < mission.GetLevelInfoCount(true) &&
            mission.GetCurrentLevelProgress(true) >= 1.0f)
        {
            Log::Info("Analytics MissionComplete:Daily:{} level {} \"{}\"",
                      MissionTypeName(mission.m_MissionType), level, mission.GetTitle(true, "English"));
            if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
            {
                analytics->MissionComplete(MissionTypeName(mission.m_MissionType), true, level,
                                           mission.GetTitle(true, "English"));
            }
            record->SetAnalDailyMissionDoneSent(type);
            reportedDaily = true;
        }
    }
    // Needs a daily report from this same call, so later checks of a finished set don't send the
    // event again.
    if (reportedDaily && record->GetAmountOfCompletedDailyMissions() >= todaysNumber)
    {
        Log::Info("Analytics DailyMissionsComplete");
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->DailyMissionsComplete();
        }
    }
}

// The running period is kept: only the missions change, not the time they end.
void cMissionManager::DebugNewDailyMissions()
{
    PickDailyMissions();
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->UpdateRewardPanel();
    }
}

// Works through the missions page, so without that page nothing is completed.
void cMissionManager::CompleteAllDailyMissions()
{
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->FinishAllDailyMissions();
    }
}

void cMissionManager::AddTaps()
{
    AddDebugStat(eStats::TAPPED);
}

void cMissionManager::AddPurchases()
{
    AddDebugStat(eStats::BOUGHT_ITEM);
}

void cMissionManager::AddCakeMerges()
{
    AddDebugStat(eStats::MERGED_ITEM);
}

void cMissionManager::AddVIPCustomerServes()
{
    AddDebugStat(eStats::PREMIUM_CUSTOMER_SUCCESS);
}

// MYSTERY_BOXES missions measure this statistic, in the standard ladder as well as in the daily
// set.
void cMissionManager::AddMysteryBoxOpens()
{
    AddDebugStat(eStats::OPENED_MYSTERY_BOX);
}
