/*
 * Drives one rewarded video at a time from request to payout. AttemptToWatchVideo records the
 * type, the success state and the controlling page and asks the advert manager to play. Update
 * waits until that manager is no longer active, then pays, ends the attempt unpaid, or switches to
 * a fallback offer that goes through the same wait. GiveVideoReward passes a paid type on to the
 * code that owns its reward. m_ViewAttempted must be cleared at every ending, because new requests
 * are refused while it is set.
 */
#include "services/adverts/cVideoAdsManager.h"

#include "services/analytics/cAnalyticsManager.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/Log.h"
#include "features/shop/cStoreManager.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/adverts/cNoAdScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace
{
using eAdType = cVideoAdsManager::eAdType;
using ePage = cPage::ePage;

// Pairs the name used in log lines with the library's data. A row belongs to a type by its
// position, not by this name.
struct sAdsRow
{
    const char* m_sName;
    cVideoAdsManager::sAdsData m_Data;
};

// The advert library's names for each type, in type order.
const std::array<sAdsRow, 12>& AdsData()
{
    // The enum value is the index: PURCHASE_UPGRADE is 5 and reads the sixth row, so rows and enum
    // must change together. The table is static because Data hands out references into it.
    static const std::array<sAdsRow, 12> table = {{
        {"NONE", {"", ""}},
        {"DISABLE_ADS", {"AdsPopup", "DisableAds"}},
        {"BONUS_INCOME", {"BonusIncome", "BonusIncome"}},
        {"WELCOME_BACK", {"WelcomeBack", "WelcomeBack"}},
        {"BALLOON_MYSTERY_BOXES", {"BalloonMysteryBoxes", "BalloonMysteryBoxes"}},
        {"PURCHASE_UPGRADE", {"PurchaseUpgrade", "PurchaseUpgrade"}},
        {"FREE_ITEM", {"FreeItem", "FreeItem"}},
        {"SPINNER", {"Spinner", "Spinner"}},
        {"UPGRADE_TIMER", {"UpgradeTimer", "UpgradeTimer"}},
        {"INVALID_LOCATION", {"InvalidLoc", "InvalidLoc"}},
        {"FALLBACK_VIDEO", {"FallbackTest", "FallbackTest"}},
        {"TEST_VIDEO", {"Continue", "Test"}},
    }};
    return table;
}

void CountStat(cSaveDataStats::eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(stat, 1, true);
    }
}

// A missing page manager or page is skipped, so a video attempt runs on without it.
void ShowPage(ePage page)
{
    if (Main::UIManager != nullptr && Main::UIManager->TryGetPage(page) != nullptr)
    {
        Main::UIManager->ShowPage(page);
    }
}

void HidePage(ePage page)
{
    if (Main::UIManager != nullptr && Main::UIManager->TryGetPage(page) != nullptr)
    {
        Main::UIManager->HidePage(page);
    }
}

// The welcome-back doubling: the pending offline earning times the video multiplier, credited once.
void PayWelcomeBack()
{
    cCurrencyManager* currencies = Main::CurrencyManager;
    if (currencies == nullptr || currencies->GetOfflineEarning() == nullptr)
    {
        Log::Info("cVideoAdsManager: no offline earning waits; the welcome-back video pays nothing");
    }
    else
    {
        const float multiplier = cGameManager::ActiveConfiguration().m_fWelcomeBackVideoMultiplier;
        // The result is empty when nothing was credited, and the success screen is then left out.
        const std::optional<cCurrencyTier> credit = currencies->ConsumeOfflineEarning(multiplier, true);
        if (Main::PopupManager != nullptr &&
            Main::PopupManager->IsPopupShown(cPopupManager::ePopup::WELCOME_BACK))
        {
            Main::PopupManager->HidePopup(cPopupManager::ePopup::WELCOME_BACK, true);
        }
        if (credit && Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowCoins(*credit);
        }
    }
    // Counted even when no earning was waiting, since this runs after both branches.
    CountStat(cSaveDataStats::eStats::WELCOME_BACK_VIDEO_WATCHED);
}

void PayBalloon()
{
    CountStat(cSaveDataStats::eStats::BALLOON_VIDEO_WATCHED);
    if (Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->GiveBalloonItems();
    }
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
    }
}

void PayBonusIncome()
{
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        // The added time comes from the configured steps; the amount the advert library reported
        // plays no part.
        const auto& steps = cGameManager::ActiveConfiguration().m_BonusIncomeTimeIncreases;
        record->AddBonusIncomeTime(-1, std::span<const std::int32_t>(steps.data(), steps.size()));
    }
}

void PayDisableAds(std::int32_t nReward)
{
    // The reward is in minutes: 30 becomes 1800 seconds. Widening to 64 bits before multiplying
    // lets 40,000,000 minutes clamp to the 32-bit maximum instead of overflowing, and a negative
    // amount becomes 0.
    const std::int64_t seconds = std::clamp<std::int64_t>(static_cast<std::int64_t>(nReward) * 60, 0,
                                                          std::numeric_limits<std::int32_t>::max());
    AdFrameworkInterface::SetInterstitialBlockTime(static_cast<int>(seconds));
    AdFrameworkInterface::SetBannerBlockTime(static_cast<int>(seconds));
}
} // namespace

const cVideoAdsManager::sAdsData& cVideoAdsManager::Data(eAdType type)
{
    // The cast turns a negative value into a very large index, so the single comparison catches
    // values on both sides of the table. Unknown types get the NONE row.
    const auto index = static_cast<std::size_t>(type);
    return index < AdsData().size() ? AdsData()[index].m_Data : AdsData()[0].m_Data;
}

const char* cVideoAdsManager::TypeName(eAdType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < AdsData().size() ? AdsData()[index].m_sName : "?";
}

void cVideoAdsManager::Awake()
{
    Main::VideoAdsManager = this;
    // The event keeps a pointer to this component, so OnDestroy removes it again.
    AdFrameworkManager::AdvertsHaveAudio.Add(this, &cVideoAdsManager::OnAdvertsHaveAudio);
}

void cVideoAdsManager::OnDestroy()
{
    AdFrameworkManager::AdvertsHaveAudio.RemoveAll(this);
    if (Main::VideoAdsManager == this)
    {
        Main::VideoAdsManager = nullptr;
    }
}

void cVideoAdsManager::OnAdvertsHaveAudio(bool haveAudio)
{
    // Only the start of the advert's sound matters here; a false value leaves the pages alone.
    if (haveAudio)
    {
        HidePage(ePage::VIDEO_LOADING_SCREEN);
    }
}

bool cVideoAdsManager::CanShowVideoAd(eAdType type, bool bSuppressLogs) const
{
    // The messages are off only around the question and are switched on again before returning.
    if (bSuppressLogs)
    {
        AdFrameworkInterface::EnableVideoLogMessages(false);
    }
    const bool canShow = AdFrameworkInterface::CanShowRewardedVideo(GetLocation(type));
    if (bSuppressLogs)
    {
        AdFrameworkInterface::EnableVideoLogMessages(true);
    }
    return canShow;
}

bool cVideoAdsManager::IsBusy() const
{
    // m_ViewAttempted covers the gap between the advert manager going idle and Update reading the
    // outcome, when IsActive alone would already say no.
    return m_ViewAttempted || (Main::AdFrameworkManager != nullptr && Main::AdFrameworkManager->IsActive());
}

void cVideoAdsManager::AttemptToWatchVideo(eAdType type, cGameManager::eState onSuccessState,
                                           cPage::ePage controllingPage)
{
    Log::Info("cVideoAdsManager.AttemptToWatchVideo {} {} {}", static_cast<int>(type),
              cGameManager::StateName(onSuccessState), cPage::PageName(controllingPage));
    AdFrameworkManager* adverts = Main::AdFrameworkManager;
    if (m_ViewAttempted || (adverts != nullptr && adverts->IsActive()))
    {
        Log::Info("cVideoAdsManager: a video is already under way; {} ignored", TypeName(type));
        return;
    }
    // Comes after the busy check, so an ignored request leaves no event and does not overwrite the
    // running attempt's type, state or page.
    ReportVideoEvent("Requested", GetLocation(type));
    m_OnSuccessState = onSuccessState;
    // Set before the video is asked for, because ShowNoVideoPopup takes the location it reports
    // from the current type.
    m_CurrentAdType = type;
    m_ControllingPage = controllingPage;
    m_ViewAttempted = adverts != nullptr && adverts->ShowRewardedVideo(GetLocation(type), GetCurrency(type));
    // The controlling page has not been hidden yet at this point, so a request that cannot start
    // leaves it as it was.
    if (!m_ViewAttempted)
    {
        ShowNoVideoPopup();
        return;
    }
    // A successful request may have started a fallback offer instead of a video; the popup shown
    // and the events reported later depend on which it was.
    m_WasFallback = adverts->IsFallbackActive();
    if (m_WasFallback)
    {
        ShowFallbackPopup();
    }
    else
    {
        ShowPage(ePage::VIDEO_LOADING_SCREEN);
    }
    if (controllingPage != ePage::NOT_SET)
    {
        HidePage(controllingPage);
    }
    m_bPolling = true;
}

void cVideoAdsManager::Update()
{
    AdFrameworkManager* adverts = Main::AdFrameworkManager;
    // A missing advert manager does not hold the attempt open: it counts as finished and is read
    // with a default reward.
    if (!m_bPolling || !m_ViewAttempted || (adverts != nullptr && adverts->IsActive()))
    {
        return;
    }
    // Repeated here because the audio event may not have come, for instance when a video failed
    // before playing.
    HidePage(ePage::VIDEO_LOADING_SCREEN);
    // A fallback's popup closes before its reward shows, so the popup it covered comes back first.
    if (m_WasFallback && Main::PopupManager != nullptr &&
        Main::PopupManager->IsPopupShown(cPopupManager::ePopup::NO_AD_POPUP))
    {
        Main::PopupManager->HidePopup(cPopupManager::ePopup::NO_AD_POPUP, true);
    }
    const std::string& location = GetCurrentLocation();
    const AdFrameworkManager::sRewardData reward =
        adverts != nullptr ? adverts->GetLastReward(GetCurrentCurrency()) : AdFrameworkManager::sRewardData{};
    Log::Info("cVideoAdsManager: {} ended with amount {} error {}", TypeName(m_CurrentAdType),
              reward.m_Amount, reward.m_Error);
    // The amount decides first, then the error. An amount of 1 or more is paid; a negative amount,
    // or 0 with error 0, ends the attempt unpaid; 0 with another error is a failure that may still
    // get a fallback. So amount -1 with error 3 ends unpaid, while amount 0 with error 3 tries the
    // fallback.
    if (reward.m_Amount >= 1)
    {
        // Paid while m_ViewAttempted is still set, so a video requested by the receiving code
        // during the payout is ignored. Finish comes last, after the success state has started.
        GiveVideoReward(m_CurrentAdType, reward.m_Amount);
        // A paid fallback is not reported as a watched video.
        if (!m_WasFallback)
        {
            ReportVideoEvent("Watched", location);
        }
        if (m_OnSuccessState != cGameManager::eState::NONE && Main::GameManager != nullptr)
        {
            Main::GameManager->StartState(m_OnSuccessState, false);
        }
        Finish();
    }
    else if (reward.m_Amount < 0 || reward.m_Error == 0)
    {
        if (!m_WasFallback)
        {
            ReportVideoEvent("NotComplete", location);
        }
        if (m_ControllingPage != ePage::NOT_SET)
        {
            ShowPage(m_ControllingPage);
        }
        Finish();
    }
    else if (adverts != nullptr && adverts->AttemptFallback(location, GetCurrentCurrency()))
    {
        // m_ViewAttempted and m_bPolling stay set, so Update waits for the fallback and reads its
        // outcome as it would a video's.
        m_WasFallback = true;
        ShowFallbackPopup();
    }
    else
    {
        m_WasFallback = false;
        ShowNoVideoPopup();
        m_ViewAttempted = false;
    }
}

void cVideoAdsManager::Finish()
{
    // The type and m_WasFallback are kept, so CurrentAdType and WasFallback go on describing the
    // last attempt until the next one starts.
    m_ViewAttempted = false;
    m_bPolling = false;
    // Nothing is loaded for a video that could be unloaded here: the engine holds no unreferenced
    // assets and has no collector to run.
}

void cVideoAdsManager::ShowFallbackPopup()
{
    if (Main::PopupManager != nullptr)
    {
        Main::PopupManager->TryShowPopup(cPopupManager::ePopup::NO_AD_POPUP, true, true);
    }
    if (Main::NoAdScreen != nullptr)
    {
        // Passing the real type makes cNoAdScreen follow the fallback: it shows the countdown and
        // cancels the offer if the popup is closed early.
        Main::NoAdScreen->SetupPopup(m_CurrentAdType,
                                     std::string(cLocalization::GetTranslation("UI/Video/Fallback/Default")));
    }
}

void cVideoAdsManager::ShowNoVideoPopup()
{
    if (Main::PopupManager != nullptr)
    {
        Main::PopupManager->TryShowPopup(cPopupManager::ePopup::NO_AD_POPUP, true, true);
    }
    if (Main::NoAdScreen != nullptr)
    {
        // NONE keeps cNoAdScreen's Update idle, so it does not close this popup by itself. The
        // event below still names the location of the type that was asked for.
        Main::NoAdScreen->SetupPopup(
            eAdType::NONE, std::string(cLocalization::GetTranslation("UI/Video/UnavailableDescription")));
    }
    ReportVideoEvent("Unavailable", GetCurrentLocation());
    // Stops Update from reading an outcome. The callers see to m_ViewAttempted: it is already
    // false when a request could not start, and Update clears it after a failed video.
    m_bPolling = false;
}

void cVideoAdsManager::GiveVideoReward(eAdType adType, std::int32_t nReward)
{
    Log::Info("cVideoAdsManager.GiveVideoReward {} {}", TypeName(adType), nReward);
    // A receiver that does not exist is skipped without an error, and the reward is not kept for
    // later. Only DISABLE_ADS uses nReward; the other receivers decide their own amounts.
    switch (adType)
    {
    case eAdType::DISABLE_ADS:
        PayDisableAds(nReward);
        break;
    case eAdType::BONUS_INCOME:
        PayBonusIncome();
        break;
    case eAdType::WELCOME_BACK:
        PayWelcomeBack();
        break;
    case eAdType::BALLOON_MYSTERY_BOXES:
        PayBalloon();
        break;
    case eAdType::PURCHASE_UPGRADE:
        if (Main::UpgradeChanceScreen != nullptr)
        {
            Main::UpgradeChanceScreen->GiveReward(true);
        }
        break;
    case eAdType::FREE_ITEM:
        if (Main::StoreManager != nullptr)
        {
            Main::StoreManager->OnRewardedVideoSuccess();
        }
        break;
    case eAdType::SPINNER:
        if (Main::SpinnerScreen != nullptr)
        {
            Main::SpinnerScreen->OnVideoAdWatchedSuccessfully();
        }
        break;
    case eAdType::UPGRADE_TIMER:
        // The unlock popup's video shortens its level; one watched from a shop card shortens the card's.
        if (Main::UpgradeUnlockScreen != nullptr && Main::UIManager != nullptr &&
            Main::UIManager->IsPageActive(cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN))
        {
            Main::UpgradeUnlockScreen->OnVideoAdWatchedSuccessfully();
        }
        else if (Main::StoreScreen != nullptr)
        {
            Main::StoreScreen->OnVideoAdWatchedSuccessfully();
        }
        break;
    // Types without a receiver, such as TEST_VIDEO, pay nothing but are still counted below.
    default:
        break;
    }
    // Counts paid fallbacks too, because Update pays both through this method. A welcome-back or
    // balloon video raises its own statistic as well as this total.
    CountStat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED);
}

void cVideoAdsManager::ReportVideoEvent(const std::string& step, const std::string& location) const
{
    // The design event of the video's step: "Video:<step>:<location>".
    Log::Info("Video:{}:{}", step, location);
    cAnalyticsManager* analytics = cAnalyticsManager::Current();
    if (analytics == nullptr)
    {
        return;
    }
    // The step texts must match those passed by the callers exactly; any other step is logged but
    // sends no analytics event.
    if (step == "Requested")
        analytics->LogVideoRequested(location);
    else if (step == "Watched")
        analytics->LogVideoWatched(location);
    else if (step == "NotComplete")
        analytics->LogVideoNotComplete(location);
    else if (step == "Unavailable")
        analytics->LogVideoUnavailable(location, "", 0);
}
