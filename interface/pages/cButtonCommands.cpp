#include "interface/pages/cButtonCommands.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "devtools/cDebugAdLocationScreen.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "features/rewards/cRewardManager.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/tutorial/cFTUEScreen.h"
#include "floor/board/cInputManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cScreenShotHelper.h"
#include "interface/presentation/iOSHapticFeedback.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "interface/screens/cSettingsScreen.h"
#include "native/NativeServices.h"
#include "platform/app/ZovApp.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/cNoAdScreen.h"
#include "services/adverts/cVideoAdsManager.h"
#include "services/analytics/cAnalyticsManager.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/social/GameServices.h"

#include <functional>
#include <optional>
#include <string>

namespace
{
using B = cButton::eButton;
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eState = cGameManager::eState;
using eAdType = cVideoAdsManager::eAdType;
using eTutorial = cFTUEManager::eType;
using eSetting = cSaveDataPlayer::ePlayerSettings;

// The web site of the game's maker; the privacy policy lives at PRIVACY_POLICY_PATH on it.
constexpr const char* WEBSITE_SETTING = "app.website";
constexpr const char* DEFAULT_WEBSITE = "https://www.cakeshop-games.example";
constexpr const char* PRIVACY_POLICY_PATH = "/privacy-policy/";

// ---------------------------------------------------------------------------------------------
// The terms the table is written in.

void ShowPage(ePage page)
{
    if (cUIManager* ui = Main::UIManager)
    {
        ui->ShowPage(page);
    }
}

void HidePage(ePage page)
{
    if (cUIManager* ui = Main::UIManager)
    {
        ui->HidePage(page);
    }
}

// Quiet: several of the pages asked about are built by later parts of the game.
bool IsPageActive(ePage page)
{
    const cPage* component = Main::UIManager != nullptr ? Main::UIManager->TryGetPage(page) : nullptr;
    return component != nullptr && component->IsPageActive();
}

void TogglePage(ePage page)
{
    if (IsPageActive(page))
    {
        HidePage(page);
    }
    else
    {
        ShowPage(page);
    }
}

void ClosePopup(ePopup popup)
{
    if (cPopupManager* popups = Main::PopupManager)
    {
        popups->HidePopup(popup, true);
    }
}

void BottomBar(eState state)
{
    if (cGameManager* game = Main::GameManager)
    {
        game->BottomBarButtonPressed(state);
    }
}

eState CurrentState()
{
    return Main::GameManager != nullptr ? Main::GameManager->m_State : eState::NONE;
}

// True when the gems were taken; a short balance opens the gem store (the draw does so itself).
bool PayGems(int amount, const char* reason)
{
    return Main::Gems != nullptr && Main::Gems->Draw(amount, reason, true);
}

void Video(eAdType type, eState onSuccess = eState::NONE)
{
    if (cVideoAdsManager* videos = Main::VideoAdsManager)
    {
        videos->AttemptToWatchVideo(type, onSuccess, ePage::NOT_SET);
    }
}

void TitlePageUnlocked()
{
    if (cPage* title =
            Main::UIManager != nullptr ? Main::UIManager->TryGetPage(ePage::TITLE_SCREEN) : nullptr)
    {
        title->SetButtonsInteractable(true);
    }
}

void ResourceEvent(const char* itemType, const char* itemId, int amount)
{
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(itemType, itemId, amount);
    }
}

void Screenshot(int number)
{
    GameObject* camera = Main::UIManager != nullptr ? Main::UIManager->m_UICamera : nullptr;
    if (cScreenShotHelper* helper = camera != nullptr ? camera->GetComponent<cScreenShotHelper>() : nullptr)
    {
        helper->TakeScreenshot(number);
    }
}

bool AnyTutorialActive()
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive();
}

bool TutorialActive(eTutorial type)
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(type);
}

void ProgressTutorialWithButton()
{
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
    }
}

void RefreshSettings()
{
    if (Main::SettingsScreen != nullptr)
    {
        Main::SettingsScreen->Refresh();
    }
}

void PlayPressSound()
{
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::BUTTON_PRESS);
    }
}

void TriggerButtonHaptic()
{
    if (Main::HapticManager != nullptr)
    {
        Main::HapticManager->TriggerHaptic(cHapticFeedbackManager::eHapticType::BUTTON);
    }
}

// Inverts a player setting; returns its previous value (false without a player record).
bool InvertSetting(eSetting setting)
{
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr)
    {
        return false;
    }
    const bool previous = player->GetPlayerSetting(setting);
    player->SetPlayerSetting(setting, !previous);
    return previous;
}

void OpenUrl(const std::string& url)
{
    try
    {
        NativeServices::Bridge().OpenUrl(url);
    }
    catch (const JavaException& e)
    {
        Log::Error("Couldn't open {}: {}", url, e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// The commands, by id.

void NotSet(cButton& button)
{
    Log::Error("Button not set! {}", button.GetGameObject()->Name());
}

void GameResultShare(cButton&)
{
    Screenshot(1);
}

void ShareCharacterShare(cButton&)
{
    Screenshot(2);
}

void RateMeScreenOk(cButton&)
{
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DoRateMe();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

void RateMeScreenLater(cButton&)
{
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_Later();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

void AllowNotificationsOk(cButton&)
{
    if (Main::UserNotificationManager != nullptr)
    {
        Main::UserNotificationManager->PlayerResponse_AllowNotifications();
    }
    ClosePopup(ePopup::ALLOW_NOTIFICATIONS_SCREEN);
}

void AllowNotificationsLater(cButton&)
{
    if (Main::UserNotificationManager != nullptr)
    {
        Main::UserNotificationManager->PlayerResponse_DenyNotifications();
    }
    ClosePopup(ePopup::ALLOW_NOTIFICATIONS_SCREEN);
}

void ToggleReplayKit(cButton&)
{
    ZovApp* app = Main::ZovApp;
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (app == nullptr || player == nullptr || !app->IsReplayKitAvailable())
    {
        return;
    }
    if (player->GetPlayerSetting(eSetting::PLAYER_HAS_ENABLED_REPLAYKIT) && app->IsReplayKitRecording())
    {
        app->ReplayKitStopRecording();
    }
    InvertSetting(eSetting::PLAYER_HAS_ENABLED_REPLAYKIT);
}

void ToggleMusic(cButton&)
{
    if (Main::SaveDataPlayer() == nullptr)
    {
        return;
    }
    // The setting says "disabled": its previous value is true exactly when music comes back on.
    const bool switchedOn = InvertSetting(eSetting::PLAYER_HAS_DISBLED_AUDIO);
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->ToggleMusicGlobal(switchedOn);
    }
    RefreshSettings();
}

void ToggleSfx(cButton&)
{
    if (Main::SaveDataPlayer() != nullptr)
    {
        const bool switchedOn = InvertSetting(eSetting::PLAYER_HAS_DISBLED_SFX);
        if (Main::AudioManager != nullptr)
        {
            Main::AudioManager->ToggleSoundsGlobal(switchedOn);
        }
        RefreshSettings();
    }
    PlayPressSound(); // heard only when sounds have just come on
}

void SettingsScreenEnter(cButton&)
{
    BottomBar(eState::SETTINGS_SCREEN);
}

void MissionScreenLeave(cButton&)
{
    if (!TutorialActive(eTutorial::MISSIONS))
    {
        BottomBar(eState::TITLE_SCREEN);
    }
}

void CreditsScreenEnter(cButton&)
{
    HidePage(ePage::SETTINGS_SCREEN);
    ShowPage(ePage::CREDITS_SCREEN);
}

void CreditsScreenLeave(cButton&)
{
    HidePage(ePage::CREDITS_SCREEN);
    ShowPage(ePage::SETTINGS_SCREEN);
}

void NativeServiceLogin(cButton&)
{
    GameServicesAgent& agent = GameServices::Agent();
    if (agent.IsLoggedIn())
    {
        agent.DoLogOutButtonAction();
    }
    else
    {
        agent.DoLogInButtonAction();
    }
}

void ShowLeaderboards(cButton&)
{
    GameServices::Agent().ShowLeaderboard("Main");
}

void ViewAchievements(cButton&)
{
    GameServices::Agent().ShowAchievements();
}

void SettingsScreenLeave(cButton&)
{
    BottomBar(eState::PROFILE_SCREEN); // the settings are reached from the profile
}

void ProfileScreenEnter(cButton&)
{
    if (!IsPageActive(ePage::BANNER_SCREEN) && !AnyTutorialActive())
    {
        BottomBar(eState::PROFILE_SCREEN);
    }
}

void NoAdsOk(cButton&)
{
    ClosePopup(ePopup::NO_AD_POPUP);
}

void NoAdsSkip(cButton&)
{
    if (Main::NoAdScreen != nullptr)
    {
        Main::NoAdScreen->AttemptToGiveReward();
    }
}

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

void ToTitle(cButton&)
{
    BottomBar(eState::TITLE_SCREEN);
}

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

void DebugMoney(cButton&)
{
    if (cCurrencyManager* currencies = Main::CurrencyManager)
    {
        using eCurrencies = cCurrencyManager::eCurrencies;
        currencies->AddCurrency(eCurrencies::COINS, currencies->GetCurrency(eCurrencies::COINS));
    }
}

void LanguageSelectEnter(cButton&)
{
    ShowPage(ePage::LANGUAGE_SELECT_SCREEN);
}

void LanguageSelectLeave(cButton&)
{
    HidePage(ePage::LANGUAGE_SELECT_SCREEN);
}

void TestAdsScreenEnter(cButton&)
{
    HidePage(ePage::FRAMERATE_OVERLAY_SCREEN);
    ShowPage(ePage::ADVERTS_TEST_SCREEN);
}

void TestAdsScreenLeave(cButton&)
{
    ShowPage(ePage::FRAMERATE_OVERLAY_SCREEN);
    HidePage(ePage::ADVERTS_TEST_SCREEN);
}

void TestAdsShowInterstitial(cButton&)
{
    AdFrameworkInterface::ShowInterstitial("TestAd");
}

void TestAdsShowVideoUnavailable(cButton&)
{
    Video(eAdType::INVALID_LOCATION, CurrentState());
}

void TestAdsShowVideoUnavailableFallback(cButton&)
{
    Video(eAdType::FALLBACK_VIDEO, CurrentState());
}

void TestAdsResetInterstitial(cButton&)
{
    AdFrameworkInterface::ResetInterstitialShownCounter("TestAd", true);
    AdFrameworkInterface::SetInterstitialBlockTime(0);
}

void TestAdsShowVideo(cButton&)
{
    Video(eAdType::TEST_VIDEO, CurrentState());
}

void TestAdsToggleBannerTop(cButton&)
{
    const cUIManager* ui = Main::UIManager;
    if (ui != nullptr && ui->m_AdBannerOpen && ui->m_AdBannerTop)
    {
        AdFrameworkInterface::HideBanner();
    }
    else
    {
        AdFrameworkInterface::ShowBanner("TopBannerTest");
    }
}

void TestAdsToggleBannerBottom(cButton&)
{
    const cUIManager* ui = Main::UIManager;
    if (ui != nullptr && ui->m_AdBannerOpen && !ui->m_AdBannerTop)
    {
        AdFrameworkInterface::HideBanner();
    }
    else
    {
        AdFrameworkInterface::ShowBanner("BottomBannerTest");
    }
}

void TestAdsShowOfferwall(cButton&)
{
    AdFrameworkInterface::ShowOfferWall("ingame");
}

void TestAdsResetBanners(cButton&)
{
    AdFrameworkInterface::SetBannerBlockTime(0);
}

void ShowDebugInfo(cButton&)
{
    TogglePage(ePage::FRAMERATE_OVERLAY_SCREEN);
}

void ShowDebugMenu(cButton&)
{
    TogglePage(ePage::DEBUG_MENU_SCREEN);
}

void ShowDebugConsole(cButton&)
{
    TogglePage(ePage::DEBUG_CONSOLE_SCREEN);
}

void ShowDebugHistory(cButton&)
{
    TogglePage(ePage::DEBUG_USER_HISTORY_SCREEN);
}

void TestAdsShowNetworks(cButton&)
{
    AdFrameworkInterface::ShowNetworkStatus();
}

void GemStoreLeave(cButton&)
{
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->HideGemStore();
    }
}

void BalloonPurchase(cButton&)
{
    if (Main::GameManager == nullptr)
    {
        return;
    }
    const int cost = Main::GameManager->m_Configuration.m_BalloonMysteryBoxCost;
    if (!PayGems(cost, "Balloon Mystery Boxes"))
    {
        return;
    }
    if (Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->GiveBalloonItems();
    }
    BottomBar(eState::TITLE_SCREEN);
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::BALLOON_GEM_PURCHASE, 1, true);
    }
    ResourceEvent("BALLOON", "BalloonCost", cost);
}

void BalloonWatchAd(cButton&)
{
    Video(eAdType::BALLOON_MYSTERY_BOXES);
}

void SettingsHapticsToggle(cButton&)
{
    if (Main::SaveDataPlayer() == nullptr)
    {
        return;
    }
    const bool disabled = !InvertSetting(eSetting::PLAYER_HAS_HAPTIC_DISABLED);
    iOSHapticFeedback::Instance()->ToggleHaptic(disabled);
    if (!disabled)
    {
        TriggerButtonHaptic(); // the player feels haptics come back
    }
    RefreshSettings();
}

void StoreEnter(cButton&)
{
    if (IsPageActive(ePage::BANNER_SCREEN))
    {
        return;
    }
    if (Main::StoreScreen != nullptr)
    {
        Main::StoreScreen->m_nTabToOpenOn = 0;
    }
    BottomBar(eState::STORE_SCREEN);
    if (TutorialActive(eTutorial::BOOSTS) && Main::FTUEScreen != nullptr)
    {
        Main::FTUEScreen->HideFinger();
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CakeStoreButtonTapped();
    }
}

void StoreLeave(cButton&)
{
    if (!TutorialActive(eTutorial::BOOSTS))
    {
        BottomBar(eState::TITLE_SCREEN);
    }
}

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
        Main::AudioManager->StopSound(cAudioManager::eSound::BUTTON_PRESS, false); // the refusal is silent
    }
}

void RateMeScreenDenied(cButton&)
{
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DontRateMe();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

void AcceptPrivacy(cButton&)
{
    PrivacyHelper::SetConsentGiven(true);
    HidePage(ePage::PRIVACY_SCREEN);
}

void ShowPrivacyPolicy(cButton&)
{
    // The site is an installation setting; only an https address is ever opened.
    std::string site = Settings::Get(WEBSITE_SETTING, DEFAULT_WEBSITE);
    while (!site.empty() && site.back() == '/')
    {
        site.pop_back();
    }
    if (site.rfind("https://", 0) != 0 || site.find_first_of(" \t\r\n") != std::string::npos)
    {
        Log::Error("The web site setting {} is not an https address; the privacy policy is not opened",
                   WEBSITE_SETTING);
        return;
    }
    OpenUrl(site + PRIVACY_POLICY_PATH);
}

void RateMePromptYes(cButton&)
{
    ClosePopup(ePopup::RATE_ME_SCREEN_TITLE);
    ShowPage(ePage::RATE_ME_SCREEN);
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->LikeTheGame(true);
    }
}

void RateMePromptNo(cButton&)
{
    TitlePageUnlocked();
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DidNotLike();
    }
    ClosePopup(ePopup::RATE_ME_SCREEN_TITLE);
}

void SettingsToggleBatterySaver(cButton&)
{
    const char* key = cQualityManager::PREFS_KEY_BATTERY_SAVER;
    if (!Prefs::HasKey(key))
    {
        Prefs::SetInt(key, 0);
    }
    Prefs::SetInt(key, Prefs::GetInt(key, 0) == 0 ? 1 : 0);
    if (Main::QualityManager != nullptr)
    {
        Main::QualityManager->UpdateTargetFrameRate();
    }
    RefreshSettings();
}

void DebugAdLocationsEnter(cButton&)
{
    HidePage(ePage::FRAMERATE_OVERLAY_SCREEN);
    ShowPage(ePage::AD_LOCATION_SCREEN);
}

void DebugAdLocationsLeave(cButton&)
{
    HidePage(ePage::AD_LOCATION_SCREEN);
    ShowPage(ePage::FRAMERATE_OVERLAY_SCREEN);
}

void DebugAdLocationsToggle(cButton&)
{
    if (Main::AdLocationsScreen != nullptr)
    {
        Main::AdLocationsScreen->Toggle();
    }
}

void BonusIncomeWatchVideo(cButton&)
{
    Video(eAdType::BONUS_INCOME);
}

void WelcomeBackWatchVideo(cButton&)
{
    Video(eAdType::WELCOME_BACK);
}

void CrossPromoVideoTapped(cButton&)
{
    if (cCrossPromoVideoPlayer::Instance == nullptr)
    {
        return;
    }
    // Made on the first press and kept for the rest of the run.
    static const cCrossPromoVideoPlayer::PressedAction action =
        [](const std::string& video, const std::string& location, const std::string& storeUrl)
    {
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->LogCrossPromoVideoPressed(video, location);
        }
        OpenUrl(storeUrl);
    };
    cCrossPromoVideoPlayer::Instance->OnButtonPressed(action);
}

// The coins the welcome-back popup offers; none when nothing is pending.
std::optional<cCurrencyTier> PendingOfflineEarning()
{
    const cCurrencyTier* earning =
        Main::CurrencyManager != nullptr ? Main::CurrencyManager->GetOfflineEarning() : nullptr;
    return earning != nullptr ? std::optional<cCurrencyTier>(*earning) : std::nullopt;
}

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
    Main::CurrencyManager->ConsumeOfflineEarning(config.m_fWelcomeBackGemsMultiplier, false);
    ClosePopup(ePopup::WELCOME_BACK);
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->ShowCoins(*earning * config.m_fWelcomeBackGemsMultiplier);
    }
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::WELCOME_BACK_GEMS_SPENT, 1, true);
    }
}

void WelcomeBackExit(cButton&)
{
    const std::optional<cCurrencyTier> earning = PendingOfflineEarning();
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

void NewTierExit(cButton&)
{
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->StartStateAfterAds("TierUpLeave", eState::TITLE_SCREEN);
    }
    ClosePopup(ePopup::NEW_TIER);
}

void NewTierShare(cButton&)
{
    if (Main::NewTierScreen != nullptr && Main::NewTierScreen->m_bReceivedShareReward)
    {
        return;
    }
    Screenshot(static_cast<int>(B::NEW_TIER_SHARE));
    if (Main::RewardManager != nullptr)
    {
        Main::RewardManager->QueueReward(cRewardManager::eRewards::SHARE);
    }
    ClosePopup(ePopup::NEW_TIER);
}

void LevelUpExit(cButton&)
{
    const bool bannerOnClose =
        Main::LevelUpScreen != nullptr && Main::LevelUpScreen->m_UnlockBannerStyleOnClose != -1;
    if (!bannerOnClose && Main::GameManager != nullptr)
    {
        Main::GameManager->StartStateAfterAds("LevelUpLeave", eState::TITLE_SCREEN);
    }
    ClosePopup(ePopup::LEVEL_UP);
}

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

void SpinnerEnter(cButton&)
{
    BottomBar(eState::SPINNER_SCREEN);
}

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
    if (!PayGems(config.m_iBonusIncomeGemCost, "Bonus income purchase"))
    {
        return;
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->AddBonusIncomeTime(-1, config.m_BonusIncomeTimeIncreases);
    }
    ResourceEvent("BOOST", "IncomeDouble", config.m_iBonusIncomeGemCost);
}

void SpinnerBuySpin(cButton&)
{
    if (Main::SpinnerScreen != nullptr)
    {
        Main::SpinnerScreen->OnGemButtonPressed();
    }
}

void SpinnerWatchAd(cButton&)
{
    Video(eAdType::SPINNER);
}

void BannerTapToContinue(cButton&)
{
    if (Main::BannerScreen != nullptr)
    {
        Main::BannerScreen->OnTapToContinue();
    }
}

void FacebookLike(cButton&)
{
    if (Main::GemStoreScreen != nullptr)
    {
        Main::GemStoreScreen->OnFacebookLikePressed();
    }
}

void UpgradeUnlockedPopupExit(cButton&)
{
    if (!TutorialActive(eTutorial::UPGRADES))
    {
        ClosePopup(ePopup::UPGRADE_UNLOCKED);
    }
}

void PurchaseSuccessfulPopupExit(cButton&)
{
    ClosePopup(ePopup::PURCHASE_SUCCESSFUL);
    cEventManager::OnPurchaseSuccessCollected.Raise();
}

void StoreEnterLikes(cButton&)
{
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

void QbDisabled(cButton&)
{
    const bool onTitle = Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen();
    const bool canAfford = Main::StoreScreen != nullptr && Main::StoreScreen->CanAffordSomething();
    if (!AnyTutorialActive() && onTitle && canAfford && Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ActivateTutorial(eTutorial::CANT_AFFORD_QB);
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        if (player->IncreaseQuickBuyButtonPressedWithoutEnoughCoins())
        {
            if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
            {
                analytics->PressedQuickBuyWithInsufficientCoins();
            }
        }
    }
}

void UpdateClose(cButton&)
{
    ClosePopup(ePopup::UPDATE);
}

// ---------------------------------------------------------------------------------------------
// The table.

constexpr cButtonCommands::sEntry Entry(B id, const char* name, cButtonCommands::Command command)
{
    return cButtonCommands::sEntry{id, name, command, true, true, false};
}

constexpr cButtonCommands::sEntry FeedbackOnly(B id, const char* name)
{
    return cButtonCommands::sEntry{id, name, nullptr, true, true, false};
}

constexpr cButtonCommands::sEntry Reserved(int id)
{
    return cButtonCommands::sEntry{static_cast<B>(id), "", nullptr, true, true, true};
}

constexpr std::array<cButtonCommands::sEntry, cButtonCommands::COUNT> TABLE = {
    Entry(B::NOT_SET, "NOT_SET", NotSet),
    Entry(B::GAME_RESULT_SHARE, "GAME_RESULT_SHARE", GameResultShare),
    Entry(B::SHARE_CHARACTER_SHARE, "SHARE_CHARACTER_SHARE", ShareCharacterShare),
    FeedbackOnly(B::FB_INVITE, "FB_INVITE"),
    FeedbackOnly(B::FREE_SLOT_1, "FREE_SLOT_1"),
    FeedbackOnly(B::FREE_SLOT_2, "FREE_SLOT_2"),
    FeedbackOnly(B::FREE_SLOT_3, "FREE_SLOT_3"),
    Entry(B::RATE_ME_SCREEN_OK, "RATE_ME_SCREEN_OK", RateMeScreenOk),
    Entry(B::RATE_ME_SCREEN_LATER, "RATE_ME_SCREEN_LATER", RateMeScreenLater),
    Entry(B::ALLOW_NOTIFICATIONS_OK, "ALLOW_NOTIFICATIONS_OK", AllowNotificationsOk),
    Entry(B::ALLOW_NOTIFICATIONS_LATER, "ALLOW_NOTIFICATIONS_LATER", AllowNotificationsLater),
    Entry(B::TOGGLE_REPLAY_KIT, "TOGGLE_REPLAY_KIT", ToggleReplayKit),
    Entry(B::TOGGLE_MUSIC, "TOGGLE_MUSIC", ToggleMusic),
    cButtonCommands::sEntry{B::TOGGLE_SFX, "TOGGLE_SFX", ToggleSfx, true, false, false},
    Entry(B::SETTINGS_SCREEN_ENTER, "SETTINGS_SCREEN_ENTER", SettingsScreenEnter),
    Entry(B::MISSION_SCREEN_LEAVE, "MISSION_SCREEN_LEAVE", MissionScreenLeave),
    Entry(B::CREDITS_SCREEN_ENTER, "CREDITS_SCREEN_ENTER", CreditsScreenEnter),
    Entry(B::CREDITS_SCREEN_LEAVE, "CREDITS_SCREEN_LEAVE", CreditsScreenLeave),
    Entry(B::NATIVE_SERVICE_LOGIN, "NATIVE_SERVICE_LOGIN", NativeServiceLogin),
    Entry(B::SHOW_LEADERBOARDS, "SHOW_LEADERBOARDS", ShowLeaderboards),
    FeedbackOnly(B::SHARE_CHARACTER_LEAVE, "SHARE_CHARACTER_LEAVE"),
    Entry(B::VIEW_ACHIEVEMENTS, "VIEW_ACHIEVEMENTS", ViewAchievements),
    Entry(B::SETTINGS_SCREEN_LEAVE, "SETTINGS_SCREEN_LEAVE", SettingsScreenLeave),
    Entry(B::PROFILE_SCREEN_ENTER, "PROFILE_SCREEN_ENTER", ProfileScreenEnter),
    FeedbackOnly(B::ADS_NO_THANKS, "ADS_NO_THANKS"),
    FeedbackOnly(B::ADS_WATCH_AD, "ADS_WATCH_AD"),
    Reserved(26),
    Reserved(27),
    Entry(B::NO_ADS_OK, "NO_ADS_OK", NoAdsOk),
    Entry(B::NO_ADS_SKIP, "NO_ADS_SKIP", NoAdsSkip),
    Entry(B::MISSION_SCREEN_ENTER, "MISSION_SCREEN_ENTER", MissionScreenEnter),
    FeedbackOnly(B::BALLOON_SCREEN_ENTER, "BALLOON_SCREEN_ENTER"),
    Entry(B::BALLOON_SCREEN_EXIT, "BALLOON_SCREEN_EXIT", ToTitle),
    Entry(B::GEM_STORE_ENTER, "GEM_STORE_ENTER", GemStoreEnter),
    Entry(B::PROFILE_SCREEN_LEAVE, "PROFILE_SCREEN_LEAVE", ToTitle),
    Entry(B::DEBUG_MONEY, "DEBUG_MONEY", DebugMoney),
    Entry(B::LANGUAGE_SELECT_ENTER, "LANGUAGE_SELECT_ENTER", LanguageSelectEnter),
    Entry(B::LANGUAGE_SELECT_LEAVE, "LANGUAGE_SELECT_LEAVE", LanguageSelectLeave),
    Entry(B::TEST_ADS_SCREEN_ENTER, "TEST_ADS_SCREEN_ENTER", TestAdsScreenEnter),
    Entry(B::TEST_ADS_SCREEN_LEAVE, "TEST_ADS_SCREEN_LEAVE", TestAdsScreenLeave),
    Entry(B::TEST_ADS_SHOW_INTERSTITIAL, "TEST_ADS_SHOW_INTERSTITIAL", TestAdsShowInterstitial),
    Entry(B::TEST_ADS_SHOW_VIDEO_UNAVAILABLE, "TEST_ADS_SHOW_VIDEO_UNAVAILABLE", TestAdsShowVideoUnavailable),
    Entry(B::TEST_ADS_SHOW_VIDEO_UNAVAILABLE_FALLBACK, "TEST_ADS_SHOW_VIDEO_UNAVAILABLE_FALLBACK",
          TestAdsShowVideoUnavailableFallback),
    Entry(B::TEST_ADS_RESET_INTERSTITIAL, "TEST_ADS_RESET_INTERSTITIAL", TestAdsResetInterstitial),
    Entry(B::TEST_ADS_SHOW_VIDEO, "TEST_ADS_SHOW_VIDEO", TestAdsShowVideo),
    Entry(B::TEST_ADS_TOGGLE_BANNER_TOP, "TEST_ADS_TOGGLE_BANNER_TOP", TestAdsToggleBannerTop),
    Entry(B::TEST_ADS_TOGGLE_BANNER_BOTTOM, "TEST_ADS_TOGGLE_BANNER_BOTTOM", TestAdsToggleBannerBottom),
    FeedbackOnly(B::FREE_SLOT_4, "FREE_SLOT_4"),
    Entry(B::TEST_ADS_SHOW_OFFERWALL, "TEST_ADS_SHOW_OFFERWALL", TestAdsShowOfferwall),
    Entry(B::TEST_ADS_RESET_BANNERS, "TEST_ADS_RESET_BANNERS", TestAdsResetBanners),
    Reserved(50),
    FeedbackOnly(B::FREE_SLOT_5, "FREE_SLOT_5"),
    Entry(B::SHOW_DEBUG_INFO, "SHOW_DEBUG_INFO", ShowDebugInfo),
    Entry(B::SHOW_DEBUG_MENU, "SHOW_DEBUG_MENU", ShowDebugMenu),
    FeedbackOnly(B::SHOW_DEBUG_VISUALISERS, "SHOW_DEBUG_VISUALISERS"),
    Entry(B::SHOW_DEBUG_CONSOLE, "SHOW_DEBUG_CONSOLE", ShowDebugConsole),
    Entry(B::SHOW_DEBUG_HISTORY, "SHOW_DEBUG_HISTORY", ShowDebugHistory),
    Entry(B::TEST_ADS_SHOW_NETWORKS, "TEST_ADS_SHOW_NETWORKS", TestAdsShowNetworks),
    Entry(B::GEM_STORE_LEAVE, "GEM_STORE_LEAVE", GemStoreLeave),
    Entry(B::BALLOON_PURCHASE, "BALLOON_PURCHASE", BalloonPurchase),
    Entry(B::BALLOON_WATCH_AD, "BALLOON_WATCH_AD", BalloonWatchAd),
    cButtonCommands::sEntry{B::SETTINGS_HAPTICS_TOGGLE, "SETTINGS_HAPTICS_TOGGLE", SettingsHapticsToggle,
                            false, true, false},
    Entry(B::STORE_ENTER, "STORE_ENTER", StoreEnter),
    Entry(B::STORE_LEAVE, "STORE_LEAVE", StoreLeave),
    Entry(B::BONUS_INCOME_ENTER, "BONUS_INCOME_ENTER", BonusIncomeEnter),
    Entry(B::BONUS_INCOME_EXIT, "BONUS_INCOME_EXIT", ToTitle),
    Entry(B::RATE_ME_SCREEN_DENIED, "RATE_ME_SCREEN_DENIED", RateMeScreenDenied),
    Reserved(67),
    Entry(B::ACCEPT_PRIVACY, "ACCEPT_PRIVACY", AcceptPrivacy),
    Entry(B::SHOW_PRIVACY_POLICY, "SHOW_PRIVACY_POLICY", ShowPrivacyPolicy),
    Entry(B::RATE_ME_PROMPT_YES, "RATE_ME_PROMPT_YES", RateMePromptYes),
    Entry(B::RATE_ME_PROMPT_NO, "RATE_ME_PROMPT_NO", RateMePromptNo),
    Entry(B::SETTINGS_TOGGLE_BATTERY_SAVER, "SETTINGS_TOGGLE_BATTERY_SAVER", SettingsToggleBatterySaver),
    Entry(B::DEBUG_AD_LOCATIONS_ENTER, "DEBUG_AD_LOCATIONS_ENTER", DebugAdLocationsEnter),
    Entry(B::DEBUG_AD_LOCATIONS_LEAVE, "DEBUG_AD_LOCATIONS_LEAVE", DebugAdLocationsLeave),
    Entry(B::DEBUG_AD_LOCATIONS_TOGGLE, "DEBUG_AD_LOCATIONS_TOGGLE", DebugAdLocationsToggle),
    FeedbackOnly(B::STORE_WATCH_VIDEO_AD, "STORE_WATCH_VIDEO_AD"),
    Entry(B::BONUS_INCOME_WATCH_VIDEO, "BONUS_INCOME_WATCH_VIDEO", BonusIncomeWatchVideo),
    Entry(B::WELCOME_BACK_WATCH_VIDEO, "WELCOME_BACK_WATCH_VIDEO", WelcomeBackWatchVideo),
    Entry(B::CROSS_PROMO_VIDEO_TAPPED, "CROSS_PROMO_VIDEO_TAPPED", CrossPromoVideoTapped),
    Entry(B::WELCOME_BACK_SPEND_PREMIUM, "WELCOME_BACK_SPEND_PREMIUM", WelcomeBackSpendPremium),
    Entry(B::WELCOME_BACK_EXIT, "WELCOME_BACK_EXIT", WelcomeBackExit),
    Entry(B::NEW_TIER_EXIT, "NEW_TIER_EXIT", NewTierExit),
    Entry(B::NEW_TIER_SHARE, "NEW_TIER_SHARE", NewTierShare),
    Entry(B::LEVEL_UP_EXIT, "LEVEL_UP_EXIT", LevelUpExit),
    FeedbackOnly(B::CURRENCY_EXCHANGE_ENTER, "CURRENCY_EXCHANGE_ENTER"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_EXIT, "CURRENCY_EXCHANGE_EXIT"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_EXCHANGE, "CURRENCY_EXCHANGE_EXCHANGE"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MIN, "CURRENCY_EXCHANGE_MIN"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MAX, "CURRENCY_EXCHANGE_MAX"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_MINUS, "CURRENCY_EXCHANGE_MINUS"),
    FeedbackOnly(B::CURRENCY_EXCHANGE_PLUS, "CURRENCY_EXCHANGE_PLUS"),
    Entry(B::UPGRADE_CHANCE_POPUP_EXIT, "UPGRADE_CHANCE_POPUP_EXIT", UpgradeChancePopupExit),
    Entry(B::UPGRADE_CHANCE_POPUP_WATCH_AD, "UPGRADE_CHANCE_POPUP_WATCH_AD", UpgradeChancePopupWatchAd),
    Entry(B::UPGRADE_CHANCE_POPUP_PURCHASE, "UPGRADE_CHANCE_POPUP_PURCHASE", UpgradeChancePopupPurchase),
    Reserved(95),
    Entry(B::SPINNER_ENTER, "SPINNER_ENTER", SpinnerEnter),
    Entry(B::SPINNER_LEAVE, "SPINNER_LEAVE", ToTitle),
    Entry(B::BONUS_INCOME_PURCHASE, "BONUS_INCOME_PURCHASE", BonusIncomePurchase),
    Entry(B::SPINNER_BUY_SPIN, "SPINNER_BUY_SPIN", SpinnerBuySpin),
    Entry(B::SPINNER_WATCH_AD, "SPINNER_WATCH_AD", SpinnerWatchAd),
    Entry(B::BANNER_TAP_TO_CONTINUE, "BANNER_TAP_TO_CONTINUE", BannerTapToContinue),
    Entry(B::FACEBOOK_LIKE, "FACEBOOK_LIKE", FacebookLike),
    Entry(B::UPGRADE_UNLOCKED_POPUP_EXIT, "UPGRADE_UNLOCKED_POPUP_EXIT", UpgradeUnlockedPopupExit),
    Entry(B::PURCHASE_SUCCESSFUL_POPUP_EXIT, "PURCHASE_SUCCESSFUL_POPUP_EXIT", PurchaseSuccessfulPopupExit),
    Reserved(105),
    Entry(B::BALLOON_MYSTERY_BOXES_BOX_TAP, "BALLOON_MYSTERY_BOXES_BOX_TAP", BalloonWatchAd),
    Entry(B::STORE_ENTER_LIKES, "STORE_ENTER_LIKES", StoreEnterLikes),
    Entry(B::QB_DISABLED, "QB_DISABLED", QbDisabled),
    Entry(B::UPDATE_CLOSE, "UPDATE_CLOSE", UpdateClose),
    Reserved(110),
};

// Every entry sits at the index of its own id.
constexpr bool TableIsInIdOrder()
{
    for (std::size_t i = 0; i < TABLE.size(); ++i)
    {
        if (static_cast<std::size_t>(TABLE[i].m_Button) != i)
        {
            return false;
        }
    }
    return true;
}
static_assert(TableIsInIdOrder(), "the command table must list every id once, in id order");
} // namespace

const std::array<cButtonCommands::sEntry, cButtonCommands::COUNT>& cButtonCommands::Table()
{
    return TABLE;
}

const cButtonCommands::sEntry* cButtonCommands::Find(cButton::eButton button)
{
    const auto index = static_cast<std::int32_t>(button);
    if (index < 0 || index >= static_cast<std::int32_t>(COUNT))
    {
        return nullptr;
    }
    return &TABLE[static_cast<std::size_t>(index)];
}

void cButtonCommands::Run(cButton& button)
{
    // 1. A press while the game changes state is dropped without feedback.
    if (Main::GameManager != nullptr && Main::GameManager->IsTransitioning())
    {
        return;
    }
    const sEntry* entry = Find(button.m_Button);
    // 2. and 3. The feedback (an id outside the table still gets it, and runs nothing).
    if (entry == nullptr || entry->m_bHapticTick)
    {
        TriggerButtonHaptic();
    }
    if (entry == nullptr || entry->m_bPressSound)
    {
        PlayPressSound();
    }
    // 4. The touch that may be on its way to the board is forgotten.
    if (Main::InputManager != nullptr)
    {
        Main::InputManager->ResetInput();
    }
    // 5. The player did something: the tutorial's idle hint waits again.
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ResetIdleTimer();
    }
    // 6. The command.
    if (entry != nullptr && entry->m_Command != nullptr)
    {
        entry->m_Command(button);
    }
}
