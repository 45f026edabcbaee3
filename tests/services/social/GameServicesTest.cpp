/*
 * Checks the Android game services agent from the text it parses up to the progress and scores it
 * hands to the plug-in. The first two tests call the parser and the array conversion directly,
 * with no session. The others share a fixture that starts a game session, waits for the agent and
 * keeps a typed pointer to it. Each of them signs in first, then drives the agent or the save data
 * and reads the outcome from the agent, the social player or the native plug-in.
 */
#include "services/social/AndroidGameServicesManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "native/NativeServices.h"
#include "services/social/GameServices.h"
#include "services/social/SocialPlay.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
TEST(SignInPayload, ACommaInTheNameCannotShiftTheFields)
{
    struct Case
    {
        const char* m_sPayload;
        const char* m_sId;
        const char* m_sName;
        const char* m_sPicture;
    };
    // The id ends at the first comma and the picture starts after the last one, so whatever lies
    // between is the name: "g1,a,b,c," gives "g1", "a,b,c" and an empty picture.
    const Case cases[] = {
        {"g1,Ann,iVBORw0=", "g1", "Ann", "iVBORw0="},
        {"g1,Smith, John,iVBORw0=", "g1", "Smith, John", "iVBORw0="},
        {"g1,a,b,c,", "g1", "a,b,c", ""},
        {"g1,Ann,", "g1", "Ann", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sPayload);
        const auto parsed = SignInPayload::Parse(c.m_sPayload);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->m_sId, c.m_sId);
        EXPECT_EQ(parsed->m_sUserName, c.m_sName);
        EXPECT_EQ(parsed->m_sPicture, c.m_sPicture);
    }
    // One comma is too few to separate three fields, so the result is empty, not a player without
    // a picture.
    EXPECT_FALSE(SignInPayload::Parse("g1,Ann").has_value());
    EXPECT_FALSE(SignInPayload::Parse("").has_value());
}

TEST(GameServicesArrays, OnlyListedAchievementsInTheGivenOrder)
{
    AndroidGameServicesManager agent;
    agent.m_AchievementCommonNames = {"A", "B", "C"};
    std::vector<std::int32_t> indices;
    std::vector<double> percentages;
    EXPECT_EQ(
        agent.AchievementProgressToArrays({{"A", 10.0}, {"X", 20.0}, {"C", 30.0}}, indices, percentages), 2);
    // "A" and "C" sit at 0 and 2 in the common names; "X" is not listed, so its 20.0 is dropped
    // from both arrays and they stay paired.
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(percentages, (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(agent.AchievementProgressToArrays({{"X", 1.0}}, indices, percentages), 0);
    // The vectors still held the two earlier entries, so this shows that a call clears them first.
    EXPECT_TRUE(indices.empty());
}

class GameServicesSession : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(StartSession());
        ASSERT_TRUE(RunUntil([] { return GameServices::AgentSet(); }));
        // Borrowed from GameServices, so the fixture must not delete it. The cast fails if another
        // kind of agent was set, and the assert then keeps the test body from running.
        m_Agent = dynamic_cast<AndroidGameServicesManager*>(&GameServices::Agent());
        ASSERT_NE(m_Agent, nullptr);
    }

    bool SignIn()
    {
        m_Agent->DoLogInButtonAction();
        return RunUntil([this] { return m_Agent->IsLoggedIn(); });
    }

    AndroidGameServicesManager* m_Agent = nullptr;
};

TEST_F(GameServicesSession, SignInConnectsTheLocalPlayerAndSignOutEndsIt)
{
    EXPECT_EQ(GameServices::Agent().SocialName(), "GooglePlay");
    EXPECT_FALSE(m_Agent->IsLoggedIn());
    int firstEver = 0;
    AbstractGameServicesManager::FirstEverAuthenticatedSuccess.Add(this, 0, [&] { ++firstEver; });
    ASSERT_TRUE(SignIn());
    SocialPlayer* me = SocialPlay::Manager()->Me();
    EXPECT_EQ(me->GetNumberOfSocialServices(), 2);
    EXPECT_EQ(me->GetPlayerData(GameServices::SocialPlayAdapter()).FullName(), "Player");
    EXPECT_EQ(firstEver, 1);

    m_Agent->DoLogOutButtonAction();
    ASSERT_TRUE(RunUntil([this] { return !m_Agent->IsLoggedIn(); }));
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(firstEver, 1); // once per device
    EXPECT_EQ(m_Agent->Players().size(), 1u);

    // The outcome has to be set before the next login asks for it, and the logout comes first
    // because the player is still signed in.
    NativeServices::GameServices().SetSignInOutcome(GameServicesPlugin::eSignIn::FAIL);
    m_Agent->DoLogOutButtonAction();
    m_Agent->DoLogInButtonAction();
    // Failure gives no state change to wait for, so a fixed number of frames runs instead.
    Frames(5);
    EXPECT_FALSE(m_Agent->IsLoggedIn());
}

TEST_F(GameServicesSession, OnlyChangedAchievementsReachThePlugInInIndexOrder)
{
    ASSERT_TRUE(SignIn());
    cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements;
    ASSERT_NE(achievements, nullptr);
    // Set as 5 then 1 to show that the report sorts by index; the fractions 1.0 and 0.5 arrive as
    // 100.0 and 50.0.
    achievements->SetAchievementProgress(5, 1.0f, false);
    achievements->SetAchievementProgress(1, 0.5f, false);
    achievements->SubmitAchievements();
    const auto& report = m_Agent->LastAchievementReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->m_Indices, (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(report->m_Percentages, (std::vector<double>{50.0, 100.0}));
    const auto& names = NativeServices::GameServices().AchievementNames();
    EXPECT_DOUBLE_EQ(NativeServices::GameServices().Achievements().at(names[5]), 100.0);

    achievements->SetAchievementProgress(1, 0.75f, false);
    achievements->SubmitAchievements();
    // Achievement 5 has not moved since the last submit, so it is left out.
    EXPECT_EQ(m_Agent->LastAchievementReport()->m_Indices, (std::vector<std::int32_t>{1}));
}

TEST_F(GameServicesSession, ANewHighScoreGoesToTheMainBoard)
{
    ASSERT_TRUE(SignIn());
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->TrySetHighScore(1234));
    // A lower score is refused, so both the board and the local player must still hold 1234 below.
    EXPECT_FALSE(player->TrySetHighScore(1000));
    Frames(2);
    EXPECT_EQ(NativeServices::GameServices().Scores().at("Main"), 1234);
    EXPECT_EQ(SocialPlay::Manager()->Me()->GetHighscore("Main"), 1234);
}
} // namespace
