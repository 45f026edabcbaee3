/*
 * Drives a page of three daily mission cards from progress to payment, using a mission manager and
 * save components in a small scene. Progress enters as stats in the save; the cards are then
 * refreshed with UpdateDetails, and single presses or collect-all turn the ready ones into
 * payments. Once all three are collected, the page's large reward becomes payable. Payments are
 * proved by counting captured log lines and by reading flags in the player record, so a second
 * payment shows up as an extra line.
 */
#include "features/missions/cMissionScreen.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "features/missions/cMissionManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

namespace
{
using eStats = cSaveDataStats::eStats;
using eState = cMissionCard::eState;
using T = eMissionType;

// Counted in the captured log as the sign that the large reward was paid, so it must match the
// logged wording.
constexpr const char* PAID_CAKE = "every daily mission collected";

// The page script with three daily cards (no layout: the cards' parts are simply absent).
class MissionScreenTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        cLocalization::Reset();
        // A fixed time keeps the daily set independent of the machine's clock.
        Clock::Set(1767268800.0);
        m_Scene = World::Get().CreateScene("Main");
        GameObject* save = m_Scene->CreateObject("SaveDataManager");
        save->AddComponent<cSaveDataComponent_Player>();
        save->AddComponent<cSaveDataComponent_Stats>();

        // Created inactive so that the mission table is complete before the object is switched on
        // below.
        GameObject* object = m_Scene->CreateObject("MissionManager", false);
        m_Missions = object->AddComponent<cMissionManager>();
        m_Missions->m_AllMissions.resize(static_cast<std::size_t>(T::COUNT));
        // Each entry's type equals its index, which Daily relies on when it indexes the table by
        // type.
        for (std::size_t i = 0; i < m_Missions->m_AllMissions.size(); ++i)
        {
            m_Missions->m_AllMissions[i].m_MissionType = static_cast<T>(i);
        }
        // One level each: the stat to reach, then the reward. Only these three types get daily
        // levels, and their rewards add up to 3 + 4 + 5 = 12.
        Daily(T::WATCH_VIDEOS) = {{1, 3, {}}};
        Daily(T::TAPPING) = {{50, 4, {}}};
        Daily(T::MERGING) = {{20, 5, {}}};
        object->SetActive(true);

        GameObject* page = m_Scene->CreateObject("MissionScreen");
        m_Screen = page->AddComponent<cMissionScreen>();
        // The cards join the list before the pick below, because the pick is what gives them their
        // missions.
        for (int i = 0; i < 3; ++i)
        {
            auto* card = page->CreateChild("DailyCard")->AddComponent<cMissionCard>();
            card->m_bDailyMission = true;
            m_Screen->m_DailyMissionCards.push_back(card);
        }
        m_Missions->PickDailyMissions(); // the page sets its cards up on the new set
        m_Screen->m_eTab = cMissionScreen::eTab::Daily;
    }
    void TearDown() override { StaticState::Reset(); }

    std::vector<cMissionLevelInfo>& Daily(T type)
    {
        return m_Missions->m_AllMissions[static_cast<std::size_t>(type)].m_DailyLevelInfos;
    }
    static void SetStat(eStats stat, std::int32_t value)
    {
        Main::SaveDataStats()->SetStat(stat, value, true);
    }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    // Puts each stat exactly at its goal, then refreshes the cards so that they move from IDLE to
    // COLLECT.
    void CompleteEveryDaily()
    {
        SetStat(eStats::REWARDED_VIDEO_WATCHED, 1);
        SetStat(eStats::TAPPED, 50);
        SetStat(eStats::MERGED_ITEM, 20);
        for (cMissionCard* card : m_Screen->m_DailyMissionCards)
        {
            card->UpdateDetails();
        }
    }

    Scene* m_Scene = nullptr;
    cMissionManager* m_Missions = nullptr;
    cMissionScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(MissionScreenTest, TheDailyCardsHoldTodaysSetInTypeOrder)
{
    std::vector<T> types;
    for (const cMissionCard* card : m_Screen->m_DailyMissionCards)
    {
        types.push_back(card->m_MissionType);
        EXPECT_EQ(card->GetState(), eState::IDLE);
    }
    // SetUp filled WATCH_VIDEOS first, so this order does not come from there. Other tests rely on
    // it when they take card 0 as TAPPING.
    EXPECT_EQ(types, (std::vector<T>{T::TAPPING, T::MERGING, T::WATCH_VIDEOS}));
    EXPECT_FALSE(m_Screen->AnyMissionsNeedCollecting(true));
}

TEST_F(MissionScreenTest, ACardPaysOnceHoweverOftenItIsPressed)
{
    CompleteEveryDaily();
    cMissionCard* tapping = m_Screen->m_DailyMissionCards[0];
    ASSERT_EQ(tapping->GetState(), eState::COLLECT);
    Log::Capture log;
    tapping->OnCollectPressed(true);
    tapping->OnCollectPressed(true);
    tapping->SetState(eState::COLLECT); // a card that shows COLLECT by mistake still pays nothing
    tapping->OnCollectPressed(true);
    EXPECT_EQ(log.Count("daily TAPPING collected"), 1);
    EXPECT_TRUE(Record().IsDailyMissionCollected(static_cast<std::int32_t>(T::TAPPING)));
    // The last press also corrects the forced COLLECT: the card ends as COMPLETED again.
    EXPECT_EQ(tapping->GetState(), eState::COMPLETED);
}

TEST_F(MissionScreenTest, CollectAllPaysTheReadyCardsOnce)
{
    CompleteEveryDaily();
    EXPECT_EQ(m_Screen->GetRewardFromAllCompletedMissions(), 12);
    Log::Capture log;
    m_Screen->CollectAllCompleted();
    m_Screen->CollectAllCompleted();
    // The large reward's message contains this word too, so paying it from collect-all would make
    // the count 4.
    EXPECT_EQ(log.Count("collected"), 3);
    EXPECT_EQ(m_Screen->GetRewardFromAllCompletedMissions(), 0);
    // Only the large reward is left: the Daily tab still has something to collect.
    EXPECT_TRUE(m_Screen->AnyMissionsNeedCollecting(true));
}

TEST_F(MissionScreenTest, TheRewardPanelPaysOncePerDailySetHoweverFastItIsPressed)
{
    m_Screen->OnRewardPanelCollectPressed(); // nothing collected yet: IDLE pays nothing
    EXPECT_FALSE(Record().HasCollectedDailyMissionLargeReward());
    CompleteEveryDaily();
    m_Screen->CollectAllCompleted();
    m_Screen->UpdateRewardPanel();
    ASSERT_EQ(m_Screen->m_RewardPanelState, eState::COLLECT);
    Log::Capture log;
    for (int press = 0; press < 5; ++press)
    {
        m_Screen->OnRewardPanelCollectPressed();
    }
    EXPECT_EQ(log.Count(PAID_CAKE), 1);
    EXPECT_TRUE(Record().HasCollectedDailyMissionLargeReward());
    EXPECT_EQ(m_Screen->m_RewardPanelState, eState::COMPLETED);
    EXPECT_FALSE(m_Screen->AnyMissionsNeedCollecting(true));

    // The next set brings the idle panel back, and its own reward once.
    m_Missions->DebugNewDailyMissions();
    EXPECT_EQ(m_Screen->m_RewardPanelState, eState::IDLE);
    // The values double so that each stat rises by a full goal beyond the first set: tapping goes
    // from 50 to 100 for a goal of 50.
    SetStat(eStats::REWARDED_VIDEO_WATCHED, 2);
    SetStat(eStats::TAPPED, 100);
    SetStat(eStats::MERGED_ITEM, 40);
    for (cMissionCard* card : m_Screen->m_DailyMissionCards)
    {
        card->UpdateDetails();
    }
    m_Screen->CollectAllCompleted();
    // UpdateRewardPanel is not called first this time: the press has to pay without that extra
    // refresh.
    m_Screen->OnRewardPanelCollectPressed();
    m_Screen->OnRewardPanelCollectPressed();
    // The same capture spans both sets, so one payment per set gives 2.
    EXPECT_EQ(log.Count(PAID_CAKE), 2);
}

TEST_F(MissionScreenTest, TheCountdownShowsTheHoursWithinTheDay)
{
    EXPECT_EQ(cMissionScreen::FormatTimeRemaining(0.0), "00:00:00");
    EXPECT_EQ(cMissionScreen::FormatTimeRemaining(3661.9), "01:01:01");
    EXPECT_EQ(cMissionScreen::FormatTimeRemaining(86399.0), "23:59:59");
    // 90061 is one day (86400) plus 3661 seconds; whole days are dropped, so it reads like 3661.
    // Fractions are cut off, and negative time shows as zero.
    EXPECT_EQ(cMissionScreen::FormatTimeRemaining(90061.0), "01:01:01");
    EXPECT_EQ(cMissionScreen::FormatTimeRemaining(-5.0), "00:00:00");
}
