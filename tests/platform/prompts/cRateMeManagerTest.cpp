// The rate-me prompt's due test over the clock, the runs of this build and the stored answer, and
// the answers of its pages.

#include "platform/prompts/cRateMeManager.h"

#include "engine/Log.h"
#include "platform/prompts/cRateMeButtonResponder.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "native/NativeServices.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using eStatus = cRateMeManager::eRateMeStatus;
// The build taken as current. BUILD - 1 stands for an answer given in an older build, BUILD + 1
// for an update.
constexpr std::int32_t BUILD = 40;
// Times are stored as 32-bit integers. This value still fits, the limit being 2147483647.
constexpr std::int32_t NOW = 1'800'000'000;
constexpr std::int32_t DAY = 86400;

// Fixture that can launch the game several times within one test.
class RateMe : public PlatformTest::Fixture
{
protected:
    // Starts a run of the given build with the stored values as they are.
    cRateMeManager* StartRun(std::int32_t build)
    {
        World::Reset();
        // Has to be set before the load, where LoadBuildData runs.
        Settings::Set("build.number", std::to_string(build));
        Clock::Set(NOW);
        Load(
            [](Scene& scene)
            {
                scene.CreateObject("PlintharManager")
                    ->AddComponent<PlatformTest::PlintharManager>()
                    ->LoadBuildData();
                scene.CreateObject("RateMeManager")->AddComponent<cRateMeManager>();
            });
        // The manager is reached through Main after this frame, not through the scene.
        Frames(1);
        return Main::RateMeManager;
    }
};

struct DueCase
{
    const char* m_sName;
    // The table's rows give the meanings: 0 rated, 1 later, 2 denied, 3 did not like.
    std::int32_t m_iStoredStatus; // none when -99
    std::int32_t m_iStoredBuild;
    std::int32_t m_iStoredSessions;
    std::int32_t m_iSecondsSinceAsked;
    // Whether the additional conditions were marked as passed before the check. Without that the
    // prompt is not due, even on a first run.
    bool m_bArmed;
    bool m_bDue;
    bool m_bArmedAfter;
};

TEST_F(RateMe, ThePromptIsDueByItsRulesOverTheClockTheRunsAndTheStoredAnswer)
{
    // The waiting time after "later" is one full day: DAY - 1 seconds is too early and DAY is
    // enough. A refusal stored with build 39 no longer counts in build 40. The flag is used up
    // only when the prompt is due, so a check that comes too early does not waste it.
    const DueCase cases[] = {
        {"first run, armed", -99, BUILD, 0, 0, true, true, false},
        {"first run, not armed", -99, BUILD, 0, 0, false, false, false},
        {"later, within the day: the flag stays", 1, BUILD, 3, DAY - 1, true, false, true},
        {"later, a day on", 1, BUILD, 3, DAY, true, true, false},
        {"rated: not due and the flag stays", 0, BUILD, 3, 10 * DAY, true, false, true},
        {"denied: final for the build", 2, BUILD, 3, 10 * DAY, true, false, true},
        {"did not like: final for the build", 3, BUILD, 3, 10 * DAY, true, false, true},
        {"denied in an older build: asked again", 2, BUILD - 1, 3, 10 * DAY, true, true, false},
        {"did not like in an older build: asked again", 3, BUILD - 1, 3, 10 * DAY, true, true, false},
    };
    for (const DueCase& c : cases)
    {
        // Each row starts from empty storage, since StartRun keeps whatever the row before it left
        // there.
        Prefs::DeleteAll();
        if (c.m_iStoredStatus != -99)
        {
            Prefs::SetInt("RateMeStatus", c.m_iStoredStatus);
            Prefs::SetInt("RateMeP4Version", c.m_iStoredBuild);
            Prefs::SetInt("RateMeLastAsked", NOW - c.m_iSecondsSinceAsked);
            Prefs::SetInt("RateMe_SessionsStarted", c.m_iStoredSessions);
        }
        cRateMeManager* manager = StartRun(BUILD);
        ASSERT_NE(manager, nullptr);
        manager->GetRateMeRules()->SetHasPassedAdditionalConditions(c.m_bArmed);
        // One call both answers and clears the flag, so the flag has to be read after it.
        EXPECT_EQ(manager->TryShowRateMePopupAndClearConditions(), c.m_bDue) << c.m_sName;
        EXPECT_EQ(manager->GetRateMeRules()->HasPassedAdditionalconditions(), c.m_bArmedAfter) << c.m_sName;
        if (c.m_bDue)
        {
            // The time and build are stored by the check itself, before the player has answered
            // anything.
            EXPECT_EQ(Prefs::GetInt("RateMeLastAsked", 0), NOW) << c.m_sName;
            EXPECT_EQ(Prefs::GetInt("RateMeP4Version", 0), BUILD) << c.m_sName;
        }
        // A second check after one arming never passes.
        EXPECT_FALSE(manager->TryShowRateMePopupAndClearConditions()) << c.m_sName;
    }
}

TEST_F(RateMe, RunsAreCountedPerBuildAndANewBuildForgetsTheAnswer)
{
    cRateMeManager* manager = StartRun(BUILD);
    // The first start writes -1, which means not asked yet. The fallback of 99 shows that the key
    // really was written.
    EXPECT_EQ(Prefs::GetInt("RateMeStatus", 99), -1);
    EXPECT_EQ(manager->GetRateMeRules()->SessionsStarted(), 1);
    manager->PlayerResponse_DontRateMe();
    manager = StartRun(BUILD);
    EXPECT_EQ(manager->GetRateMeRules()->SessionsStarted(), 2);
    EXPECT_TRUE(manager->HasRatingBeenDenied());
    EXPECT_FALSE(manager->IsAppUpdate());
    // The stored build is now older than the running one, so the refusal and the time of asking
    // are dropped and the session count starts again at 1.
    manager = StartRun(BUILD + 1);
    EXPECT_TRUE(manager->IsAppUpdate());
    EXPECT_TRUE(manager->IsWaitingToBeAsked());
    EXPECT_EQ(manager->GetTimeLastAsked(), 0);
    EXPECT_EQ(manager->GetRateMeRules()->SessionsStarted(), 1);
    // Not liking it in the run of a new build leaves the prompt open in that run.
    manager->PlayerResponse_DidNotLike();
    manager->GetRateMeRules()->SetHasPassedAdditionalConditions(true);
    // This differs from the table, where a "did not like" stored with the current build is final.
    // Here the answer was given in the very run that detected the update.
    EXPECT_TRUE(manager->TryShowRateMePopupAndClearConditions());
}

// The developer switch of the debug menu: the next check passes whatever the rules say, once.
TEST_F(RateMe, TheForceSwitchPassesTheNextCheckOnceWhateverTheAnswer)
{
    cRateMeManager* manager = StartRun(BUILD);
    manager->PlayerResponse_DontRateMe(); // a player who said no is never asked again by the rules
    // Refused on two grounds: the answer was no, and the additional conditions were not marked as
    // passed. The switch below overrides both.
    EXPECT_FALSE(manager->TryShowRateMePopupAndClearConditions());
    manager->m_bForceRateMe = true;
    EXPECT_TRUE(manager->TryShowRateMePopupAndClearConditions());
    // The check clears the switch itself, so the rules are back in force on the next call.
    EXPECT_FALSE(manager->m_bForceRateMe);
    EXPECT_FALSE(manager->TryShowRateMePopupAndClearConditions());
}

TEST_F(RateMe, RatingNowOpensTheStorePageOfTheApp)
{
    cRateMeManager* manager = StartRun(BUILD);
    manager->PlayerResponse_Later();
    EXPECT_EQ(Prefs::GetInt("RateMeStatus", 99), 1);
    // A later answer replaces an earlier one, so "later" does not stop the player from rating in
    // the same run.
    manager->PlayerResponse_DoRateMe();
    EXPECT_TRUE(manager->HasRatingBeenGiven());
    // The device keeps a journal of its calls, so the opened address can be checked without a
    // store being present.
    const auto opened = NativeServices::Device().GetJournal().Last("OpenUrl");
    ASSERT_TRUE(opened.has_value());
    // The market scheme leads to the app's page in the Play Store. A missing argument reads as an
    // empty text and fails the comparison without throwing.
    EXPECT_EQ(opened->m_Args.value("url", ""),
              "market://details?id=" + PlatformTest::PlintharManager::AppIdentifier());
}

TEST_F(RateMe, TheButtonResponderAnswersThroughTheManagerAndSaysWhenItIsMissing)
{
    cRateMeManager* manager = StartRun(BUILD);
    auto* responder =
        World::Get().ActiveScene()->CreateObject("Buttons")->AddComponent<cRateMeButtonResponder>();
    responder->DontRateMe();
    EXPECT_TRUE(manager->HasRatingBeenDenied());
    responder->DoRateMe();
    EXPECT_TRUE(manager->HasRatingBeenGiven());
    // Hides the manager from the responder without destroying it. The press must then log a
    // message instead of using a null pointer.
    Main::RateMeManager = nullptr;
    Log::Capture capture;
    responder->DoRateMe();
    EXPECT_TRUE(capture.Contains(cRateMeButtonResponder::MISSING_MANAGER));
    // The manager still exists in the scene, so the global is put back for whatever runs after
    // this test.
    Main::RateMeManager = manager;
}
} // namespace
