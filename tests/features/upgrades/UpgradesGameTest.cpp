// The decor upgrades on the real game (a fresh save, the tutorial switched off): a level bought
// through an upgrade card's real buy button, its timed unlock, the reward popup whose close makes it
// owned, the decor and the earnings effect that follow, and the saved state across restarts.
//
// The cards sit in a list made here on the title page, as the shop page's upgrades tab holds them.

#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"
#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "features/shop/cStoreUpgradeCard.h"
#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUILayout.h"
#include "interface/pages/cUIManager.h"
#include "tests/support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace
{
using eState = cUpgradeManager::eState;
using eCategory = cUpgradeManager::eUpgradeCategory;
using eButton = cButton::eButton;
using ePopup = cPopupManager::ePopup;
constexpr auto LIKES = cCurrencyManager::eCurrencies::LIKES;

class UpgradesGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        ASSERT_TRUE(StartSession());
        ASSERT_NE(Main::UpgradeManager, nullptr);
        ASSERT_FALSE(Main::UpgradeManager->m_UpgradeData.m_LevelDatas.empty());
    }

    // Starts again on the same folder; the setUp hook runs as soon as the game manager exists, before
    // the game reaches the shop floor.
    void Restart(const std::function<void()>& setUp = {})
    {
        StopSession();
        m_Session = std::make_unique<GameSession>(m_Options);
        ASSERT_TRUE(m_Session->Start());
        ASSERT_TRUE(RunUntil([] { return Main::GameManager != nullptr; }));
        if (setUp)
        {
            setUp();
        }
        ASSERT_TRUE(
            RunUntil([] { return Main::GameManager->m_State == cGameManager::eState::TITLE_SCREEN; }));
    }

    // The upgrade cards in a list on the title page, as the shop's upgrades tab holds them.
    std::vector<cStoreUpgradeCard*> ShowCards()
    {
        cPage* title = Main::UIManager->TryGetPage(cPage::ePage::TITLE_SCREEN);
        EXPECT_NE(title, nullptr);
        std::vector<std::string> problems;
        const nlohmann::json list = {{"name", "UpgradeList"},
                                     {"type", "rect"},
                                     {"anchor", {0.5, 1}},
                                     {"pos", {0, -300}},
                                     {"size", {1000, 400}}};
        GameObject* container = cUILayout::BuildElement(*title->GetGameObject(), list, "test", problems);
        EXPECT_TRUE(problems.empty());
        std::vector<cStoreUpgradeCard*> cards = cStoreUpgradeCard::FillUpgradeCards(*container);
        Frames(2);
        return cards;
    }

    // Presses the visible button of that id through the real input path; false when none shows.
    bool Press(eButton button)
    {
        const std::optional<Vec2> point = ScreenPoints::VisibleButton(button);
        if (!point)
        {
            return false;
        }
        Touches::Tap([this] { Frame(); }, *point);
        return true;
    }

    // Waits until the page is up and has stopped moving (a moving page locks its buttons).
    bool WaitForPage(cPage::ePage page)
    {
        return RunUntil(
            [page]
            {
                cPage* shown = Main::UIManager->TryGetPage(page);
                return shown != nullptr && shown->IsPageActive() && !shown->IsInTransition();
            });
    }

    static cUpgradeLevelData& First() { return Main::UpgradeManager->m_UpgradeData.m_LevelDatas.front(); }
    static const cUpgrade& FirstUpgrade() { return *Main::UpgradeManager->GetUpgrade(First().m_Type); }
    static float Earnings() { return Main::UpgradeManager->GetCategoryEffect(eCategory::EARNINGS); }
    static bool PopupShown(ePopup popup) { return Main::PopupManager->IsPopupShown(popup); }
};

TEST_F(UpgradesGameTest, TheFirstCardBuysItsLevelAndTheRewardPopupsCloseMakesItOwned)
{
    cUpgradeLevelData& level = First();
    ASSERT_EQ(level.GetState(), eState::LOCKED);
    ASSERT_EQ(level.m_Category, eCategory::EARNINGS);
    EXPECT_EQ(FirstUpgrade().ShownObject(), nullptr);
    std::vector<cStoreUpgradeCard*> cards = ShowCards();
    ASSERT_EQ(cards.size(), Main::UpgradeManager->m_UpgradeData.m_LevelDatas.size());

    // Without the likes the button does not answer.
    ASSERT_TRUE(Press(eButton::STORE_UPGRADE_BUY));
    Frames(2);
    EXPECT_EQ(level.GetState(), eState::LOCKED);

    Main::CurrencyManager->AddCurrency(LIKES, level.m_Price + cCurrencyTier(0, 3.0, true));
    Frames(2);
    ASSERT_TRUE(Press(eButton::STORE_UPGRADE_BUY));
    EXPECT_NEAR(Main::CurrencyManager->GetCurrency(LIKES).m_Currency, 3.0, 1e-6);
    // The upgrade timers are skipped by default: the reward popup comes on the next finish test.
    ASSERT_TRUE(RunUntil([] { return PopupShown(ePopup::PURCHASE_SUCCESSFUL); }));
    EXPECT_EQ(level.GetState(), eState::UNLOCKING);
    EXPECT_FLOAT_EQ(Earnings(), 0.0f);

    ASSERT_TRUE(WaitForPage(cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN));
    ASSERT_TRUE(Press(eButton::PURCHASE_SUCCESSFUL_POPUP_EXIT));
    ASSERT_TRUE(RunUntil([&] { return level.GetState() == eState::UNLOCKED; }));
    EXPECT_FLOAT_EQ(Earnings(), level.m_Effect);
    EXPECT_EQ(FirstUpgrade().GetLevel(), 1);
    ASSERT_NE(FirstUpgrade().ShownObject(), nullptr);
    const std::string shown = FirstUpgrade().ShownObject()->Name();
    // The swap ends by itself although the decor has no animated props.
    EXPECT_TRUE(RunUntil([] { return !Main::UpgradeManager->IsBusy(); }, 10.0f));

    Restart();
    EXPECT_EQ(First().GetState(), eState::UNLOCKED);
    EXPECT_FLOAT_EQ(Earnings(), First().m_Effect);
    ASSERT_NE(FirstUpgrade().ShownObject(), nullptr);
    EXPECT_EQ(FirstUpgrade().ShownObject()->Name(), shown);
}

TEST_F(UpgradesGameTest, ATimedUnlockGoesOnAcrossARestartWithTheTimeTheGameWasClosed)
{
    const auto noSkip = [] { Main::GameManager->m_Configuration.m_bSkipUpgradeTimers = false; };
    noSkip();
    cUpgradeLevelData& level = First();
    ASSERT_GE(level.m_UnlockTime, 60);
    std::vector<cStoreUpgradeCard*> cards = ShowCards();
    Main::CurrencyManager->AddCurrency(LIKES, level.m_Price);
    Frames(2);
    ASSERT_TRUE(Press(eButton::STORE_UPGRADE_BUY));
    // The unlock popup shows the countdown; the level is on its way.
    ASSERT_TRUE(RunUntil([] { return PopupShown(ePopup::UPGRADE_UNLOCKED); }));
    EXPECT_EQ(level.GetState(), eState::UNLOCKING);
    EXPECT_NEAR(level.GetTimeRemaining(), level.m_UnlockTime, 1.0);
    // A second press finds no buy button on the card.
    EXPECT_FALSE(cards.front()->GetIsPurchasable());

    Clock::Advance(20.0);
    Restart(noSkip);
    cUpgradeLevelData& again = First();
    EXPECT_EQ(again.GetState(), eState::UNLOCKING);
    EXPECT_NEAR(again.GetTimeRemaining(), again.m_UnlockTime - 20.0, 1.0);
    Frames(30);
    EXPECT_EQ(again.GetState(), eState::UNLOCKING);

    // The rest of the time passes while the game is closed: the level finishes on the first frames.
    const int rest = again.m_UnlockTime;
    Clock::Advance(static_cast<double>(rest));
    Restart(noSkip);
    ASSERT_TRUE(RunUntil([] { return PopupShown(ePopup::PURCHASE_SUCCESSFUL); }));
    Main::PopupManager->HidePopup(ePopup::PURCHASE_SUCCESSFUL);
    ASSERT_TRUE(RunUntil([] { return First().GetState() == eState::UNLOCKED; }));
    EXPECT_FLOAT_EQ(Earnings(), First().m_Effect);
}

// After a long stretch with nothing unlocking, a level the record puts into unlocking (as a load
// or a purchase would) is tested again and finishes when its time is up.
TEST_F(UpgradesGameTest, AnUnlockStartedAfterAQuietStretchStillFinishes)
{
    Main::GameManager->m_Configuration.m_bSkipUpgradeTimers = false;
    Frames(120);
    cUpgradeLevelData& level = First();
    ASSERT_EQ(level.GetState(), eState::LOCKED);
    level.SetState(eState::UNLOCKING);
    Frames(30);
    EXPECT_EQ(level.GetState(), eState::UNLOCKING);
    EXPECT_FALSE(PopupShown(ePopup::PURCHASE_SUCCESSFUL));
    Clock::Advance(static_cast<double>(level.m_UnlockTime) + 1.0);
    ASSERT_TRUE(RunUntil([] { return PopupShown(ePopup::PURCHASE_SUCCESSFUL); }));
}

TEST_F(UpgradesGameTest, AnUnlockPopupThatCannotShowYetStillTakesItsLevelOffSale)
{
    Main::GameManager->m_Configuration.m_bSkipUpgradeTimers = false;
    std::vector<cStoreUpgradeCard*> cards = ShowCards();
    cUpgradeLevelData& first = First();
    cUpgradeLevelData& second = *Main::UpgradeManager->m_UpgradeData.GetLevelData(1);
    Main::CurrencyManager->AddCurrency(LIKES, first.m_Price + second.m_Price * 2.0f);
    cards[0]->OnButtonPress();
    ASSERT_TRUE(WaitForPage(cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN));
    // The next level is bought while the unlock popup's page is still leaving: its popup cannot
    // show, and the level is no longer on sale all the same.
    Main::PopupManager->HidePopup(ePopup::UPGRADE_UNLOCKED);
    cards[1]->OnButtonPress();
    EXPECT_EQ(second.GetState(), eState::UNLOCKING);
    EXPECT_FALSE(cards[1]->GetIsPurchasable());
    cards[1]->OnButtonPress();
    EXPECT_NEAR(Main::CurrencyManager->GetCurrency(LIKES).m_Currency, second.m_Price.m_Currency, 1e-6);
}

TEST_F(UpgradesGameTest, TheGemSkipFinishesTheUnlockAtOnce)
{
    Main::GameManager->m_Configuration.m_bSkipUpgradeTimers = false;
    cUpgradeLevelData& level = First();
    ShowCards();
    Main::CurrencyManager->AddCurrency(LIKES, level.m_Price);
    Frames(2);
    ASSERT_TRUE(Press(eButton::STORE_UPGRADE_BUY));
    ASSERT_TRUE(WaitForPage(cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN));
    ASSERT_GT(level.GetTimeRemaining(), 1.0);
    ASSERT_NE(Main::Gems, nullptr);
    Main::Gems->EnsureHaveMinBalance(level.m_SkipCost + 10);
    const int gems = Main::Gems->BalanceToReport();
    ASSERT_TRUE(Press(eButton::UPGRADE_UNLOCKED_POPUP_SKIP));
    EXPECT_LE(level.GetTimeRemaining(), 0.0);
    EXPECT_EQ(Main::Gems->BalanceToReport(), gems - level.m_SkipCost);
    // The reward popup takes the unlock popup's place.
    ASSERT_TRUE(RunUntil([] { return PopupShown(ePopup::PURCHASE_SUCCESSFUL); }));
}
} // namespace
