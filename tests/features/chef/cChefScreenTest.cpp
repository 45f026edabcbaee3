// The chef announcer on a running game (a fresh save, the tutorial switched off until a test runs
// its own): the chef page's message kinds and bubble sizes, its talking time and states, taps on
// its continue button through the real input path, page transitions that hold it still, the
// level-up unlock message, a message sent while the page leaves, and the looks' data checks.

#include "features/chef/cChefScreen.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"
#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/chef/cChefLook.h"
#include "features/chef/cChefManager.h"
#include "features/chef/cChefTapFinger.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cUnlockingManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUIManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using C = cChefManager;
using eState = cChefScreen::eState;
using ePage = cPage::ePage;

// Starts a session with a fixed seed for each test and keeps the chef manager and its page script.
// The options must be filled before StartSession, and both pointers are taken after it.
class ChefScreenTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        ASSERT_TRUE(StartSession());
        m_Chef = Main::ChefManager;
        ASSERT_NE(m_Chef, nullptr);
        m_Screen = m_Chef->m_Screen;
        ASSERT_NE(m_Screen, nullptr);
    }

    // Sends the text through the manager and not straight to the page script, so that the
    // manager's own state, such as Text and IsBusy, follows too. The tap flag makes the message
    // wait for a tap after its talk.
    void Say(const std::string& text, bool tap, C::eMessageType type = C::eMessageType::STANDARD_TEXT,
             C::eMessageSize size = C::eMessageSize::NORMAL, C::eChefAnims anim = C::eChefAnims::HAPPY)
    {
        m_Chef->ShowMessage(text, tap, false, false, C::eGradientColour::STANDARD, type, size, anim);
    }

    // Both conditions are needed: the page may be active while some page is still in transition,
    // and during that time neither the talk nor a tap moves.
    bool PageSettled()
    {
        const cPage* page = Main::UIManager->TryGetPage(ePage::CHEF_SCREEN);
        return page->IsPageActive() && !Main::UIManager->IsTransitioning();
    }

    // Taps the chef page's continue button where a player would; false when it does not show.
    bool PressContinue()
    {
        const std::optional<Vec2> point = ScreenPoints::VisibleButton(cButton::eButton::CHEF_CONTINUE);
        if (!point)
            return false;
        // The tap is given a callback that runs frames, so game time passes during it and the
        // state read afterwards includes those frames.
        Touches::Tap([this] { Frame(); }, *point);
        return true;
    }

    // Looks at the whole hierarchy, so an object whose own flag is on still counts as inactive
    // under a parent that is switched off. Null counts as inactive too.
    static bool Active(const GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }

    cChefManager* m_Chef = nullptr;
    cChefScreen* m_Screen = nullptr;
};

TEST_F(ChefScreenTest, TheShareMessageShowsTheShareHolderWithTheSmallBubbleAndThePointingChef)
{
    Say("50", false, C::eMessageType::SHARE_TEXT, C::eMessageSize::SMALL, C::eChefAnims::POINT);
    ASSERT_TRUE(RunUntil([this] { return PageSettled(); }));
    EXPECT_TRUE(m_Chef->IsBusy());
    EXPECT_TRUE(Active(m_Screen->m_SharingHolder));
    EXPECT_FALSE(Active(m_Screen->m_StandardHolder));
    EXPECT_EQ(m_Screen->m_SharingText->GetText(), "50");
    // The bubble sizes are indexed by message size: 0 for SMALL, 1 for NORMAL and 2 for LARGE.
    EXPECT_EQ(m_Screen->m_SpeechBubble->m_SizeDelta, m_Screen->m_Sizes[0]);
    EXPECT_FALSE(Active(m_Screen->m_ContinueButtonHolder));
    EXPECT_FALSE(PressContinue()); // no continue button without a tap to continue
    Frames(40);
    EXPECT_TRUE(m_Screen->m_ChefAnimator->GetCurrentAnimatorStateInfo().IsName("Point"));

    // A standard message swaps the holders and takes its own bubble size.
    Say("Hello", false, C::eMessageType::STANDARD_TEXT, C::eMessageSize::LARGE);
    // No wait is needed here: the page is already up, so the second message changes the holders
    // within the call.
    EXPECT_TRUE(Active(m_Screen->m_StandardHolder));
    EXPECT_FALSE(Active(m_Screen->m_SharingHolder));
    EXPECT_EQ(m_Screen->ShownText(), "Hello");
    EXPECT_EQ(m_Screen->m_SpeechBubble->m_SizeDelta, m_Screen->m_Sizes[2]);
}

TEST_F(ChefScreenTest, AMessageTalksThenIdlesWithThePageStillUpAndATapMessageWaitsForItsTap)
{
    Say("Hello", false);
    EXPECT_EQ(m_Screen->GetState(), eState::TALKING);
    // Without a tap the talk ends in IDLE, with one it ends in WAITING_FOR_INPUT; neither state
    // closes the page by itself.
    ASSERT_TRUE(RunUntil([this] { return m_Screen->GetState() == eState::IDLE; }, 3.0f));
    EXPECT_TRUE(m_Chef->IsShown());
    EXPECT_FALSE(Active(m_Screen->m_TapToContinueHolder));

    Say("Tap me", true);
    EXPECT_EQ(m_Screen->GetState(), eState::TALKING);
    EXPECT_FLOAT_EQ(m_Screen->m_TalkingTimer, cChefScreen::TALKING_TIME);
    ASSERT_TRUE(RunUntil([this] { return m_Screen->GetState() == eState::WAITING_FOR_INPUT; }, 3.0f));
    EXPECT_TRUE(Active(m_Screen->m_TapToContinueHolder));
    EXPECT_TRUE(m_Chef->TapToContinue());
    EXPECT_EQ(m_Chef->Text(), "Tap me");
}

TEST_F(ChefScreenTest, ATapWhileTalkingSkipsTheTalkAndATapWhileWaitingAdvancesTheTutorialOnce)
{
    // A tutorial of three tap-to-continue lines.
    cFTUEManager* tutorial = Main::FTUEManager;
    // This undoes the setting from SetUp. The three stages then replace whatever FIRST_BOOT held,
    // and they must be complete before ActivateTutorial shows the first line.
    tutorial->m_DisableTutorial = false;
    cFTUEManager::cFTUEData& data =
        tutorial->m_Tutorials[static_cast<std::size_t>(cFTUEManager::eType::FIRST_BOOT)];
    data.m_Stages.assign(3, {});
    for (auto& stage : data.m_Stages)
    {
        stage.m_Text = "A line";
        stage.m_ContinueType = cFTUEManager::eContinueType::TAP_TO_CONTINUE;
    }
    tutorial->ActivateTutorial(cFTUEManager::eType::FIRST_BOOT);
    ASSERT_TRUE(tutorial->IsTutorialActive(cFTUEManager::eType::FIRST_BOOT));
    // Taps are ignored during a transition, so the page has to settle first. The state is still
    // TALKING afterwards because the talk stood still while the page came in.
    ASSERT_TRUE(RunUntil([this] { return PageSettled(); }));
    ASSERT_EQ(m_Screen->GetState(), eState::TALKING);

    ASSERT_TRUE(PressContinue());
    EXPECT_EQ(m_Screen->GetState(), eState::WAITING_FOR_INPUT);
    // The first tap only cuts the talk short and leaves stage 0. The second moves to stage 1 and
    // starts a new talk, and the third cuts that one short and leaves stage 1. A line still
    // talking therefore takes two taps, and one tap never does both.
    EXPECT_EQ(tutorial->m_iCurrentState, 0);

    ASSERT_TRUE(PressContinue());
    EXPECT_EQ(tutorial->m_iCurrentState, 1);
    // The next line talks again: a tap now only skips its talk.
    EXPECT_EQ(m_Screen->GetState(), eState::TALKING);
    ASSERT_TRUE(PressContinue());
    EXPECT_EQ(tutorial->m_iCurrentState, 1);
    EXPECT_EQ(m_Screen->GetState(), eState::WAITING_FOR_INPUT);
}

TEST_F(ChefScreenTest, WhileAPageIsInTransitionNeitherTheTalkNorATapMoves)
{
    Say("Tap me", true);
    ASSERT_TRUE(Main::UIManager->IsTransitioning()); // the chef page fades in
    Frame();
    // The handler is called directly, so the check rests on the page script's own guard and not on
    // whether the button can be hit.
    m_Screen->OnContinuePressed();
    EXPECT_EQ(m_Screen->GetState(), eState::TALKING);
    EXPECT_FLOAT_EQ(m_Screen->m_TalkingTimer, cChefScreen::TALKING_TIME);

    ASSERT_TRUE(RunUntil([this] { return PageSettled(); }));
    Main::UIManager->ShowPage(ePage::SETTINGS_SCREEN); // another page moves
    ASSERT_TRUE(Main::UIManager->IsTransitioning());
    // Part of the talking time may have run by now, so the timer is compared with its value before
    // the frame and not with TALKING_TIME.
    const float left = m_Screen->m_TalkingTimer;
    Frame();
    m_Screen->OnContinuePressed();
    EXPECT_EQ(m_Screen->GetState(), eState::TALKING);
    EXPECT_FLOAT_EQ(m_Screen->m_TalkingTimer, left);
}

TEST_F(ChefScreenTest, TheLevelUpMessageShowsOnlyAtALevelThatUnlocksAFeature)
{
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    ASSERT_NE(player, nullptr);
    // m_Level counts from zero, one less than the level shown to the player: 1 stands for level 2
    // and 2 for level 3.
    player->m_Level = 1; // level 2 unlocks nothing
    m_Chef->ShowLevelUpMessage();
    Frames(2);
    EXPECT_FALSE(m_Chef->IsShown());

    player->m_Level = 2; // level 3 opens the shop
    m_Chef->ShowLevelUpMessage();
    ASSERT_TRUE(m_Chef->IsShown());
    EXPECT_EQ(m_Chef->Text(), Main::UnlockManager->GetUnlockMessage());
    // Two empty texts would also pass the comparison above, so the message is checked for content
    // as well.
    EXPECT_FALSE(m_Chef->Text().empty());
    EXPECT_EQ(m_Screen->ShownText(), m_Chef->Text());
    EXPECT_FALSE(m_Chef->TapToContinue());
    EXPECT_EQ(m_Screen->m_SpeechBubble->m_SizeDelta, m_Screen->m_Sizes[1]);
}

TEST_F(ChefScreenTest, AMessageSentWhileThePageLeavesShowsThePageAgain)
{
    Say("First", false);
    ASSERT_TRUE(RunUntil([this] { return PageSettled(); }));
    m_Chef->HideChef();
    EXPECT_TRUE(Main::UIManager->TryGetPage(ePage::CHEF_SCREEN)->m_bIsTransitioningOUT);
    // The page is still on its way out here; the message has to bring it back and not vanish with
    // it.
    Say("Second", false);
    ASSERT_TRUE(RunUntil([this] { return PageSettled(); }));
    // The extra frames would expose a late end of the first hiding that takes the page down again.
    Frames(30);
    EXPECT_TRUE(m_Chef->IsShown());
    EXPECT_EQ(m_Screen->ShownText(), "Second");

    m_Chef->HideChef();
    ASSERT_TRUE(RunUntil([this] { return !m_Chef->IsBusy(); }));
    EXPECT_TRUE(m_Chef->Text().empty());
}

TEST_F(ChefScreenTest, TheTapHintWaitsThenShowsItsFingerThenTaps)
{
    Say("Tap me", true);
    ASSERT_TRUE(RunUntil([this] { return m_Screen->GetState() == eState::WAITING_FOR_INPUT; }, 3.0f));
    auto* finger = m_Screen->m_TapToContinueHolder->GetComponentInChildren<cChefTapFinger>(true);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->m_State, cChefTapFinger::eState::WAIT);
    // ActiveSelf reads the finger's own flag, which has to stay off for the whole WAIT state and
    // come on with FADE_IN.
    EXPECT_FALSE(finger->m_Finger->ActiveSelf());
    ASSERT_TRUE(RunUntil([finger] { return finger->m_State == cChefTapFinger::eState::FADE_IN; }, 2.0f));
    EXPECT_TRUE(finger->m_Finger->ActiveSelf());
    ASSERT_TRUE(RunUntil([finger] { return finger->m_State == cChefTapFinger::eState::TAPPING; }, 1.0f));
}

// The page script keeps exactly three sizes, and a size outside them leaves the bubble as it was.
TEST(ChefScreenSizes, TheSizesAreForcedToThreeAndABadSizeKeepsTheBubble)
{
    struct sCase
    {
        std::vector<Vec2> m_Given;
        std::vector<Vec2> m_Kept;
    };
    const std::vector<sCase> cases = {
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {{1, 1}, {2, 2}, {3, 3}}},
        {{{1, 1}}, {{1, 1}, {0, 0}, {0, 0}}},
        {{}, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const sCase& c : cases)
    {
        // The script stands alone here, without a game object or page parts, so OnAwake is called
        // by hand. It cuts a longer list to its first three sizes and fills a shorter one with
        // zero sizes.
        cChefScreen screen;
        screen.m_Sizes = c.m_Given;
        screen.OnAwake();
        EXPECT_EQ(screen.m_Sizes, c.m_Kept);
        // Size 7 lies past the three kept entries; the message must still be taken and its talk
        // begin.
        screen.ShowMessage(cChefScreen::eMessageType::STANDARD_TEXT,
                           static_cast<cChefScreen::eMessageSize>(7), "x", cChefScreen::eChefAnims::NONE,
                           false, false, false, cChefScreen::eGradientColour::STANDARD);
        EXPECT_EQ(screen.GetState(), eState::TALKING);
    }
}

TEST(ChefLook, TheChecksRejectAWrongSizeCountSizesOffTheCanvasAndBadColours)
{
    cChefLook good;
    good.m_Sizes = {{600, 160}, {700, 200}, {800, 300}};
    // The starting look has to pass every check, so that the single problem found in each case
    // comes from that case's own break.
    EXPECT_TRUE(good.CheckValues().empty());
    struct sCase
    {
        const char* m_Name;
        void (*m_Break)(cChefLook&);
        const char* m_Problem;
    };
    // Dropping one size leaves two valid ones, so only the count is reported; the other breaks
    // must be reported with the entry or field concerned.
    const sCase cases[] = {
        {"two sizes", [](cChefLook& l) { l.m_Sizes.pop_back(); }, "exactly 3"},
        {"too wide", [](cChefLook& l) { l.m_Sizes[1].m_fWidth = 2000; }, "m_Sizes[1]"},
        {"empty", [](cChefLook& l) { l.m_Sizes[0].m_fHeight = 0; }, "m_Sizes[0]"},
        {"colour", [](cChefLook& l) { l.m_GradientStoreColour = "gold"; }, "m_GradientStoreColour"},
    };
    for (const sCase& c : cases)
    {
        cChefLook look = good;
        c.m_Break(look);
        const std::vector<std::string> problems = look.CheckValues();
        // This is asserted and not only expected because the next check reads problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.m_Name;
        EXPECT_NE(problems[0].find(c.m_Problem), std::string::npos) << c.m_Name << ": " << problems[0];
    }
}
} // namespace
