// The prize wheel, the balloon and the badges in the whole game, headless: spins bought through the
// wheel page's real buttons pay their prize once, video spins are limited per period while gem
// spins are not, the balloon waits its whole seconds until the title screen is clear, pops through a
// tap and brings its boxes through the queue, a flight that never ends is taken away, and the wheel
// badge on the HUD follows the spins left.

#include "app/HeadlessDump.h"
#include "app/ScriptRunner.h"
#include "app/dump/DumpSections.h"
#include "app/play/AutoPlayer.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataStats.h"
#include "features/badges/cCTAItem.h"
#include "features/badges/cCTAManager.h"
#include "features/spinner/cBalloonController.h"
#include "features/spinner/cSpinnerScreen.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cTitleScreen.h"
#include "tests/floor/board/BoardSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{
using eSpinnerPrize = cSpinnerPrize::eSpinnerPrize;
using eState = cGameManager::eState;
using eWheel = cSpinnerScreen::eState;

class WheelGame : public BoardSession
{
protected:
    void SetUp() override
    {
        BoardSession::SetUp();
        RegisterBuiltInCommands();
        HeadlessDump::RegisterBoardSection();
        ASSERT_NE(Main::SpinnerScreen, nullptr);
        ASSERT_NE(Main::Gems, nullptr);
        Main::Gems->DepositReward(200, "test");
    }

    // Runs script lines through the driver, as a scenario would; false when one failed.
    bool Script(const std::string& lines)
    {
        ScriptRunner runner(ScriptRunner::Context{*m_Session, FRAME, [this] { m_Session->Frame(FRAME); }});
        std::istringstream in(lines);
        return runner.RunStream(in);
    }

    static bool PageSettled(cPage::ePage page)
    {
        const cPage* shown = Main::UIManager->TryGetPage(page);
        return shown != nullptr && shown->IsPageActive() && !shown->IsInTransition();
    }

    // Opens the wheel page and waits for it to settle.
    void OpenWheel()
    {
        Main::GameManager->BottomBarButtonPressed(eState::SPINNER_SCREEN);
        ASSERT_TRUE(RunUntil([] { return PageSettled(cPage::ePage::SPINNER_SCREEN); }));
        ASSERT_EQ(Wheel().m_State, eWheel::IDLE);
    }

    // Closes the reward popup the prize shows, and waits for the title screen.
    void BackOnTitle()
    {
        ASSERT_TRUE(RunUntil([] { return Main::GameManager->m_State == eState::TITLE_SCREEN; }));
        ASSERT_TRUE(RunUntil([] { return Main::PopupManager->IsAnyPopupShown(); }, 3.0f));
        Main::PopupManager->HidePopup(Main::PopupManager->m_CurrentPopup);
        ASSERT_TRUE(RunUntil([] { return Main::GameManager->IsOnTitleScreen(); }));
    }

    static cSpinnerScreen& Wheel() { return *Main::SpinnerScreen; }
    static float Stat(cSaveDataStats::eStats stat)
    {
        return Main::SaveDataStats()->GetStatAsFloat(stat, cSaveDataStats::eStatType::SAVE_STAT);
    }
    static int Gems() { return Main::Gems->BalanceToReport(); }

    // Mystery boxes waiting: in the queue and still boxed on the board.
    static int Boxes()
    {
        const nlohmann::ordered_json dump = HeadlessDump::Build();
        int boxes = dump["queueLength"].get<int>();
        for (const auto& slot : dump["board"])
        {
            boxes += slot["box"].get<bool>() ? 1 : 0;
        }
        return boxes;
    }

    // Every weight but that slice's set to 0: every draw lands on it.
    static void OnlySlice(int slice)
    {
        for (std::size_t i = 0; i < Wheel().m_Data.m_PrizeList.size(); ++i)
        {
            Wheel().m_Data.m_PrizeList[i].m_fWeight = static_cast<int>(i) == slice ? 100.0f : 0.0f;
        }
    }

    // A gem spin through the page's buttons onto that slice, run until the game is back on the title.
    void GemSpinOnto(int slice)
    {
        OnlySlice(slice);
        OpenWheel();
        ASSERT_TRUE(Script("press SPINNER_BUY_SPIN\n"));
        ASSERT_EQ(Wheel().m_nPrizeIndex, slice);
        ASSERT_TRUE(RunUntil([] { return Wheel().m_State == eWheel::DONE; }));
    }
};

TEST_F(WheelGame, AGemSpinThroughTheButtonsPaysEachKindOfPrizeOnce)
{
    struct Case
    {
        int m_iSlice;
        eSpinnerPrize m_Type;
    };
    for (const Case c :
         {Case{1, eSpinnerPrize::GEMS_20}, Case{3, eSpinnerPrize::MYSTERY_BOXES_4},
          Case{4, eSpinnerPrize::INCOME_2X_5_MINUTES}, Case{0, eSpinnerPrize::INCOME_5X_60_SEC},
          Case{2, eSpinnerPrize::TIME_WARP_24_HOURS}})
    {
        SCOPED_TRACE(cSpinnerPrize::TypeName(c.m_Type));
        const cSpinnerPrize& prize = Wheel().m_Data.m_PrizeList[static_cast<std::size_t>(c.m_iSlice)];
        ASSERT_EQ(prize.m_eSpinnerPrizeType, c.m_Type);
        const int gems = Gems();
        const int boxes = Boxes();
        const float spent = Stat(cSaveDataStats::eStats::SPINNER_GEM_PURCHASE);
        Log::Capture log;
        GemSpinOnto(c.m_iSlice);
        BackOnTitle();
        Frames(60); // nothing more is paid later
        const int price = Wheel().m_Data.m_nGemCostPerSpin;
        const int gemPrize = c.m_Type == eSpinnerPrize::GEMS_20 ? prize.m_nPrizeValue : 0;
        EXPECT_EQ(Gems(), gems - price + gemPrize);
        EXPECT_EQ(Boxes(), boxes + (c.m_Type == eSpinnerPrize::MYSTERY_BOXES_4 ? prize.m_nPrizeValue : 0));
        EXPECT_EQ(Stat(cSaveDataStats::eStats::SPINNER_GEM_PURCHASE), spent + 1.0f);
        EXPECT_EQ(log.Count(std::string("won ") + cSpinnerPrize::TypeName(c.m_Type)), 1);
        EXPECT_EQ(Wheel().m_sLastPrize, cSpinnerPrize::TypeName(c.m_Type));
        if (c.m_Type == eSpinnerPrize::INCOME_2X_5_MINUTES)
        {
            EXPECT_TRUE(Record().HasBonusIncome());
        }
        if (c.m_Type == eSpinnerPrize::INCOME_5X_60_SEC)
        {
            EXPECT_TRUE(Record().HasSuperBonusIncome());
        }
        if (c.m_Type == eSpinnerPrize::TIME_WARP_24_HOURS)
        {
            EXPECT_EQ(log.Count("86400 seconds"), 1); // handed to the boosts manager
        }
        // A gem spin touches neither video counter.
        EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 0);
        EXPECT_EQ(Record().m_iSpinnerTotalSpins, 0);
    }
}

TEST_F(WheelGame, ThePrizeIsPaidOnceHoweverOftenTheButtonIsPressed)
{
    OnlySlice(1);
    OpenWheel();
    const int gems = Gems();
    ASSERT_TRUE(Script("press SPINNER_BUY_SPIN\n"));
    // The spin buttons hide while the wheel turns; the command itself refuses a second spin.
    Wheel().OnGemButtonPressed();
    Wheel().OnVideoAdWatchedSuccessfully();
    ASSERT_TRUE(RunUntil([] { return Wheel().m_State == eWheel::DONE; }));
    Wheel().GiveWonPrize(); // a stray second call finds no drawn prize
    BackOnTitle();
    EXPECT_EQ(Gems(), gems - 5 + 20);
    EXPECT_EQ(Record().m_iSpinnerTotalSpins, 0);
}

TEST_F(WheelGame, VideoSpinsAreLimitedPerPeriodAndGemSpinsAreNot)
{
    const DateTime start = Clock::Now();
    for (int spin = 1; spin <= 3; ++spin)
    {
        OpenWheel();
        Wheel().OnVideoAdWatchedSuccessfully();
        EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, spin);
        // The first video spin of a period sets its end 6 hours on; the others leave it.
        EXPECT_NEAR(DateTime::FromBinary(Record()._mISpinnerNextRefreshDate).SecondsSince(start), 21600.0,
                    2.0);
        ASSERT_TRUE(RunUntil([] { return Wheel().m_State == eWheel::DONE; }));
        BackOnTitle();
        Clock::Advance(60.0);
    }
    EXPECT_EQ(Record().m_iSpinnerTotalSpins, 3);
    EXPECT_EQ(Stat(cSaveDataStats::eStats::SPINNER_VIDEO_WATCHED), 3.0f);

    OpenWheel();
    EXPECT_EQ(Wheel().VideoSpinsLeft(), 0);
    EXPECT_FALSE(Wheel().CanWatchVideo());
    Wheel().OnVideoAdWatchedSuccessfully(); // a fourth video in the period: refused
    EXPECT_EQ(Wheel().m_State, eWheel::IDLE);
    EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 3);
    ASSERT_TRUE(Script("press SPINNER_BUY_SPIN\n")); // gems still buy a spin
    EXPECT_EQ(Wheel().m_State, eWheel::SPINNING);
    ASSERT_TRUE(RunUntil([] { return Wheel().m_State == eWheel::DONE; }));
    BackOnTitle();
    EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 3);

    // The clock moved back a day: the period still ends within one period from now, and the spins
    // come back once, when it does.
    Clock::Advance(-86400.0);
    OpenWheel();
    EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 3);
    EXPECT_LE(DateTime::FromBinary(Record()._mISpinnerNextRefreshDate).SecondsSince(Clock::Now()), 21600.0);
    Main::GameManager->BottomBarButtonPressed(eState::TITLE_SCREEN);
    ASSERT_TRUE(RunUntil([] { return Main::GameManager->IsOnTitleScreen(); }));

    // The page ends the period on its own when it opens (no badge check needed).
    Main::CTAManager->m_fCheckDelay = 0.0f;
    Clock::Advance(21601.0);
    OpenWheel();
    EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 0);
    EXPECT_EQ(Wheel().VideoSpinsLeft(), 3);
}

TEST_F(WheelGame, TheWheelBadgeOnTheHudFollowsTheSpinsLeft)
{
    cCTAItem* badge = nullptr;
    for (cCTAItem* item : Main::CTAManager->m_Items)
    {
        if (item->m_Type == cCTAManager::eCTAType::SPINNER)
        {
            badge = item;
        }
    }
    ASSERT_NE(badge, nullptr) << "the HUD's wheel button carries no badge";
    Main::CTAManager->RefreshItems();
    EXPECT_TRUE(badge->IsShown());
    Record().m_iSpinnerSpinsSinceLastRefresh = 3;
    Record()._mISpinnerNextRefreshDate = Clock::Now().AddSeconds(3600.0).ToBinary();
    // A statistic's increase asks for the check; it comes a second later.
    Main::SaveDataStats()->IncreaseStat(cSaveDataStats::eStats::TAPPED, 1, false);
    Frames(30);
    EXPECT_TRUE(badge->IsShown());
    ASSERT_TRUE(RunUntil([badge] { return !badge->IsShown(); }, 1.0f));
    Clock::Advance(3601.0);
    Main::SaveDataStats()->IncreaseStat(cSaveDataStats::eStats::TAPPED, 1, false);
    ASSERT_TRUE(RunUntil([badge] { return badge->IsShown(); }, 1.5f));
    EXPECT_EQ(Record().m_iSpinnerSpinsSinceLastRefresh, 0);
}

class BalloonGame : public WheelGame
{
protected:
    static cBalloonController& Balloon()
    {
        return *Main::TitleScreen->GetGameObject()->GetComponent<cBalloonController>();
    }

    // Reaches the balloon's tier, as a merge would announce it.
    void Unlock()
    {
        ASSERT_FALSE(Balloon().m_bUnlocked);
        Record().SetHighestMergeItemLevel(5);
        cEventManager::OnNewTierUnlocked.Raise();
        ASSERT_TRUE(Balloon().m_bUnlocked);
    }
};

TEST_F(BalloonGame, TheWaitIsWholeSecondsAndHeldUntilTheTitleScreenIsClear)
{
    ASSERT_NE(Main::TitleScreen->GetGameObject()->GetComponent<cBalloonController>(), nullptr);
    Unlock();
    const cGameplayConfiguration& configuration = Main::GameManager->m_Configuration;
    const auto low = static_cast<float>(configuration.m_iBalloonTimeMin);
    const auto high = static_cast<float>(configuration.m_iBalloonTimeMax);
    for (int i = 0; i < 20; ++i)
    {
        const float wait = Balloon().m_fBalloonTimer;
        EXPECT_TRUE(wait == std::floor(wait) && wait >= low && wait < high) << wait;
        Balloon().StopBalloon();
    }

    // The wait runs out behind another page: the balloon comes only once the title is back.
    Balloon().m_fBalloonTimer = 1.0f;
    Main::GameManager->BottomBarButtonPressed(eState::PROFILE_SCREEN);
    Frames(150);
    EXPECT_EQ(Balloon().GetState(), cBalloonController::eState::WAITING);
    EXPECT_LE(Balloon().m_fBalloonTimer, 0.0f);
    Main::GameManager->BottomBarButtonPressed(eState::TITLE_SCREEN);
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::FLYING; }, 3.0f));
    EXPECT_EQ(Balloon().m_iLoopCount, 2); // 3 passes: 2 left after the one flying
    EXPECT_EQ(Stat(cSaveDataStats::eStats::BALLOONS_ACTIVATED), 1.0f);

    // After its passes it goes, and only then does the next wait start.
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::WAITING; }, 30.0f));
    EXPECT_GE(Balloon().m_fBalloonTimer, low - 1.0f);
}

TEST_F(BalloonGame, APopThroughATapBringsTheBoxesThroughTheQueue)
{
    Unlock();
    Balloon().m_fBalloonTimer = 0.0f;
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::FLYING; }, 2.0f));
    Frames(30);
    ASSERT_TRUE(Script("press BALLOON_SCREEN_ENTER\n"));
    EXPECT_EQ(Balloon().GetState(), cBalloonController::eState::POPPED);
    ASSERT_TRUE(RunUntil([] { return PageSettled(cPage::ePage::BALLOON_SCREEN); }));
    EXPECT_EQ(Main::GameManager->m_State, eState::BALLOON_SCREEN);
    EXPECT_EQ(Stat(cSaveDataStats::eStats::BALLOONS_POPPED), 1.0f);
    ASSERT_TRUE(Script("press BALLOON_SCREEN_ENTER\n") == false); // covered by the page: no second pop

    const int gems = Gems();
    const int boxes = Boxes();
    ASSERT_TRUE(Script("press BALLOON_PURCHASE\n"));
    EXPECT_EQ(Gems(), gems - 3);
    EXPECT_EQ(Boxes(), boxes + 3); // through the arrival queue, onto the board as they land
    ASSERT_TRUE(RunUntil([] { return Main::GameManager->m_State == eState::TITLE_SCREEN; }));
    // Back on the title, the pop ends and the next wait starts.
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::WAITING; }, 3.0f));
    EXPECT_EQ(Stat(cSaveDataStats::eStats::BALLOONS_POPPED), 1.0f);
}

TEST_F(BalloonGame, AFlightThatNeverReportsItsExitIsTakenAwayAfterTheLimit)
{
    Unlock();
    Balloon().m_fBalloonTimer = 0.0f;
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::FLYING; }, 2.0f));
    Balloon().m_Flight->SetEnabled(false); // its passes never end
    const float limit = Balloon().m_FlightData.m_fExitTimeLimit;
    Frames(static_cast<int>((limit - 1.0f) / FRAME));
    EXPECT_EQ(Balloon().GetState(), cBalloonController::eState::FLYING);
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::WAITING; }, 2.0f));
    EXPECT_GE(Balloon().m_fBalloonTimer,
              static_cast<float>(Main::GameManager->m_Configuration.m_iBalloonTimeMin));
    Balloon().m_Flight->SetEnabled(true);
    // And the next balloon comes as usual.
    Balloon().m_fBalloonTimer = 0.0f;
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::FLYING; }, 2.0f));
}
TEST_F(BalloonGame, ThePlayerPopsTheBalloonAndTakesItsBoxes)
{
    Unlock();
    Balloon().m_fBalloonTimer = 0.0f;
    ASSERT_TRUE(RunUntil([] { return Balloon().GetState() == cBalloonController::eState::FLYING; }, 2.0f));
    const int gems = Gems();
    AutoPlayer player(FRAME, [this] { m_Session->Frame(FRAME); });
    player.Play(6.0);
    EXPECT_EQ(player.GetCounts().m_iBalloonsPopped, 1);
    EXPECT_EQ(player.GetCounts().m_iWheelSpins, 0); // no video is ever loaded here
    EXPECT_EQ(Stat(cSaveDataStats::eStats::BALLOON_GEM_PURCHASE), 1.0f);
    EXPECT_EQ(Gems(), gems - 3);
    EXPECT_EQ(Main::GameManager->m_State, eState::TITLE_SCREEN);
}
} // namespace
