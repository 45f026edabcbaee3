// The commands of the developer pages: the debug overlays, the coins cheat, the advert test page and
// the advert-location page.

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "devtools/cDebugAdLocationScreen.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "interface/pages/cUIManager.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/cVideoAdsManager.h"

#include <array>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using ePage = cPage::ePage;
using eAdType = cVideoAdsManager::eAdType;

// A test video that returns to the state the game is in.
void TestVideo(eAdType type)
{
    // Without a video manager the press does nothing.
    if (cVideoAdsManager* videos = Main::VideoAdsManager)
    {
        videos->AttemptToWatchVideo(type, CurrentState(), ePage::NOT_SET);
    }
}

// Passes the current balance as the amount to add: with 500 coins it asks for 500 more, and with
// none it asks for 0, so the cheat needs some coins to start from.
void DebugMoney(cButton&)
{
    if (cCurrencyManager* currencies = Main::CurrencyManager)
    {
        using eCurrencies = cCurrencyManager::eCurrencies;
        currencies->AddCurrency(eCurrencies::COINS, currencies->GetCurrency(eCurrencies::COINS));
    }
}

void TestAdsShowInterstitial(cButton&)
{
    AdFrameworkInterface::ShowInterstitial("TestAd");
}

// This and the two other video tests differ only in the advert type they hand to TestVideo.
void TestAdsShowVideoUnavailable(cButton&)
{
    TestVideo(eAdType::INVALID_LOCATION);
}

void TestAdsShowVideoUnavailableFallback(cButton&)
{
    TestVideo(eAdType::FALLBACK_VIDEO);
}

void TestAdsResetInterstitial(cButton&)
{
    // The name has to match the one TestAdsShowInterstitial passes, or the counter of another
    // interstitial would be reset. The block time is set to 0 as well, since it is held apart from
    // that counter.
    AdFrameworkInterface::ResetInterstitialShownCounter("TestAd", true);
    AdFrameworkInterface::SetInterstitialBlockTime(0);
}

void TestAdsShowVideo(cButton&)
{
    TestVideo(eAdType::TEST_VIDEO);
}

// Hides the banner only when one is open at the top. With none open, or one open at the bottom, it
// asks for the top banner without hiding anything first. The state is read from the UI manager at
// each press and not remembered here, so the choice follows those flags even if something else
// changed them.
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
    // The mirror of the top toggle: only an open banner that is not at the top is hidden. Without
    // a UI manager the state is unknown and the press asks for the banner.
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

// Sets only the block time to 0; unlike the interstitial reset, it clears no counter.
void TestAdsResetBanners(cButton&)
{
    AdFrameworkInterface::SetBannerBlockTime(0);
}

void TestAdsShowNetworks(cButton&)
{
    AdFrameworkInterface::ShowNetworkStatus();
}

// Calls the location screen object itself, while the enter and leave rows below only show and hide
// its page. Does nothing while that object is absent.
void DebugAdLocationsToggle(cButton&)
{
    if (Main::AdLocationsScreen != nullptr)
    {
        Main::AdLocationsScreen->Toggle();
    }
}

// Ties each button to its name and to what a press does: a handler from above, or page actions
// given in the row. The enter and leave rows mirror each other, so whichever page one hides the
// other shows again; change them as a pair. The array's type and length are deduced, so a new row
// needs no count, but every entry must have the same type.
constexpr std::array ROWS = {
    Row(B::DEBUG_MONEY, "DEBUG_MONEY", DebugMoney),
    PageRow(B::TEST_ADS_SCREEN_ENTER, "TEST_ADS_SCREEN_ENTER", Hide(ePage::FRAMERATE_OVERLAY_SCREEN),
            Show(ePage::ADVERTS_TEST_SCREEN)),
    PageRow(B::TEST_ADS_SCREEN_LEAVE, "TEST_ADS_SCREEN_LEAVE", Show(ePage::FRAMERATE_OVERLAY_SCREEN),
            Hide(ePage::ADVERTS_TEST_SCREEN)),
    Row(B::TEST_ADS_SHOW_INTERSTITIAL, "TEST_ADS_SHOW_INTERSTITIAL", TestAdsShowInterstitial),
    Row(B::TEST_ADS_SHOW_VIDEO_UNAVAILABLE, "TEST_ADS_SHOW_VIDEO_UNAVAILABLE", TestAdsShowVideoUnavailable),
    Row(B::TEST_ADS_SHOW_VIDEO_UNAVAILABLE_FALLBACK, "TEST_ADS_SHOW_VIDEO_UNAVAILABLE_FALLBACK",
        TestAdsShowVideoUnavailableFallback),
    Row(B::TEST_ADS_RESET_INTERSTITIAL, "TEST_ADS_RESET_INTERSTITIAL", TestAdsResetInterstitial),
    Row(B::TEST_ADS_SHOW_VIDEO, "TEST_ADS_SHOW_VIDEO", TestAdsShowVideo),
    Row(B::TEST_ADS_TOGGLE_BANNER_TOP, "TEST_ADS_TOGGLE_BANNER_TOP", TestAdsToggleBannerTop),
    Row(B::TEST_ADS_TOGGLE_BANNER_BOTTOM, "TEST_ADS_TOGGLE_BANNER_BOTTOM", TestAdsToggleBannerBottom),
    Row(B::TEST_ADS_SHOW_OFFERWALL, "TEST_ADS_SHOW_OFFERWALL", TestAdsShowOfferwall),
    Row(B::TEST_ADS_RESET_BANNERS, "TEST_ADS_RESET_BANNERS", TestAdsResetBanners),
    PageRow(B::SHOW_DEBUG_INFO, "SHOW_DEBUG_INFO", Toggle(ePage::FRAMERATE_OVERLAY_SCREEN)),
    PageRow(B::SHOW_DEBUG_MENU, "SHOW_DEBUG_MENU", Toggle(ePage::DEBUG_MENU_SCREEN)),
    FeedbackOnly(B::SHOW_DEBUG_VISUALISERS, "SHOW_DEBUG_VISUALISERS"),
    PageRow(B::SHOW_DEBUG_CONSOLE, "SHOW_DEBUG_CONSOLE", Toggle(ePage::DEBUG_CONSOLE_SCREEN)),
    PageRow(B::SHOW_DEBUG_HISTORY, "SHOW_DEBUG_HISTORY", Toggle(ePage::DEBUG_USER_HISTORY_SCREEN)),
    Row(B::TEST_ADS_SHOW_NETWORKS, "TEST_ADS_SHOW_NETWORKS", TestAdsShowNetworks),
    PageRow(B::DEBUG_AD_LOCATIONS_ENTER, "DEBUG_AD_LOCATIONS_ENTER", Hide(ePage::FRAMERATE_OVERLAY_SCREEN),
            Show(ePage::AD_LOCATION_SCREEN)),
    PageRow(B::DEBUG_AD_LOCATIONS_LEAVE, "DEBUG_AD_LOCATIONS_LEAVE", Hide(ePage::AD_LOCATION_SCREEN),
            Show(ePage::FRAMERATE_OVERLAY_SCREEN)),
    Row(B::DEBUG_AD_LOCATIONS_TOGGLE, "DEBUG_AD_LOCATIONS_TOGGLE", DebugAdLocationsToggle),
};
} // namespace

// The handlers and the table are in the unnamed namespace, so other files reach these rows only
// through this function. ROWS lasts for the whole program, so a result that refers to it stays
// valid.
Rows DevTools()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
