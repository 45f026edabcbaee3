/*
 * Exercises how daily missions are picked, measured, reset and reported, and how the standard
 * ladder is climbed. Each test builds a manager from its own small mission lists, then moves the
 * stats, the player record or the clock and reads the result back through the missions. The picked
 * levels, collected flags and tier target live in the player record and not in the manager, so
 * they outlast a manager. A daily mission counts from the moment of its pick, so stats meant as a
 * starting point must be set before it.
 */
#include "features/missions/cMissionManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using eStats = cSaveDataStats::eStats;
using T = eMissionType;

constexpr double NOON_2026_01_01 = 1767268800.0; // 2026-01-01T12:00:00Z
constexpr std::int32_t DAY = 86400;

cMissionLevelInfo Level(std::int32_t target, std::int32_t reward, std::string title = {})
{
    return cMissionLevelInfo{target, reward, std::move(title)};
}

// Ten missions in type order: the given daily lists, every standard ladder empty but XP_LEVEL's.
std::vector<cMissionData> Missions(const std::vector<std::pair<T, std::vector<cMissionLevelInfo>>>& daily)
{
    // The position in the list equals the type's value, which is what lets the lines below, and
    // the tests, find a mission by casting its type to an index.
    std::vector<cMissionData> missions(static_cast<std::size_t>(T::COUNT));
    for (std::size_t i = 0; i < missions.size(); ++i)
    {
        missions[i].m_MissionType = static_cast<T>(i);
        missions[i].m_MissionDescriptionText = "UI/Missions/XP/Description";
        missions[i].m_MissionDescriptionSingularText = "UI/Missions/XP/SingularDescription";
    }
    for (const auto& [type, levels] : daily)
    {
        missions[static_cast<std::size_t>(type)].m_DailyLevelInfos = levels;
    }
    missions[static_cast<std::size_t>(T::XP_LEVEL)].m_LevelInfos = {
        Level(3, 5, "Test/XP1"), Level(6, 10, "Test/XP2"), Level(9, 15, "Test/XP3")};
    return missions;
}

class MissionManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        cLocalization::Reset();
        Clock::Set(NOON_2026_01_01);
        // With a fixed seed the draws from the bag are the same in each run, so a failing pick can
        // be repeated.
        Random::Shared().Seed(7);
        m_Scene = World::Get().CreateScene("Main");
        GameObject* save = m_Scene->CreateObject("SaveDataManager");
        save->AddComponent<cSaveDataComponent_Player>();
        save->AddComponent<cSaveDataComponent_Stats>();
        cEventManager::OnDailyMissionsRefreshed.Add(this, 0, [this] { ++m_iRefreshed; });
    }
    void TearDown() override { StaticState::Reset(); }

    // The object is created switched off and switched on last, so the manager wakes with its
    // missions and progress text already in place. Setting them after SetActive would let it start
    // on empty lists.
    cMissionManager* Make(std::vector<cMissionData> missions)
    {
        GameObject* object = m_Scene->CreateObject("MissionManager", false);
        auto* manager = object->AddComponent<cMissionManager>();
        manager->m_AllMissions = std::move(missions);
        manager->m_ProgressText = "UI/Missions/General/Progress";
        object->SetActive(true);
        return manager;
    }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    static void SetStat(eStats stat, std::int32_t value)
    {
        Main::SaveDataStats()->SetStat(stat, value, true);
    }
    // A level of zero or more marks a type as picked; a negative one means it is not in the set.
    // The result is in type order and not in the order of the places, so expected sets must be
    // written that way.
    static std::vector<T> DailySet()
    {
        std::vector<T> set;
        for (std::int32_t type = 0; type < cMissionManager::TYPE_COUNT; ++type)
        {
            if (Record().GetDailyMissionLevel(type) >= 0)
            {
                set.push_back(static_cast<T>(type));
            }
        }
        return set;
    }

    Scene* m_Scene = nullptr;
    int m_iRefreshed = 0;
};
} // namespace

TEST_F(MissionManagerTest, ADailyTappingMissionPickedAt1000TapsReadsZeroOf50AndCompletesAt1050)
{
    cMissionManager* manager =
        Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}}, {T::TAPPING, {Level(50, 3)}}}));
    // The 1000 taps must stand before the pick, because they become the mission's starting point.
    // The target is then 1000 + 50 = 1050, and 1049 taps read as 49 of 50.
    SetStat(eStats::TAPPED, 1000);
    manager->PickDailyMissions();
    // Only two types have daily levels, so both are picked whatever the random draw gives.
    ASSERT_EQ(DailySet(), (std::vector<T>{T::TAPPING, T::WATCH_VIDEOS}));
    const cMissionData& tapping = *manager->GetMissionData(T::TAPPING);
    std::string text;
    EXPECT_FLOAT_EQ(tapping.GetCurrentLevelProgress(true, text, manager->m_ProgressText), 0.0f);
    EXPECT_EQ(text, "0/50");
    EXPECT_EQ(tapping.GetCurrentTarget(true, true), 1050);
    SetStat(eStats::TAPPED, 1049);
    EXPECT_FALSE(tapping.NeedsCollecting(true));
    tapping.GetCurrentLevelProgress(true, text, manager->m_ProgressText);
    EXPECT_EQ(text, "49/50");
    SetStat(eStats::TAPPED, 1050);
    EXPECT_TRUE(tapping.NeedsCollecting(true));
    Record().SetDailyMissionCollected(static_cast<std::int32_t>(T::TAPPING));
    EXPECT_FALSE(tapping.NeedsCollecting(true));
    EXPECT_EQ(m_iRefreshed, 1);
}

TEST_F(MissionManagerTest, TheFirstPlaceIsAlwaysWatchVideosAndTheOthersComeFromTheBag)
{
    cMissionManager* manager = Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}},
                                              {T::TAPPING, {Level(50, 3)}},
                                              {T::MERGING, {Level(20, 3), Level(40, 4)}},
                                              {T::BUYING_CAKES, {Level(10, 3)}}}));
    for (int pick = 0; pick < 20; ++pick)
    {
        manager->PickDailyMissions();
        const std::vector<T> set = DailySet();
        // Four types compete for three places: WATCH_VIDEOS holds one, and two of the other three
        // fill the rest. The repeats give the draw many chances to break this.
        ASSERT_EQ(set.size(), 3u);
        EXPECT_GE(Record().GetDailyMissionLevel(static_cast<std::int32_t>(T::WATCH_VIDEOS)), 0);
        for (T type : set)
        {
            const std::int32_t level = Record().GetDailyMissionLevel(static_cast<std::int32_t>(type));
            // A picked level is an index into the type's daily list, so it must stay below the
            // count: 0 or 1 for MERGING, only 0 for the other three.
            EXPECT_LT(level, manager->GetMissionData(type)->GetLevelInfoCount(true))
                << cMissionManager::MissionTypeName(type);
        }
    }
}

// An empty daily list is never drawn from, and nothing to draw leaves the places empty.
TEST_F(MissionManagerTest, EmptyDailyListsGiveANeutralPick)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<T, std::vector<cMissionLevelInfo>>> daily;
        std::vector<T> set;
    };
    const std::vector<Case> cases = {
        {"only WATCH_VIDEOS has levels", {{T::WATCH_VIDEOS, {Level(1, 3)}}}, {T::WATCH_VIDEOS}},
        {"WATCH_VIDEOS has none", {{T::TAPPING, {Level(50, 3)}}}, {T::TAPPING}},
        {"no type has levels", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The manager is new in each case but the player record is shared, so a pick has to clear
        // the set before it. Otherwise WATCH_VIDEOS from the first case would still show in the
        // second.
        cMissionManager* manager = Make(Missions(c.daily));
        manager->PickDailyMissions();
        EXPECT_EQ(DailySet(), c.set);
        for (std::int32_t type = 0; type < cMissionManager::TYPE_COUNT; ++type)
        {
            const cMissionData& mission = *manager->GetMissionData(static_cast<T>(type));
            EXPECT_GE(mission.GetCurrentLevelProgress(true), 0.0f);
            // Reward and pick must agree in both directions: a picked type pays something, and one
            // left out pays 0.
            EXPECT_EQ(mission.GetCurrentReward(true) > 0, Record().GetDailyMissionLevel(type) >= 0);
        }
    }
    // COUNT is one past the last type, so it names no mission and has to give null.
    EXPECT_EQ(cMissionManager().GetMissionData(T::COUNT), nullptr);
}

TEST_F(MissionManagerTest, HaveXOfTierAtTierZeroTargetsTierZero)
{
    cMissionManager* manager =
        Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}}, {T::HAVE_X_OF_TIER, {Level(3, 3)}}}));
    Record().m_HighestMergeItemLevel = 0; // the tier range below the highest is empty
    manager->PickDailyMissions();
    EXPECT_EQ(Record().GetDailyMissionTierTarget(), 0);
    const cMissionData& mission = *manager->GetMissionData(T::HAVE_X_OF_TIER);
    // Items of tier 0 that the record already counts do not help: the target lies three above
    // their number, so the mission starts unfinished.
    EXPECT_EQ(mission.GetCurrentTarget(true, true), 3 + Record().GetTotalItemCount(0));
    EXPECT_FALSE(mission.NeedsCollecting(true));
}

TEST_F(MissionManagerTest, TheClockMovedBackNeverResetsAndForwardResetsOncePerCheck)
{
    cMissionManager* manager =
        Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}}, {T::TAPPING, {Level(50, 3)}}}));
    const double first = manager->UpdateDailyMissions(); // the first set, stamped a day ahead
    EXPECT_EQ(manager->GetDailyPickCount(), 1);
    EXPECT_NEAR(first, DAY, 1.0);
    EXPECT_NEAR(manager->UpdateDailyMissions(), DAY, 1.0);
    EXPECT_EQ(manager->GetDailyPickCount(), 1);
    Record().SetDailyMissionCollected(static_cast<std::int32_t>(T::TAPPING));

    Clock::Advance(-3.0 * DAY); // back: the reset only lies further ahead
    // The reset stays at its old moment, one day after the first pick, so from three days before
    // that pick it is four days away.
    EXPECT_NEAR(manager->UpdateDailyMissions(), 4.0 * DAY, 1.0);
    EXPECT_EQ(manager->GetDailyPickCount(), 1);
    Clock::Advance(3.0 * DAY + 3600.0); // and forward again, an hour short of the reset
    // The clock now stands 3600 seconds after the first pick, so 82800 seconds of the day remain,
    // and the set is kept with its collected flag.
    manager->UpdateDailyMissions();
    EXPECT_EQ(manager->GetDailyPickCount(), 1);
    EXPECT_TRUE(Record().IsDailyMissionCollected(static_cast<std::int32_t>(T::TAPPING)));

    Clock::Advance(5.0 * DAY); // five resets' worth: one new set, the next reset ahead of the clock
    // The old reset lies more than four days back, yet it brings one pick and not one for each
    // missed day. The new reset must land within the next day, or the repeated checks below would
    // pick again.
    const double remaining = manager->UpdateDailyMissions();
    EXPECT_EQ(manager->GetDailyPickCount(), 2);
    EXPECT_GT(remaining, 0.0);
    EXPECT_LE(remaining, DAY);
    EXPECT_FALSE(Record().IsDailyMissionCollected(static_cast<std::int32_t>(T::TAPPING)));
    for (int check = 0; check < 5; ++check)
    {
        manager->UpdateDailyMissions();
    }
    EXPECT_EQ(manager->GetDailyPickCount(), 2);
}

TEST_F(MissionManagerTest, StandardXPLevelShowsLevelsFromOneAndCompletesAtItsTarget)
{
    cMissionManager* manager = Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}}}));
    const cMissionData& xp = *manager->GetMissionData(T::XP_LEVEL);
    Record().IncreaseMissionCollected(static_cast<std::int32_t>(T::XP_LEVEL));
    // The collected count is also the index of the current level: after two collections it is 2,
    // the third entry of the targets 3, 6 and 9.
    Record().IncreaseMissionCollected(static_cast<std::int32_t>(T::XP_LEVEL)); // on the level of target 9
    Record().m_Level = 8;
    std::string text;
    xp.GetCurrentLevelProgress(false, text, manager->m_ProgressText);
    // Stored levels start at zero and the text adds one to both sides: level 8 against target 9
    // reads 9/10. Completion compares the stored values, so it comes at m_Level 9.
    EXPECT_EQ(text, "9/10");
    EXPECT_EQ(xp.GetCurrentDescription(false), "Reach level 10");
    EXPECT_FALSE(xp.NeedsCollecting(false));
    Record().m_Level = 9;
    EXPECT_TRUE(xp.NeedsCollecting(false));
    Record().IncreaseMissionCollected(static_cast<std::int32_t>(T::XP_LEVEL));
    // The third collection makes the index 3, one past the last entry, which is how a finished
    // ladder is recognised.
    EXPECT_TRUE(xp.HasFinishedLevels());
    EXPECT_FALSE(xp.NeedsCollecting(false));
    EXPECT_EQ(xp.GetCurrentReward(false), 0); // past the ladder: nothing is read beyond its end
    EXPECT_EQ(xp.GetCurrentTarget(false, false), 0);
}

TEST_F(MissionManagerTest, AnalyticsReportEveryReachedLevelOnceAndTheDailySetOnce)
{
    cMissionManager* manager =
        Make(Missions({{T::WATCH_VIDEOS, {Level(1, 3)}}, {T::TAPPING, {Level(50, 3)}}}));
    manager->UpdateDailyMissions();
    Record().m_Level = 9; // three XP levels reached at once
    Log::Capture log;
    manager->CheckMissionCompleteAnalytics();
    // Level 9 reaches the targets 3, 6 and 9 in one go, and each gets its own report although none
    // has been collected. The count covers the whole capture, so an unchanged 3 after the next
    // check means nothing was sent again.
    EXPECT_EQ(log.Count("MissionComplete:Standard:XP_LEVEL"), 3);
    manager->CheckMissionCompleteAnalytics();
    EXPECT_EQ(log.Count("MissionComplete:Standard:XP_LEVEL"), 3);
    // No taps had been made when the set was picked, so the daily target is 0 + 50.
    SetStat(eStats::TAPPED, 50);
    manager->CheckMissionCompleteAnalytics();
    EXPECT_EQ(log.Count("MissionComplete:Daily:TAPPING"), 1);
    // The report for the whole set has to wait for WATCH_VIDEOS, the other mission in it.
    EXPECT_EQ(log.Count("DailyMissionsComplete"), 0);
    SetStat(eStats::REWARDED_VIDEO_WATCHED, 1);
    manager->CheckMissionCompleteAnalytics();
    manager->CheckMissionCompleteAnalytics();
    EXPECT_EQ(log.Count("MissionComplete:Daily:WATCH_VIDEOS"), 1);
    EXPECT_EQ(log.Count("DailyMissionsComplete"), 1);
}

TEST_F(MissionManagerTest, TheShippedMissionsKeepTheirRules)
{
    cMissionManager::cMissionsFile file;
    ASSERT_TRUE(Json::LoadDataFile(cMissionManager::DATA_FILE, file));
    EXPECT_EQ(cMissionManager::CheckValues(file.m_AllMissions), std::vector<std::string>{});
    std::vector<cMissionData> broken = file.m_AllMissions;
    // The three breaks are a zero target, an empty daily list and a missing last mission. They are
    // made together in one copy, and a count of exactly three shows that CheckValues goes on after
    // the first problem.
    broken[1].m_LevelInfos[3].m_iTarget = 0;
    broken[7].m_DailyLevelInfos.clear();
    broken.pop_back();
    const std::vector<std::string> problems = cMissionManager::CheckValues(broken);
    EXPECT_EQ(problems.size(), 3u);
}
