// The commands of the progression features: the shop and the gem store, bonus income, the spinner,
// the missions, the welcome-back popup and the upgrade popups.

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "features/chef/cChefManager.h"
#include "features/missions/cMissionCard.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cStoreUpgradeCard.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEScreen.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <array>
#include <optional>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eState = cGameManager::eState;
using eTutorial = cFTUEManager::eType;

// Shared by the exits of bonus income and the spinner, which need no condition before returning to
// the title screen.
void ToTitle(cButton&)
{
    BottomBar(eState::TITLE_SCREEN);
}

// Ignored while the banner page is active. Otherwise the screen switch is requested first, and
// only then is a running missions tutorial told that its button was pressed.
void MissionScreenEnter(cButton&)
{
    if (IsPageActive(ePage::BANNER_SCREEN))
    {
        return;
    }
    BottomBar(eState::MISSION_SCREEN);
    if (TutorialActive(eTutorial::MISSIONS))
    {
        ProgressTutorialWithButton();
    }
}

void MissionScreenLeave(cButton&)
{
    // The player is kept on the mission screen while its tutorial runs, so the tutorial cannot
    // lose the screen it is about.
    if (!TutorialActive(eTutorial::MISSIONS))
    {
        BottomBar(eState::TITLE_SCREEN);
    }
}

// A card's collect button reaches the card it sits on.
void MissionCollect(cButton& button)
{
    // The card is found by walking up from the pressed button, so one command serves every mission
    // card. A button with no card above it does nothing.
    if (cMissionCard* card = button.GetGameObject()->GetComponentInParent<cMissionCard>())
    {
        card->OnCollectPressed(true);
    }
}

void MissionCollectAll(cButton&)
{
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->CollectAllCompleted();
    }
}

void MissionRewardPanelCollect(cButton&)
{
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->OnRewardPanelCollectPressed();
    }
}

void MissionTabStandard(cButton&)
{
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->GoToStandardMissions(false);
    }
}

void MissionTabDaily(cButton&)
{
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->GoToDailyMissions(false);
    }
}

// Three things refuse the press: an active banner page, a gem store that is already open, and a
// page transition in progress. The last two keep quick repeated taps from asking for the store
// again.
void GemStoreEnter(cButton&)
{
    if (IsPageActive(ePage::BANNER_SCREEN) || IsPageActive(ePage::GEM_STORE_SCREEN) ||
        (Main::UIManager != nullptr && Main::UIManager->IsTransitioning()))
    {
        return;
    }
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->ShowGemStore();
    }
}

// Leaving goes through the game manager, as entering does, and not through the bottom bar's state
// switch that the other store uses.
void GemStoreLeave(cButton&)
{
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->HideGemStore();
    }
}

void StoreEnter(cButton&)
{
    if (IsPageActive(ePage::BANNER_SCREEN))
    {
        return;
    }
    // The tab is chosen before the state switch, so that the store screen finds it already set
    // when it opens. This entry picks tab 0 and StoreEnterLikes picks tab 1; as the field keeps
    // its last value, each entry has to set it.
    if (Main::StoreScreen != nullptr)
    {
        Main::StoreScreen->m_nTabToOpenOn = 0;
    }
    BottomBar(eState::STORE_SCREEN);
    // During the boosts tutorial the pointing finger is hidden once the store has been requested;
    // the tutorial itself is not advanced here.
    if (TutorialActive(eTutorial::BOOSTS) && Main::FTUEScreen != nullptr)
    {
        Main::FTUEScreen->HideFinger();
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CakeStoreButtonTapped();
    }
}

// The boosts tutorial holds the player in the store in the same way as the missions tutorial does
// on its screen.
void StoreLeave(cButton&)
{
    if (!TutorialActive(eTutorial::BOOSTS))
    {
        BottomBar(eState::TITLE_SCREEN);
    }
}

void StoreEnterLikes(cButton&)
{
    // The tutorial advances only if the button it currently waits for is the upgrade one, so an
    // ordinary press here cannot skip a step of another tutorial.
    if (Main::FTUEManager != nullptr &&
        Main::FTUEManager->m_CurrentFTUEButton == cFTUEManager::eFTUEButton::UPGRADE_CTA_BUTTON)
    {
        ProgressTutorialWithButton();
    }
    if (Main::StoreScreen != nullptr)
    {
        Main::StoreScreen->m_nTabToOpenOn = 1;
    }
    BottomBar(eState::STORE_SCREEN);
}

// Entry needs the title screen at rest: the title state, no transition, no popup shown and no
// tutorial active. A missing popup manager counts as no popup, while a missing game manager
// refuses the entry.
void BonusIncomeEnter(cButton&)
{
    const cGameManager* game = Main::GameManager;
    const bool canEnter =
        game != nullptr && game->m_State == eState::TITLE_SCREEN && !game->IsTransitioning() &&
        (Main::PopupManager == nullptr || !Main::PopupManager->IsAnyPopupShown()) && !AnyTutorialActive();
    if (canEnter)
    {
        BottomBar(eState::BONUS_INCOME);
    }
    else if (Main::AudioManager != nullptr)
    {
        // Only the press sound is cut here; the refusal changes no state.
        Main::AudioManager->StopSound(cAudioManager::eSound::BUTTON_PRESS, false); // the refusal is silent
    }
}

// The checks run from the cheapest to the one with an effect: first the game manager, then whether
// a further step exists, and only then the payment. Testing the next bonus after paying would take
// gems for nothing at the last step.
void BonusIncomePurchase(cButton&)
{
    if (Main::GameManager == nullptr)
    {
        return;
    }
    const cGameplayConfiguration& config = Main::GameManager->m_Configuration;
    if (config.GetNextTimeBonus() < 1.0f)
    {
        return; // bonus income is at its last step
    }
    // A refused payment ends the command, so no time is added and no spending is reported.
    if (!PayGems(config.m_iBonusIncomeGemCost, "Bonus income purchase"))
    {
        return;
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->AddBonusIncomeTime(-1, config.m_BonusIncomeTimeIncreases);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        // The same configured cost that was drawn is reported, as gems leaving the player's
        // balance.
        analytics->CustomResourceEvent(
            cAnalyticsManager::eFlowType::SINK, cAnalyticsManager::eCustomResourceItemType::BOOST,
            "IncomeDouble", config.m_iBonusIncomeGemCost, cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
}

// The coins the welcome-back popup offers; none when nothing is pending.
std::optional<cCurrencyTier> PendingOfflineEarning()
{
    // The amount is copied out of the currency manager, so callers can still show it after
    // ConsumeOfflineEarning has used up the pending one. An empty result covers both a missing
    // manager and no pending earning.
    const cCurrencyTier* earning =
        Main::CurrencyManager != nullptr ? Main::CurrencyManager->GetOfflineEarning() : nullptr;
    return earning != nullptr ? std::optional<cCurrencyTier>(*earning) : std::nullopt;
}

// Pays gems for a multiplied offline earning. The order matters: the earning is copied, the gems
// are drawn, the pending amount is consumed, and the popup closes before the success screen shows
// the coins. If the payment is refused, the popup stays open and the earning stays pending, so the
// player can still take it without gems.
void WelcomeBackSpendPremium(cButton&)
{
    if (Main::GameManager == nullptr)
    {
        return;
    }
    // Gems buy a multiple of a pending earning; with none pending there is nothing to buy, so no
    // gems are taken (the popup only closes).
    const std::optional<cCurrencyTier> earning = PendingOfflineEarning();
    if (!earning)
    {
        ClosePopup(ePopup::WELCOME_BACK);
        return;
    }
    const cGameplayConfiguration& config = Main::GameManager->m_Configuration;
    if (!PayGems(config.m_iWelcomeBackGemsCost, "WelcomeBack"))
    {
        return;
    }
    // No null check is needed on the currency manager, because a non-empty earning can only have
    // come from it.
    Main::CurrencyManager->ConsumeOfflineEarning(config.m_fWelcomeBackGemsMultiplier, false);
    ClosePopup(ePopup::WELCOME_BACK);
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        // Shows the copied amount times the same multiplier that was passed on when consuming it.
        // With a pending 100 and a multiplier of 3, the screen shows 300.
        Main::PurchaseSuccessfulScreen->ShowCoins(*earning * config.m_fWelcomeBackGemsMultiplier);
    }
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::WELCOME_BACK_GEMS_SPENT, 1, true);
    }
}

// Closing the popup still collects the pending coins, at a multiplier of 1 and without a payment.
// With nothing pending it only closes, and the success screen is skipped.
void WelcomeBackExit(cButton&)
{
    const std::optional<cCurrencyTier> earning = PendingOfflineEarning();
    // The copy is tested, not the manager, since a present earning proves that the manager exists;
    // the test after the popup closes relies on the same copy.
    if (earning)
    {
        Main::CurrencyManager->ConsumeOfflineEarning(1.0f, false);
    }
    ClosePopup(ePopup::WELCOME_BACK);
    if (earning && Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->ShowCoins(*earning);
    }
}

// Leaving this popup is not a plain close: the command hands over to the screen's reward step with
// false, and does not call ClosePopup itself.
void UpgradeChancePopupExit(cButton&)
{
    if (Main::UpgradeChanceScreen != nullptr)
    {
        Main::UpgradeChanceScreen->GiveReward(false);
    }
}

void UpgradeChancePopupWatchAd(cButton&)
{
    if (Main::UpgradeChanceScreen != nullptr)
    {
        Main::UpgradeChanceScreen->WatchVideoAdPressed();
    }
}

void UpgradeChancePopupPurchase(cButton&)
{
    if (Main::UpgradeChanceScreen != nullptr)
    {
        Main::UpgradeChanceScreen->OnPurchasePressed();
    }
}

// The exit is ignored while the upgrades tutorial runs, which keeps the popup on screen for it.
void UpgradeUnlockedPopupExit(cButton&)
{
    if (!TutorialActive(eTutorial::UPGRADES))
    {
        ClosePopup(ePopup::UPGRADE_UNLOCKED);
    }
}

// The skip button leads to the screen's Buy; payment and closing are left to that screen.
void UpgradeUnlockedPopupSkip(cButton&)
{
    if (Main::UpgradeUnlockScreen != nullptr)
    {
        Main::UpgradeUnlockScreen->Buy();
    }
}

void UpgradeUnlockedPopupWatchAd(cButton&)
{
    if (Main::UpgradeUnlockScreen != nullptr)
    {
        Main::UpgradeUnlockScreen->WatchVideo();
    }
}

// The buttons of a shop upgrade card reach the card they sit on.
void StoreUpgradeBuy(cButton& button)
{
    // As with the mission cards, the upgrade is identified by the button's place in the object
    // tree, so a card's button must stay somewhere beneath its card.
    if (auto* card = button.GetGameObject()->GetComponentInParent<cStoreUpgradeCard>())
    {
        card->OnButtonPress();
    }
}

void StoreUpgradeWatchAd(cButton& button)
{
    if (auto* card = button.GetGameObject()->GetComponentInParent<cStoreUpgradeCard>())
    {
        card->OnVideoButtonPress();
    }
}

void ChefContinue(cButton&)
{
    if (Main::ChefManager != nullptr)
    {
        Main::ChefManager->OnContinuePressed();
    }
}

// Requests the state without a check of its own; the matching leave button uses ToTitle.
void SpinnerEnter(cButton&)
{
    BottomBar(eState::SPINNER_SCREEN);
}

// The press is passed on without drawing gems here, so the cost of a spin must not be charged in
// this command as well.
void SpinnerBuySpin(cButton&)
{
    if (Main::SpinnerScreen != nullptr)
    {
        Main::SpinnerScreen->OnGemButtonPressed();
    }
}

void FacebookLike(cButton&)
{
    if (Main::GemStoreScreen != nullptr)
    {
        Main::GemStoreScreen->OnFacebookLikePressed();
    }
}

// Binds each button id to its command. Rows made with FeedbackOnly, such as the currency exchange
// ones, carry an id and a name but leave the command at its default. The functions above are
// private to this source, so one that has no row here cannot be reached by a press.
constexpr std::array ROWS = {
    Row(B::MISSION_SCREEN_LEAVE, "MISSION_SCREEN_LEAVE", MissionScreenLeave),
    Row(B::MISSION_SCREEN_ENTER, "MISSION_SCREEN_ENTER", MissionScreenEnter),
    Row(B::GEM_STORE_ENTER, "GEM_STORE_ENTER", GemStoreEnter),
    Row(B::GEM_STORE_LEAVE, "GEM_STORE_LEAVE", GemStoreLeave),
    Row(B::STORE_ENTER, "STORE_ENTER", StoreEnter),
    Row(B::STORE_LEAVE, "STORE_LEAVE", StoreLeave),
    Row(B::BONUS_INCOME_ENTER, "BONUS_INCOME_ENTER", BonusIncomeEnter),
    Row(B::BONUS_INCOME_EXIT, "BONUS_INCOME_EXIT", ToTitle),
    Row(B::WELCOME_BACK_SPEND_PREMIUM, "WELCOME_BACK_SPEND_PREMIUM", WelcomeBackSpendPremium),
    Row(B::WELCOME_BACK_EXIT, "WELCOME_BACK_EXIT", WelcomeBackExit),
    FeedbackOnly(B::CURRENCY_EXCHANGE_ENTER, "CURRENCY_EXCHANGE_ENTER"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_EXIT, "CURRENCY_EXCHANGE_EXIT"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_EXCHANGE, "CURRENCY_EXCHANGE_EXCHANGE"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MIN, "CURRENCY_EXCHANGE_MIN"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MAX, "CURRENCY_EXCHANGE_MAX"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MINUS, "CURRENCY_EXCHANGE_MINUS"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_PLUS, "CURRENCY_EXCHANGE_PLUS"),
    Row(B::UPGRADE_CHANCE_POPUP_EXIT, "UPGRADE_CHANCE_POPUP_EXIT", UpgradeChancePopupExit),
    Row(B::UPGRADE_CHANCE_POPUP_WATCH_AD, "UPGRADE_CHANCE_POPUP_WATCH_AD", UpgradeChancePopupWatchAd),
    Row(B::UPGRADE_CHANCE_POPUP_PURCHASE, "UPGRADE_CHANCE_POPUP_PURCHASE", UpgradeChancePopupPurchase),
    Row(B::SPINNER_ENTER, "SPINNER_ENTER", SpinnerEnter),
    Row(B::SPINNER_LEAVE, "SPINNER_LEAVE", ToTitle),
    Row(B::BONUS_INCOME_PURCHASE, "BONUS_INCOME_PURCHASE", BonusIncomePurchase),
    Row(B::SPINNER_BUY_SPIN, "SPINNER_BUY_SPIN", SpinnerBuySpin),
    Row(B::FACEBOOK_LIKE, "FACEBOOK_LIKE", FacebookLike),
    Row(B::UPGRADE_UNLOCKED_POPUP_EXIT, "UPGRADE_UNLOCKED_POPUP_EXIT", UpgradeUnlockedPopupExit),
    Row(B::STORE_ENTER_LIKES, "STORE_ENTER_LIKES", StoreEnterLikes),
    Row(B::MISSION_COLLECT, "MISSION_COLLECT", MissionCollect),
    Row(B::MISSION_COLLECT_ALL, "MISSION_COLLECT_ALL", MissionCollectAll),
    Row(B::MISSION_REWARD_PANEL_COLLECT, "MISSION_REWARD_PANEL_COLLECT", MissionRewardPanelCollect),
    Row(B::MISSION_TAB_STANDARD, "MISSION_TAB_STANDARD", MissionTabStandard),
    Row(B::MISSION_TAB_DAILY, "MISSION_TAB_DAILY", MissionTabDaily),
    Row(B::UPGRADE_UNLOCKED_POPUP_SKIP, "UPGRADE_UNLOCKED_POPUP_SKIP", UpgradeUnlockedPopupSkip),
    Row(B::UPGRADE_UNLOCKED_POPUP_WATCH_AD, "UPGRADE_UNLOCKED_POPUP_WATCH_AD", UpgradeUnlockedPopupWatchAd),
    Row(B::STORE_UPGRADE_BUY, "STORE_UPGRADE_BUY", StoreUpgradeBuy),
    Row(B::STORE_UPGRADE_WATCH_AD, "STORE_UPGRADE_WATCH_AD", StoreUpgradeWatchAd),
    Row(B::CHEF_CONTINUE, "CHEF_CONTINUE", ChefContinue),
};
} // namespace

// Hands out a view of the static table without copying it, so the caller may keep the span.
Rows Features()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
