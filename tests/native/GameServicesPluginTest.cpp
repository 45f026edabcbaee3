/*
 * Checks the game services plug-in through its Java-style surface, where static fields and calls
 * are reached by name and arguments are typed. Results do not come back as return values but go
 * out through a sender as object, method and argument, which the fixture collects in order. The
 * service side is kept in a JSON file in the test's folder, so building a second plug-in on that
 * path acts as a restart.
 */
#include "native/GameServicesPlugin.h"

#include "engine/Files.h"
#include "engine/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// One message as the sender received it. The strings are copies, because the callback only gets
// references.
struct Answer
{
    std::string m_sObject;
    std::string m_sMethod;
    std::string m_sArg;
};

class GameServicesPluginTest : public ::testing::Test
{
protected:
    void SetUp() override { Settings::Clear(); }
    void TearDown() override { Settings::Clear(); }

    // A plug-in whose answers are kept here instead of going to the world.
    std::unique_ptr<GameServicesPlugin> Make()
    {
        // The path is the same on each call, so plug-ins made within one test share the stored
        // state.
        auto plugin = std::make_unique<GameServicesPlugin>(m_Folder.File("gameservices.json"));
        // The sender is set before any CallStatic is made. It captures the fixture, so the plug-in
        // must not outlive the test.
        plugin->SetSender(
            [this](const std::string& o, const std::string& m, const std::string& a) {
                m_Answers.push_back({o, m, a});
            });
        return plugin;
    }

    // Gives the method names in order of arrival, for tests that compare a sequence and not the
    // arguments.
    std::vector<std::string> Methods() const
    {
        std::vector<std::string> out;
        for (const Answer& a : m_Answers)
        {
            out.push_back(a.m_sMethod);
        }
        return out;
    }

    TempFolder m_Folder;
    // Make does not clear this, so tests that restart the plug-in do it themselves.
    std::vector<Answer> m_Answers;
};

TEST_F(GameServicesPluginTest, StaticFieldsDescribeTheBoardsAndAchievements)
{
    auto plugin = Make();
    EXPECT_EQ(plugin->GetStaticString("a"), "GooglePlay");
    EXPECT_TRUE(plugin->GetStaticBool("b"));
    EXPECT_FALSE(plugin->GetStaticString("c").empty());
    const auto boards = plugin->GetStaticStringArray("d");
    ASSERT_EQ(boards, (std::vector<std::string>{"Main"}));
    // The arrays run parallel to the boards, so a length that differs would leave a board without
    // its entry.
    EXPECT_EQ(plugin->GetStaticIntArray("e").size(), boards.size());
    EXPECT_EQ(plugin->GetStaticIntArray("f").size(), boards.size());
    EXPECT_EQ(plugin->GetStaticIntArray("g").size(), boards.size());
    const auto achievements = plugin->GetStaticStringArray("h");
    ASSERT_EQ(achievements.size(), 10u);
    // Positions matter as much as names, since progress is reported by index: index 0 is
    // REACH_LEVEL_10, and the score test finds index 3 under UNLOCK_TIER_12.
    EXPECT_EQ(achievements[0], "REACH_LEVEL_10");
    EXPECT_EQ(achievements[9], "GET_5000_LIKES");
    EXPECT_THROW(plugin->GetStaticString("z"), JavaException);
    EXPECT_THROW(plugin->GetStaticBool("a"), JavaException); // a text, not a boolean
}

TEST_F(GameServicesPluginTest, SignInAnswersByNameToTheManagerObject)
{
    Settings::Set("gameservices.player_id", "g42");
    Settings::Set("gameservices.player_name", "Baker");
    auto plugin = Make();
    plugin->CallStatic("a"); // never signed in: awake only reports the state
    plugin->CallStatic("b");
    ASSERT_EQ(Methods(), (std::vector<std::string>{"refreshSignInState", "onAuthenticationSuccess"}));
    EXPECT_EQ(m_Answers[0].m_sArg, "0");
    EXPECT_EQ(m_Answers[1].m_sObject, "GameServicesManager");
    // Id and name joined by commas, then an empty third part; the closing comma belongs to the
    // format.
    EXPECT_EQ(m_Answers[1].m_sArg, "g42,Baker,");
    EXPECT_TRUE(plugin->IsSignedIn());

    // A cancelled attempt also ends the earlier sign-in: the player was signed in just above and
    // is not afterwards.
    plugin->SetSignInOutcome(GameServicesPlugin::eSignIn::CANCEL);
    plugin->CallStatic("b");
    EXPECT_EQ(m_Answers.back().m_sMethod, "onAuthenticationFailed");
    EXPECT_FALSE(plugin->IsSignedIn());
}

// The first 500 is refused without a sign-in. Afterwards 500 is stored and 300 leaves it alone; in
// the same way index 3 gets 40 from the batch and the later 20 does not lower it.
TEST_F(GameServicesPluginTest, ScoresAndAchievementsNeedASignInAndNeverGoDown)
{
    auto plugin = Make();
    // The integer types are spelled out because the plug-in checks them: a text in place of an
    // index is a JavaException.
    plugin->CallStatic("f", {std::int32_t{0}, std::int32_t{500}, std::int32_t{0}});
    EXPECT_EQ(m_Answers.back().m_sMethod, "onSubmitScoreFailed");
    plugin->CallStatic("b");
    plugin->CallStatic("f", {std::int32_t{0}, std::int32_t{500}, std::int32_t{0}});
    plugin->CallStatic("f", {std::int32_t{0}, std::int32_t{300}, std::int32_t{0}});
    EXPECT_EQ(plugin->Scores().at("Main"), 500);
    plugin->CallStatic("h", {std::vector<std::int32_t>{0, 3}, std::vector<double>{100.0, 40.0}});
    plugin->CallStatic("g", {std::int32_t{3}, 20.0});
    EXPECT_DOUBLE_EQ(plugin->Achievements().at("REACH_LEVEL_10"), 100.0);
    EXPECT_DOUBLE_EQ(plugin->Achievements().at("UNLOCK_TIER_12"), 40.0);
    EXPECT_EQ(Methods().back(),
              "onAchievementProgressChanged"); // from the batch; the lower one changed nothing
}

TEST_F(GameServicesPluginTest, WrongCallsAreJavaFailures)
{
    auto plugin = Make();
    EXPECT_THROW(plugin->CallStatic("x"), JavaException);
    EXPECT_THROW(plugin->CallStatic("d"), JavaException);                        // missing board index
    EXPECT_THROW(plugin->CallStatic("d", {std::string("Main")}), JavaException); // wrong type
    // Two indexes but one value: the lists are paired by position, so unequal lengths are refused.
    EXPECT_THROW(plugin->CallStatic("h", {std::vector<std::int32_t>{0, 1}, std::vector<double>{1.0}}),
                 JavaException);
    // Both names below work in other tests, so here the exceptions come from the service being
    // unavailable.
    plugin->SetAvailable(false);
    EXPECT_THROW(plugin->GetStaticString("a"), JavaException);
    EXPECT_THROW(plugin->CallStatic("a"), JavaException);
}

TEST_F(GameServicesPluginTest, ARestartSignsInSilentlyAndKeepsTheServiceSide)
{
    {
        auto plugin = Make();
        plugin->CallStatic("b");
        plugin->CallStatic("f", {std::int32_t{0}, std::int32_t{77}, std::int32_t{0}});
    }
    m_Answers.clear();
    auto plugin = Make();
    // The score is there before any call, so the file is read during construction.
    EXPECT_EQ(plugin->Scores().at("Main"), 77);
    plugin->CallStatic("a");
    EXPECT_EQ(Methods(), (std::vector<std::string>{"onAuthenticationSuccess"}));
    plugin->CallStatic("c"); // sign out: the next start does not sign in
    // The first plug-in still exists at this point, so the sign-out must already be stored when
    // the call returns and cannot wait for the destructor.
    auto later = Make();
    // Cleared after the sign-out, so that only what the new plug-in sends is compared.
    m_Answers.clear();
    later->CallStatic("a");
    EXPECT_EQ(Methods(), (std::vector<std::string>{"refreshSignInState"}));
}

TEST_F(GameServicesPluginTest, UnreadableServiceFileStartsEmpty)
{
    // JSON cut off inside an array. The plug-in starts without scores, and the damaged text is
    // kept under the .bad name instead of being lost.
    ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("gameservices.json"), std::string("{\"scores\": [")));
    auto plugin = Make();
    EXPECT_TRUE(plugin->Scores().empty());
    EXPECT_TRUE(Files::Exists(m_Folder.File("gameservices.json.bad")));
}
} // namespace
