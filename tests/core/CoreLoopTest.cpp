// The core loop run as the game runs it: a whole session on a fresh data folder, driven frame by
// frame, with the device clock fixed.

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cTimeManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>

#include <vector>

namespace
{
struct ResumeRecorder : IResumeComponent
{
    std::vector<float> m_Seconds;
    void ResumeGame(float fDeltaTime) override { m_Seconds.push_back(fDeltaTime); }
};

class CoreLoopTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(StartSession());
    }

    int SaveVersion() const { return Main::SaveDataManager->GetSaveDataVersion(); }
};

TEST_F(CoreLoopTest, StartingCoinsAreCreditedOncePerSaveFile)
{
    EXPECT_EQ(Main::CurrencyManager->GetCurrencyText(cCurrencyManager::eCurrencies::COINS), "10.0K");
    m_Session->Stop();
    ASSERT_TRUE(StartSession());
    EXPECT_EQ(Main::CurrencyManager->GetCurrencyText(cCurrencyManager::eCurrencies::COINS), "10.0K");
}

TEST_F(CoreLoopTest, TimeAwayReachesEveryResumeComponentOnReturn)
{
    ASSERT_TRUE(Main::TimeManager->IsStarted());
    ResumeRecorder recorder;
    Main::TimeManager->RegisterResumeComponent(&recorder);
    World::Get().Pause(true);
    Clock::Advance(120.0);
    World::Get().Pause(false);
    ASSERT_EQ(recorder.m_Seconds.size(), 1u);
    EXPECT_NEAR(recorder.m_Seconds[0], 120.0f, 1.0f);
    EXPECT_FLOAT_EQ(Main::TimeManager->SaveTimer(), 0.0f); // the autosave starts over

    // A clock set back hands over nothing, never a negative time.
    World::Get().Pause(true);
    Clock::Advance(-3600.0);
    World::Get().Pause(false);
    ASSERT_EQ(recorder.m_Seconds.size(), 2u);
    EXPECT_EQ(recorder.m_Seconds[1], 0.0f);
    Main::TimeManager->m_ResumeComponents.clear();
}

TEST_F(CoreLoopTest, SavesOnTheTimerAtPauseAtQuitAndOnANewTier)
{
    const int start = SaveVersion();
    Frames(static_cast<int>(10.5f / FRAME));
    EXPECT_EQ(SaveVersion(), start + 1); // the 10-second autosave
    World::Get().Pause(true);
    EXPECT_EQ(SaveVersion(), start + 2);
    World::Get().Pause(false);
    EXPECT_EQ(SaveVersion(), start + 2); // a plain return saves nothing
    cEventManager::OnNewTierUnlocked.Raise();
    EXPECT_EQ(SaveVersion(), start + 3);
    m_Session->Stop(); // quit saves
    ASSERT_TRUE(StartSession());
    EXPECT_EQ(SaveVersion(), start + 4);
}

TEST_F(CoreLoopTest, BackKeyQuitsOnlyFromTheBareTitleScreen)
{
    ASSERT_TRUE(RunUntil([] { return Main::GameManager->IsOnTitleScreen(); })); // the title page has come in
    ASSERT_TRUE(Main::PopupManager->TryShowPopup(cPopupManager::ePopup::WELCOME_BACK, false, false));
    Input::PushKey(Input::eKey::BACK);
    Frames(1);
    EXPECT_FALSE(Application::QuitRequested());
    Main::PopupManager->HidePopup(cPopupManager::ePopup::WELCOME_BACK);
    // Closing the welcome-back popup on the title screen asks for a rating; the player declines.
    using ePopup = cPopupManager::ePopup;
    ASSERT_TRUE(RunUntil([] { return Main::PopupManager->IsPopupShown(ePopup::RATE_ME_SCREEN_TITLE); }));
    Main::PopupManager->HidePopup(ePopup::RATE_ME_SCREEN_TITLE);
    ASSERT_TRUE(RunUntil([] { return Main::GameManager->IsOnTitleScreen(); }));
    Input::PushKey(Input::eKey::BACK);
    Frames(1);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(CoreLoopTest, BottomBarStatesSwitchOnceAndReturnToTheTitle)
{
    cGameManager& game = *Main::GameManager;
    int changes = 0;
    cGameManager::OnMainScreenChanged.Add(&changes, 0, [&changes] { ++changes; });
    game.BottomBarButtonPressed(cGameManager::eState::SETTINGS_SCREEN);
    EXPECT_EQ(game.m_State, cGameManager::eState::SETTINGS_SCREEN);
    EXPECT_EQ(game.m_LastBottomBarScreenShown, cGameManager::eState::SETTINGS_SCREEN);
    EXPECT_EQ(changes, 1);
    game.BottomBarButtonPressed(cGameManager::eState::SETTINGS_SCREEN); // already there: nothing
    EXPECT_EQ(changes, 1);
    game.BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
    EXPECT_EQ(game.m_State, cGameManager::eState::TITLE_SCREEN);
    EXPECT_EQ(game.m_LastBottomBarScreenShown, cGameManager::eState::TITLE_SCREEN);
    EXPECT_EQ(changes, 2);
    cGameManager::OnMainScreenChanged.RemoveAll(&changes);
}

TEST_F(CoreLoopTest, BottomBarPagesComeAndGoWithTheirStates)
{
    cGameManager& game = *Main::GameManager;
    cUIManager& ui = *Main::UIManager;
    game.BottomBarButtonPressed(cGameManager::eState::GEM_STORE_SCREEN);
    EXPECT_TRUE(ui.IsPageActive(cPage::ePage::GEM_STORE_SCREEN));
    ASSERT_TRUE(RunUntil([&ui] { return !ui.IsTransitioning(); }));
    EXPECT_FALSE(game.IsOnTitleScreen()); // the gem store covers the game view
    game.BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
    ASSERT_TRUE(RunUntil([&ui] { return !ui.IsTransitioning(); }));
    EXPECT_FALSE(ui.IsPageActive(cPage::ePage::GEM_STORE_SCREEN));
    EXPECT_TRUE(ui.IsPageActive(cPage::ePage::TITLE_SCREEN));
    EXPECT_TRUE(game.IsOnTitleScreen());
}

TEST_F(CoreLoopTest, TransitionWaitsForItsTimeOnUnscaledTime)
{
    cGameManager& game = *Main::GameManager;
    game.TransitionToState(cGameManager::eState::SETTINGS_SCREEN);
    EXPECT_EQ(game.m_State, cGameManager::eState::TRANSITION);
    EXPECT_TRUE(game.IsTransitioning());
    Frames(static_cast<int>(0.5f / FRAME));
    EXPECT_EQ(game.m_State, cGameManager::eState::TRANSITION);
    Frames(static_cast<int>(0.6f / FRAME));
    EXPECT_EQ(game.m_State, cGameManager::eState::SETTINGS_SCREEN);
    EXPECT_FALSE(game.IsTransitioning());
}

// A screen whose page the scene lacks: pressing their buttons must leave the game on the title
// screen with the board answering, not in a state with nothing to show and no way back.
TEST_F(CoreLoopTest, AScreenWithoutItsPageIsNeverEntered)
{
    cGameManager& game = *Main::GameManager;
    ASSERT_TRUE(RunUntil([] { return Main::GameManager->IsOnTitleScreen(); }));
    Log::Capture log;
    // Every screen of the HUD has its page in the game's scene: the manager is made to lose two.
    const std::array missing{cGameManager::eState::SPINNER_SCREEN, cGameManager::eState::BONUS_INCOME};
    for (cGameManager::eState state : missing)
    {
        Main::UIManager->m_Pages.erase(cGameManager::PageOf(state));
    }
    for (cGameManager::eState state : missing)
    {
        ASSERT_EQ(Main::UIManager->TryGetPage(cGameManager::PageOf(state)), nullptr)
            << cGameManager::StateName(state);
        game.BottomBarButtonPressed(state);
        game.BottomBarButtonPressed(state);
        EXPECT_EQ(game.m_State, cGameManager::eState::TITLE_SCREEN) << cGameManager::StateName(state);
        EXPECT_EQ(log.Count(std::string("[ShowPage] Page ") + cPage::PageName(cGameManager::PageOf(state)) +
                            " doesn't exist in the scene!"),
                  1);
    }
    EXPECT_TRUE(game.IsOnTitleScreen());
    // A transition towards such a screen ends on the title screen rather than staying in between.
    game.TransitionToState(cGameManager::eState::BONUS_INCOME);
    Frames(static_cast<int>(1.2f / FRAME));
    EXPECT_EQ(game.m_State, cGameManager::eState::TITLE_SCREEN);
}

TEST_F(CoreLoopTest, LevelUpPageClosingRaisesTheLevelChangeOnceAndSaves)
{
    int raised = 0;
    cEventManager::OnXPLevelChanged.Add(&raised, 0, [&raised] { ++raised; });
    const int start = SaveVersion();
    Main::GameManager->PageTransitionOutEnded(cPage::ePage::LEVEL_UP_POPUP_SCREEN);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(SaveVersion(), start + 1);
    Main::GameManager->PageTransitionOutEnded(cPage::ePage::NEW_TIER_POPUP_SCREEN);
    EXPECT_EQ(raised, 1);
    cEventManager::OnXPLevelChanged.RemoveAll(&raised);
}
} // namespace
