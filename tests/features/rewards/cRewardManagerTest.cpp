/*
 * Runs the reward manager frame by frame and records each reward it announces, to check when a
 * queued reward is paid and that it is paid once. The pending flag lives in the player record, so
 * it can exist before the manager does; the delay is counted by the manager as frames pass. The
 * remaining tests check the delay values, including the data file, and the free coins thresholds
 * kept in the same record.
 */
#include "features/rewards/cRewardManager.h"

#include "core/Main.h"
#include "core/cTweakablesManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "features/rewards/cFreeCoinsManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using eRewards = cRewardManager::eRewards;
using eSetting = cSaveDataPlayer::ePlayerSettings;
constexpr float FRAME = 1.0f / 60.0f;

class RewardManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        m_Scene = World::Get().CreateScene("Main");
        m_Scene->CreateObject("SaveDataManager")->AddComponent<cSaveDataComponent_Player>();
        // The handler captures this fixture, so it must not be called after the test has ended.
        cRewardManager::OnRewardGiven.Add(this, 0, [this](eRewards reward) { m_Given.push_back(reward); });
    }
    void TearDown() override { StaticState::Reset(); }

    // Kept out of SetUp so that a test can write a pending flag before the manager exists. Both
    // delays become 10 seconds, whatever the component started with.
    cRewardManager* Make()
    {
        auto* rewards = m_Scene->CreateObject("RewardManager")->AddComponent<cRewardManager>();
        rewards->m_RewardDelays = {10.0f, 10.0f};
        return rewards;
    }
    // Steps the world until the time is covered, rounding up to whole frames: Frames(FRAME) runs
    // exactly one.
    static void Frames(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += FRAME)
        {
            World::Get().Frame(FRAME);
        }
    }
    static bool Pending(eSetting setting) { return Main::SaveDataPlayer()->GetPlayerSetting(setting); }

    Scene* m_Scene = nullptr;
    std::vector<eRewards> m_Given;
};
} // namespace

TEST_F(RewardManagerTest, AQueuedShareIsPaidOnceAfterItsDelay)
{
    cRewardManager* rewards = Make();
    rewards->QueueReward(eRewards::SHARE);
    EXPECT_TRUE(Pending(eSetting::PLAYER_SHARE_REWARD));
    EXPECT_TRUE(rewards->IsShareRewardTimerActive());
    Frames(5.0f);
    rewards->QueueReward(eRewards::SHARE); // queued again: the full delay from now
    // By now 14 seconds have passed since the first queueing but only 9 since the second, so a
    // payment here would mean the old timer survived. Two more seconds make 11 and pass the new
    // delay.
    Frames(9.0f);
    EXPECT_TRUE(m_Given.empty());
    Frames(2.0f);
    EXPECT_EQ(m_Given, std::vector<eRewards>{eRewards::SHARE});
    EXPECT_FALSE(Pending(eSetting::PLAYER_SHARE_REWARD));
    EXPECT_FALSE(rewards->IsShareRewardTimerActive());
    rewards->GiveReward(eRewards::SHARE); // nothing pending: nothing paid
    Frames(1.0f);
    EXPECT_EQ(m_Given.size(), 1u);
}

TEST_F(RewardManagerTest, ARewardPendingFromAnEarlierRunIsPaidInTheFirstFrame)
{
    // Set before Make, as if a previous run had left it. One frame is far less than the 10 second
    // delay, so payment here shows that a leftover reward does not wait.
    Main::SaveDataPlayer()->SetPlayerSetting(eSetting::PLAYER_RATE_ME_REWARD, true);
    Make();
    Frames(FRAME);
    EXPECT_EQ(m_Given, std::vector<eRewards>{eRewards::RATE_ME});
    EXPECT_FALSE(Pending(eSetting::PLAYER_RATE_ME_REWARD));
}

TEST_F(RewardManagerTest, TheDelaysMustBeFiniteAndNotNegative)
{
    EXPECT_TRUE(cRewardManager::CheckValues({30.0f, 30.0f}).empty());
    // There is one entry per problem: a missing second delay gives one, and two bad values give
    // two.
    EXPECT_EQ(cRewardManager::CheckValues({30.0f}).size(), 1u);
    EXPECT_EQ(cRewardManager::CheckValues({-1.0f, std::numeric_limits<float>::infinity()}).size(), 2u);
    cRewardManager::cRewardDelays shipped;
    ASSERT_TRUE(Json::LoadDataFile(cRewardManager::DATA_FILE, shipped));
    EXPECT_TRUE(cRewardManager::CheckValues(shipped.m_RewardDelays).empty());
}

TEST_F(RewardManagerTest, FreeCoinsThresholdsFollowTheVideosWatched)
{
    auto* coins = m_Scene->CreateObject("FreeCoins")->AddComponent<cFreeCoinsManager>();
    coins->m_FirstThreshold = 10;
    coins->m_WatchedOneVideoThreshold = 3;
    coins->m_ContinuingThreshold = 5;
    cSaveDataPlayer& record = *Main::SaveDataPlayer();
    record.SetFreeCoinsThreshold(10);
    struct Step
    {
        bool video;
        std::int32_t threshold;
    };
    // The steps must run in this order on one record. A video moves 10 to 3, then 3 to 5, and then
    // stays at 5; a step without a video returns to 10, from where the next video gives 3 again.
    for (const Step& step : {Step{true, 3}, Step{true, 5}, Step{true, 5}, Step{false, 10}, Step{true, 3}})
    {
        coins->CalculateThreshold(step.video);
        EXPECT_EQ(record.GetFreeCoinsThreshold(), step.threshold);
    }
    EXPECT_FALSE(coins->CanShowFreeCoins());
    // The last step left the threshold at 3, so three counted games are enough: reaching it
    // suffices, without exceeding it.
    for (int game = 0; game < 3; ++game)
    {
        record.IncreaseFreeCoinsGameCount();
    }
    EXPECT_TRUE(coins->CanShowFreeCoins());
}
