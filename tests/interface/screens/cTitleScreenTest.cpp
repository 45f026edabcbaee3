// The main view's HUD on the game's title page: the quick-buy button drawn from the shop card's
// affordability (checked once a second, redrawn only on a change), the tutorial's lock, the unlock
// calls held back while the level-up popup's banner is pending, the unlock routine when the badge
// lands, the welcome-back offer, the bonus-income labels and the XP bar.

#include "ScreenSceneTest.h"

#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/pickups/cPickupDestination.h"
#include "interface/pages/cProgressBar.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cTitleScreen.h"

#include <array>

namespace
{
using ePopup = cPopupManager::ePopup;
using eUnlockType = cUnlockingManager::eUnlockType;
using ePage = cPage::ePage;
constexpr ePage TITLE = ePage::TITLE_SCREEN;

class TitleScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        Clock::Set(1769880600.0);
        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        m_Currencies = services->AddComponent<cCurrencyManager>();
        services->SetActive(true);
        Frames(1);

        MakeScreens({TITLE},
                    {ePage::WELCOME_BACK_POPUP_SCREEN, ePage::UPDATE_SCREEN, ePage::LEVEL_UP_POPUP_SCREEN});
        m_Title = Script<cTitleScreen>(TITLE);
        ASSERT_NE(m_Title, nullptr);
        // The shop card: affordable when the test says so; each question counted.
        m_Title->m_QuickBuyStoreCard = [this]
        {
            ++m_CardAsked;
            return m_bAffordable;
        };
        Main::LevelUpScreen = &m_LevelUp;
    }

    void TearDown() override
    {
        Main::LevelUpScreen = nullptr;
        ScreenSceneTest::TearDown();
    }

    // Shows the title page (its first frame runs the start-up steps) and lets it settle.
    void Show()
    {
        m_UI->ShowPage(TITLE);
        Settle();
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

    bool Shown(std::string_view part) const { return PartActive(TITLE, part); }

    void SetPending(eUnlockType type) { m_LevelUp.m_UnlockBannerStyleOnClose = static_cast<int>(type); }
    int Pending() const { return m_LevelUp.m_UnlockBannerStyleOnClose; }

    cCurrencyManager* m_Currencies = nullptr;
    cTitleScreen* m_Title = nullptr;
    cLevelUpScreen m_LevelUp; // the level-up page's pending banner, without its page
    bool m_bAffordable = false;
    int m_CardAsked = 0;
};

TEST_F(TitleScreenTest, RegistersWithThePageAndFindsItsParts)
{
    EXPECT_EQ(Main::TitleScreen, m_Title);
    EXPECT_NE(m_Title->m_GridHolder, nullptr);
    EXPECT_NE(m_Title->m_MergeSlotsHolder, nullptr);
    EXPECT_NE(m_Title->m_MergeItemsHolder, nullptr);
    for (GameObject* part :
         {m_Title->m_QuickBuyButton, m_Title->m_QuickBuyButtonLocked, m_Title->m_ShopButton,
          m_Title->m_ShopButtonLocked, m_Title->m_MissionButton, m_Title->m_MissionLocked,
          m_Title->m_SpinnerButton, m_Title->m_StoreButtonIconBasket, m_Title->m_StoreButtonIconCupcake})
    {
        EXPECT_NE(part, nullptr);
    }
    EXPECT_NE(m_Title->m_BonusIncomeText, nullptr);
    EXPECT_NE(m_Title->m_BonusIncomeTimerText, nullptr);
    ASSERT_NE(m_Title->m_XPBar, nullptr);
    EXPECT_NE(m_Title->m_XPBar->m_Slider, nullptr);
    EXPECT_NE(m_Title->m_XPBar->m_Text, nullptr);
}

TEST_F(TitleScreenTest, TheMultiplierReadsLikeTheHashFormat)
{
    const std::pair<float, const char*> cases[] = {
        {2.0f, "x2"}, {1.5f, "x1.5"}, {2.25f, "x2.3"}, {10.0f, "x10"}};
    for (const auto& [multiplier, text] : cases)
    {
        EXPECT_EQ(cTitleScreen::MultiplierText(multiplier), text) << multiplier;
    }
    Show();
    EXPECT_EQ(m_Title->m_BonusIncomeText->GetText(), "x2"); // the configuration's default
}

TEST_F(TitleScreenTest, TheFirstFrameDrawsTheQuickBuyButtonFromTheCard)
{
    m_bAffordable = true;
    Show();
    EXPECT_TRUE(m_Title->m_bCanAfford);
    EXPECT_TRUE(Shown("QuickBuyButton"));
    EXPECT_FALSE(Shown("QuickBuyButtonLocked"));
}

TEST_F(TitleScreenTest, WithoutACardTheLockedTwinShows)
{
    m_Title->m_QuickBuyStoreCard = nullptr;
    Show();
    EXPECT_TRUE(m_Title->CanAffordItem()); // the request chooser's answer without a HUD
    EXPECT_FALSE(Shown("QuickBuyButton"));
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));
}

TEST_F(TitleScreenTest, AffordabilityIsAskedOnceASecondAndTheButtonRedrawnOnlyOnAChange)
{
    Show();
    ASSERT_TRUE(Shown("QuickBuyButtonLocked"));
    m_CardAsked = 0;
    Seconds(2.05f);
    EXPECT_EQ(m_CardAsked, 2);

    // The same answer changes nothing: a button put on by something else stays as it is.
    m_Title->m_QuickBuyButton->SetActive(true);
    Seconds(1.0f);
    EXPECT_TRUE(Shown("QuickBuyButton"));
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));
    m_Title->m_QuickBuyButton->SetActive(false);

    // A new answer redraws within a second.
    m_bAffordable = true;
    Seconds(1.0f);
    EXPECT_TRUE(Shown("QuickBuyButton"));
    EXPECT_FALSE(Shown("QuickBuyButtonLocked"));
    EXPECT_TRUE(m_Title->m_bCanAfford);
}

TEST_F(TitleScreenTest, TheTutorialsLockHoldsTheLockedTwinAndItsReleaseRedrawsAtOnce)
{
    m_bAffordable = true;
    Show();
    m_Title->DisableQuickBuyButton(true);
    EXPECT_FALSE(Shown("QuickBuyButton"));
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));
    Seconds(1.5f); // the checks keep it locked
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));

    m_Title->DisableQuickBuyButton(false); // affordable: shown at once
    EXPECT_TRUE(Shown("QuickBuyButton"));
    EXPECT_FALSE(Shown("QuickBuyButtonLocked"));
}

TEST_F(TitleScreenTest, ReleasedWhileUnaffordableItStaysLockedUntilTheCoinsAreEnough)
{
    Show();
    m_Title->DisableQuickBuyButton(true);
    m_Title->DisableQuickBuyButton(false);
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));
    m_bAffordable = true;
    Seconds(1.0f);
    EXPECT_TRUE(Shown("QuickBuyButton"));
}

TEST_F(TitleScreenTest, TheShopBannerLocksQuickBuyThroughTheHud)
{
    MakeScreens({TITLE, ePage::BANNER_SCREEN});
    m_Title = Script<cTitleScreen>(TITLE);
    m_Title->m_QuickBuyStoreCard = [] { return true; };
    Show();
    ASSERT_NE(Main::BannerScreen, nullptr);
    ASSERT_TRUE(Main::BannerScreen->m_DisableQuickBuyButton);
    Main::BannerScreen->m_DisableQuickBuyButton(true);
    EXPECT_TRUE(m_Title->m_bDisableQuickBuy);
    EXPECT_TRUE(Shown("QuickBuyButtonLocked"));
}

struct sSetterCase
{
    eUnlockType m_Type;
    const char* m_Button;
    const char* m_LockedTwin; // none for the wheel
};

const std::array<sSetterCase, 3> SETTERS = {{
    {eUnlockType::SHOP, "ShopButton", "ShopButtonLocked"},
    {eUnlockType::MISSIONS, "MissionButton", "MissionButtonLocked"},
    {eUnlockType::SPINNER, "SpinnerButton", nullptr},
}};

// The unlock call of the row's feature, as cUnlockingManager.Unlock makes it.
void Set(cTitleScreen& title, const sSetterCase& row, bool unlocked, bool instant)
{
    switch (row.m_Type)
    {
    case eUnlockType::SHOP:
        title.SetShopUnlocked(unlocked, instant);
        break;
    case eUnlockType::MISSIONS:
        title.SetMissionsUnlocked(unlocked, instant);
        break;
    default:
        title.SetSpinnerUnlocked(unlocked, instant);
        break;
    }
}

TEST_F(TitleScreenTest, TheUnlockSettersSwitchEachButtonAndItsTwin)
{
    Show();
    for (const sSetterCase& row : SETTERS)
    {
        Set(*m_Title, row, true, true);
        EXPECT_TRUE(Shown(row.m_Button)) << row.m_Button;
        if (row.m_LockedTwin != nullptr)
        {
            EXPECT_FALSE(Shown(row.m_LockedTwin)) << row.m_LockedTwin;
        }
        Set(*m_Title, row, false, true);
        EXPECT_FALSE(Shown(row.m_Button)) << row.m_Button;
        if (row.m_LockedTwin != nullptr)
        {
            EXPECT_TRUE(Shown(row.m_LockedTwin)) << row.m_LockedTwin;
        }
    }
}

TEST_F(TitleScreenTest, APendingBannerOfItsOwnFeatureHoldsAnUnlockButNeverALock)
{
    Show();
    for (const sSetterCase& row : SETTERS)
    {
        Set(*m_Title, row, false, true);
        SetPending(row.m_Type);
        Set(*m_Title, row, true, false);
        EXPECT_FALSE(Shown(row.m_Button)) << row.m_Button << " unlocked before its badge landed";

        // Another feature's banner does not hold this button.
        SetPending(row.m_Type == eUnlockType::SHOP ? eUnlockType::MISSIONS : eUnlockType::SHOP);
        Set(*m_Title, row, true, false);
        EXPECT_TRUE(Shown(row.m_Button)) << row.m_Button;

        // Locking applies at once, pending or not.
        SetPending(row.m_Type);
        Set(*m_Title, row, false, false);
        EXPECT_FALSE(Shown(row.m_Button)) << row.m_Button;
        EXPECT_EQ(Pending(), static_cast<int>(row.m_Type)); // the setters never clear it
    }
}

TEST_F(TitleScreenTest, WithoutALevelUpPageTheUnlockAppliesAtOnce)
{
    Main::LevelUpScreen = nullptr;
    Show();
    m_Title->SetShopUnlocked(true);
    EXPECT_TRUE(Shown("ShopButton"));
}

// The badge landing on a feature target, as the pickup manager reports it.
class TitleScreenBadgeTest : public TitleScreenTest
{
protected:
    void SetUp() override
    {
        TitleScreenTest::SetUp();
        for (std::size_t i = 0; i < m_Targets.size(); ++i)
        {
            m_Targets[i] =
                m_Scene->CreateObject("Target" + std::to_string(i))->AddComponent<cPickupDestination>();
        }
        m_Title->m_ShopButtonDestination = m_Targets[0];
        m_Title->m_BoostButtonDestination = m_Targets[1];
        m_Title->m_MissionButtonDestination = m_Targets[2];
        m_Title->m_SpinnerButtonDestination = m_Targets[3];
        Show();
        for (const sSetterCase& row : SETTERS)
        {
            Set(*m_Title, row, false, true);
        }
    }

    void Land(std::size_t target) { m_Targets[target]->m_OnPickupKilledEvent.Raise(1); }

    std::array<cPickupDestination*, 4> m_Targets{};
};

TEST_F(TitleScreenBadgeTest, TheShopUnlocksTwoTenthsOfASecondAfterItsBadgeLands)
{
    SetPending(eUnlockType::SHOP);
    m_Title->SetShopUnlocked(true); // the level's unlock: held back
    Land(0);
    EXPECT_EQ(Pending(), -1); // taken at once
    Seconds(0.15f);
    EXPECT_FALSE(Shown("ShopButton"));
    EXPECT_TRUE(Shown("ShopButtonLocked"));
    Seconds(0.1f);
    EXPECT_TRUE(Shown("ShopButton"));
    EXPECT_FALSE(Shown("ShopButtonLocked"));
}

TEST_F(TitleScreenBadgeTest, TheMissionsWaitTheSameAndTheWheelShowsAtOnce)
{
    SetPending(eUnlockType::MISSIONS);
    Land(2);
    Seconds(0.15f);
    EXPECT_FALSE(Shown("MissionButton"));
    Seconds(0.1f);
    EXPECT_TRUE(Shown("MissionButton"));
    EXPECT_FALSE(Shown("MissionButtonLocked"));

    SetPending(eUnlockType::SPINNER);
    Land(3);
    EXPECT_TRUE(Shown("SpinnerButton"));
    EXPECT_EQ(Pending(), -1);
}

TEST_F(TitleScreenBadgeTest, ABadgeWithNothingPendingOrAnOtherFeatureChangesNothing)
{
    Land(0);
    Seconds(0.5f);
    for (const sSetterCase& row : SETTERS)
    {
        EXPECT_FALSE(Shown(row.m_Button)) << row.m_Button;
    }
    // The likes upgrades and boosts have nothing on the HUD: their pending type stays.
    for (eUnlockType type : {eUnlockType::BOOSTS, eUnlockType::LIKESYSTEM_UPGRADES})
    {
        SetPending(type);
        Land(1);
        Seconds(0.5f);
        EXPECT_EQ(Pending(), static_cast<int>(type));
        EXPECT_FALSE(Shown("ShopButton"));
    }
}

TEST_F(TitleScreenBadgeTest, TheShopUnlockReleasesTheBannersQuickBuyLockWhenNoTutorialRuns)
{
    m_bAffordable = true;
    m_Title->DisableQuickBuyButton(true); // the shop banner's lock
    SetPending(eUnlockType::SHOP);
    Land(0);
    Seconds(0.3f);
    EXPECT_TRUE(Shown("ShopButton"));
    EXPECT_FALSE(m_Title->m_bDisableQuickBuy);
    EXPECT_TRUE(Shown("QuickBuyButton"));
}

TEST_F(TitleScreenTest, ATargetSharedByTwoFeaturesRunsTheRoutineOnce)
{
    // The shop and the boosts badges both land on the shop button.
    auto* target = m_Scene->CreateObject("ShopTarget")->AddComponent<cPickupDestination>();
    m_Title->m_ShopButtonDestination = target;
    m_Title->m_BoostButtonDestination = target;
    Show();
    EXPECT_EQ(target->m_OnPickupKilledEvent.Count(), 1u);
    m_Title->SetShopUnlocked(false);
    SetPending(eUnlockType::SHOP);
    target->m_OnPickupKilledEvent.Raise(1);
    Seconds(0.3f);
    EXPECT_TRUE(Shown("ShopButton"));
}

TEST_F(TitleScreenTest, AGoneHudIsNotCalledByATargetThatStays)
{
    auto* target = m_Scene->CreateObject("ShopTarget")->AddComponent<cPickupDestination>();
    // A HUD made outside the page, on an object that goes while the target stays.
    GameObject* hudObject = m_Scene->CreateObject("LooseHud", false);
    auto* hud = hudObject->AddComponent<cTitleScreen>();
    hud->m_ShopButtonDestination = target;
    hudObject->SetActive(true);
    Frames(1);
    ASSERT_EQ(Main::TitleScreen, hud);
    EXPECT_EQ(target->m_OnPickupKilledEvent.Count(), 1u);
    GameObject::Destroy(hudObject);
    Frames(1);
    EXPECT_EQ(Main::TitleScreen, nullptr);
    SetPending(eUnlockType::SHOP);
    target->m_OnPickupKilledEvent.Raise(1); // reaches nothing that is gone
    Frames(1);
    EXPECT_EQ(Pending(), static_cast<int>(eUnlockType::SHOP));
}

TEST_F(TitleScreenTest, TheWelcomeBackPopupWaitsForAFreeScreen)
{
    m_Currencies->m_Income.m_EarnPerSecond = [](bool, bool) { return cCurrencyTier(0, 10.0, true); };
    Show();

    // A popup is up: the offer waits.
    ASSERT_TRUE(m_Popups->TryShowPopup(ePopup::LEVEL_UP, false, false));
    m_Currencies->ResumeGame(3600.0f); // an hour away: the earning waits for the popup
    ASSERT_NE(m_Currencies->GetOfflineEarning(), nullptr);
    Frames(3);
    EXPECT_FALSE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));

    // The popup closes; while its page still leaves, the offer waits too.
    m_Popups->HidePopup(ePopup::LEVEL_UP, false);
    Frames(1);
    EXPECT_FALSE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));
    Settle();
    Frames(1);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));
}

TEST_F(TitleScreenTest, TheUpdatePageHoldsTheWelcomeBackOffer)
{
    m_Currencies->m_Income.m_EarnPerSecond = [](bool, bool) { return cCurrencyTier(0, 10.0, true); };
    Show();
    m_UI->ShowPage(ePage::UPDATE_SCREEN);
    Settle();
    m_Currencies->ResumeGame(3600.0f);
    Frames(3);
    EXPECT_FALSE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));
    m_UI->HidePage(ePage::UPDATE_SCREEN);
    Settle();
    Frames(1);
    EXPECT_TRUE(m_Popups->IsPopupShown(ePopup::WELCOME_BACK));
}

TEST_F(TitleScreenTest, NoPendingEarningNoOffer)
{
    Show();
    Frames(5);
    EXPECT_FALSE(m_Popups->IsAnyPopupShown());
}

TEST_F(TitleScreenTest, TheBonusTimerShowsExactlyWhileBonusIncomeRuns)
{
    Show();
    EXPECT_FALSE(Shown("BonusIncomeTimer"));
    const std::int32_t increases[] = {60};
    Main::SaveDataPlayer()->AddBonusIncomeTime(60, increases);
    Frames(1);
    EXPECT_TRUE(Shown("BonusIncomeTimer"));
    Clock::Advance(61.0);
    Frames(1);
    EXPECT_FALSE(Shown("BonusIncomeTimer"));
}

TEST_F(TitleScreenTest, TheShopButtonShowsItsBasketAfterThePageShows)
{
    m_Title->m_StoreButtonIconBasket->SetActive(false);
    m_Title->m_StoreButtonIconCupcake->SetActive(true);
    Show();
    EXPECT_TRUE(Shown("IconBasket"));
    EXPECT_FALSE(Shown("IconCupcake"));
}

TEST_F(TitleScreenTest, TheXPBarStartsAtItsMinimumFill)
{
    Show();
    ASSERT_NE(m_Title->m_XPBar, nullptr);
    EXPECT_NEAR(m_Title->m_XPBar->m_Slider->Value(), m_Title->m_XPBar->m_fMinSliderVal, 1e-5);
    EXPECT_EQ(m_Title->m_XPBar->m_Text->GetText(), "1"); // level 0, as the player counts it
}

TEST_F(TitleScreenTest, TheBalloonWaitsForItsController)
{
    Show();
    m_Title->TriggerBalloonImmediate(); // none yet: only a log line
    int loops = 0;
    m_Title->m_BalloonController = [&loops](int n) { loops = n; };
    m_Title->TriggerBalloonImmediate();
    EXPECT_EQ(loops, 3); // the configuration's m_iBalloonLoops
}
} // namespace
