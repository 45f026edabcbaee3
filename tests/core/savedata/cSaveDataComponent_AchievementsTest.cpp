/*
 * Follows achievement progress from the fraction given to SetAchievementProgress, through the
 * stored percent and its changed flag, to the batch an agent receives. A batch leaves at the end
 * of a frame once requested, at once when forced or submitted directly, or when the statistics
 * record resends what is already stored. The scene tests share a recording agent, installed before
 * the scene is built and its first frame run. Two further tests check the record's serialization
 * and the name table without a scene.
 */
#include "tests/core/savedata/StoreSaveScene.h"

#include "engine/nrbf/Nrbf.h"

#include <cmath>

namespace
{
using namespace StoreSave;
using cAchievements = cSaveDataComponent_Achievements::cAchievements;
using eAchievements = cSaveDataComponent_Achievements::eAchievements;

class Achievements : public Fixture
{
protected:
    // The frame lets the load happen before a test sets progress, so later frames only show
    // submissions.
    void SetUp() override
    {
        Fixture::SetUp();
        GameServices::SetAgent(&m_Agent);
        Build();
        Frame();
    }

    RecordingAgent m_Agent;
};

// Neighbouring entries differ, such as 3.125 at index 3, so a shifted entry would show. The
// fraction 0.125 is exact in binary, which allows comparing for equality.
TEST(AchievementsRecord, RoundTripsEveryEntry)
{
    cSaveDataAchievements written;
    for (std::size_t i = 0; i < cSaveDataAchievements::m_NumProgress; ++i)
    {
        written.m_AchievementProgressData[i] = static_cast<float>(i % 101) + 0.125f;
    }
    cSaveDataAchievements read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(written), read, &error)) << error;
    for (std::size_t i = 0; i < cSaveDataAchievements::m_NumProgress; ++i)
    {
        EXPECT_EQ(read.m_AchievementProgressData[i], written.m_AchievementProgressData[i]) << i;
    }
}

TEST(AchievementsRecord, NamesAreTheEnumerators)
{
    EXPECT_EQ(cAchievements::NumAchievements, 10);
    EXPECT_STREQ(cAchievements::GetName(0), "REACH_LEVEL_10");
    EXPECT_STREQ(cAchievements::GetName(6), "SERVE_200_CUSTOMERS");
    EXPECT_STREQ(cAchievements::GetName(9), "GET_5000_LIKES");
    // Valid indexes run from 0 to 9; one outside gives an empty string, not a null pointer.
    EXPECT_STREQ(cAchievements::GetName(10), "");
    EXPECT_STREQ(cAchievements::GetName(-1), "");
}

TEST_F(Achievements, ProgressIsStoredAsAPercentOnlyWhenItChanges)
{
    EXPECT_TRUE(
        m_Achievements->SetAchievementProgress(eAchievements::MERGE_1337_CAKES, 668.0f / 1337.0f, false));
    EXPECT_NEAR(m_Achievements->GetSaveData().GetProgress(7), 49.96f, 0.01f);
    EXPECT_TRUE(m_Achievements->m_bAchievementChanged[7]);
    // Submitting clears the flag, so the check below can show that storing the same percent does
    // not raise it again.
    m_Achievements->SubmitAchievements();
    EXPECT_FALSE(
        m_Achievements->SetAchievementProgress(eAchievements::MERGE_1337_CAKES, 668.0f / 1337.0f, false));
    EXPECT_FALSE(m_Achievements->m_bAchievementChanged[7]);
}

TEST_F(Achievements, ProgressIsHeldBetweenNoneAndAll)
{
    struct Case
    {
        float m_fProgress;
        float m_fPercent;
    };
    for (const Case& c : {Case{1.5f, 100.0f}, Case{-0.2f, 0.0f}, Case{std::nanf(""), 0.0f},
                          Case{0.25f, 25.0f}, Case{-0.0f, 0.0f}, Case{INFINITY, 100.0f}})
    {
        m_Achievements->SetAchievementProgress(eAchievements::VIP_SERVED, c.m_fProgress, false);
        EXPECT_EQ(m_Achievements->GetSaveData().GetProgress(5), c.m_fPercent) << c.m_fProgress;
        // Negative zero compares equal to zero, so the check above cannot tell them apart and the
        // sign is tested separately.
        EXPECT_FALSE(std::signbit(m_Achievements->GetSaveData().GetProgress(5)));
    }
}

TEST_F(Achievements, AnIndexOutsideTheTableChangesNothing)
{
    // The record has 128 entries but only 10 achievements exist, so index 10 is refused although
    // the array could hold it. Even forcing sends nothing.
    EXPECT_FALSE(m_Achievements->SetAchievementProgress(10, 1.0f, true));
    EXPECT_FALSE(m_Achievements->SetAchievementProgress(-1, 1.0f, true));
    EXPECT_EQ(m_Achievements->GetSaveData().GetProgress(10), 0.0f);
    EXPECT_TRUE(m_Agent.m_Submissions.empty());
}

TEST_F(Achievements, ChangesOfOneFrameGoOutTogetherAtItsEnd)
{
    m_Achievements->SetAchievementProgress(eAchievements::SERVE_200_CUSTOMERS, 0.5f, false);
    m_Achievements->SetAchievementProgress(eAchievements::TAP_9001_TIMES, 0.01f, false);
    m_Achievements->SetAchievementProgress(eAchievements::MERGE_1337_CAKES, 1.0f, false);
    m_Achievements->SubmitAtEndOfFrame();
    EXPECT_TRUE(m_Agent.m_Submissions.empty());
    Frame();
    ASSERT_EQ(m_Agent.m_Submissions.size(), 1u);
    const AchievementProgress expected = {
        {"SERVE_200_CUSTOMERS", 50.0}, {"MERGE_1337_CAKES", 100.0}, {"TAP_9001_TIMES", 1.0}};
    EXPECT_EQ(m_Agent.m_Submissions[0], expected);
    // The changes were made with false, yet the batch sent at the end of the frame asks for
    // notifications.
    EXPECT_TRUE(m_Agent.m_Notifications[0]);
    EXPECT_FALSE(m_Achievements->m_bSubmitAchievementAtEndOfFrame);

    // Nothing is sent again until something changes again.
    m_Achievements->SubmitAtEndOfFrame();
    Frame();
    Frame();
    EXPECT_EQ(m_Agent.m_Submissions.size(), 1u);
    EXPECT_FALSE(m_Achievements->m_bSubmitAchievementAtEndOfFrame);
}

TEST_F(Achievements, ReportsWithoutARequestWaitForOne)
{
    m_Achievements->SetAchievementProgress(eAchievements::REACH_LEVEL_10, 1.0f, false);
    Frame();
    EXPECT_TRUE(m_Agent.m_Submissions.empty());
    // The change survived the frame without a request, so raising the flag now still sends it.
    m_Achievements->m_bSubmitAchievementAtEndOfFrame = true;
    Frame();
    ASSERT_EQ(m_Agent.m_Submissions.size(), 1u);
    EXPECT_EQ(m_Agent.m_Submissions[0], (AchievementProgress{{"REACH_LEVEL_10", 100.0}}));
}

TEST_F(Achievements, ForcedProgressGoesOutAtOnceAndOnce)
{
    // Leaves a request pending, so the test can show that the forced submission uses it up and the
    // next frame sends no second batch.
    m_Achievements->SubmitAtEndOfFrame();
    EXPECT_TRUE(m_Achievements->SetAchievementProgress(eAchievements::UNLOCK_TIER_12, 1.0f, true));
    ASSERT_EQ(m_Agent.m_Submissions.size(), 1u);
    EXPECT_EQ(m_Agent.m_Submissions[0], (AchievementProgress{{"UNLOCK_TIER_12", 100.0}}));
    EXPECT_FALSE(m_Achievements->m_bSubmitAchievementAtEndOfFrame);
    Frame();
    EXPECT_EQ(m_Agent.m_Submissions.size(), 1u);
}

TEST_F(Achievements, ResubmittingSendsEveryAchievementFromOnePercent)
{
    m_Achievements->SetAchievementProgress(eAchievements::REACH_LEVEL_10, 1.0f, false);
    m_Achievements->SetAchievementProgress(eAchievements::SERVE_200_CUSTOMERS, 0.005f, false);
    m_Achievements->SetAchievementProgress(eAchievements::GET_5000_LIKES, 0.01f, false);
    // Clears the changed flags, so the second batch must come from the stored percents. There
    // 0.005 is 0.5 percent and is left out, while 0.01 is exactly 1 and is sent.
    m_Achievements->SubmitAchievements();
    Main::SaveDataStats()->CheckAchievements();
    ASSERT_EQ(m_Agent.m_Submissions.size(), 2u);
    EXPECT_EQ(m_Agent.m_Submissions[1],
              (AchievementProgress{{"REACH_LEVEL_10", 100.0}, {"GET_5000_LIKES", 1.0}}));
}

TEST_F(Achievements, WithoutGameServicesNothingIsSentAndFlagsStillClear)
{
    GameServices::SetAgent(nullptr);
    EXPECT_FALSE(GameServices::AgentSet());
    EXPECT_EQ(GameServices::Agent().SocialName(), "(null)");
    // Forced progress still goes through the submit step, which lowers the flag even with no agent
    // to receive it.
    m_Achievements->SetAchievementProgress(eAchievements::VIP_SERVED, 1.0f, true);
    EXPECT_FALSE(m_Achievements->m_bAchievementChanged[5]);
    EXPECT_TRUE(m_Agent.m_Submissions.empty());
}
} // namespace
