// The commands of the outside services: the rewarded-video offers and the no-ads popup, the game
// services (sign-in, leaderboards, achievements) and the cross-promotion video.

#include "core/Main.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "services/adverts/cNoAdScreen.h"
#include "services/adverts/cVideoAdsManager.h"
#include "services/analytics/cAnalyticsManager.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/social/GameServices.h"

#include <array>
#include <string>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using eAdType = cVideoAdsManager::eAdType;

// A rewarded video that returns to no particular state.
void Video(eAdType type)
{
    // Without a video manager the press does nothing. The rewarded-video commands below all go
    // through here and differ only in the advert type they pass.
    if (cVideoAdsManager* videos = Main::VideoAdsManager)
    {
        videos->AttemptToWatchVideo(type, cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    }
}

// One button serves both directions: the agent's state at the moment of the press decides between
// signing out and signing in.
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

void NoAdsOk(cButton&)
{
    ClosePopup(cPopupManager::ePopup::NO_AD_POPUP);
}

// Asks the no-ad screen for the reward and, unlike NoAdsOk, does not close the popup itself.
void NoAdsSkip(cButton&)
{
    if (Main::NoAdScreen != nullptr)
    {
        Main::NoAdScreen->AttemptToGiveReward();
    }
}

// Serves two rows of the table, the watch button and the tap on a mystery box, so a change here
// affects both.
void BalloonWatchAd(cButton&)
{
    Video(eAdType::BALLOON_MYSTERY_BOXES);
}

void BonusIncomeWatchVideo(cButton&)
{
    Video(eAdType::BONUS_INCOME);
}

void WelcomeBackWatchVideo(cButton&)
{
    Video(eAdType::WELCOME_BACK);
}

void SpinnerWatchAd(cButton&)
{
    Video(eAdType::SPINNER);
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
        // Analytics is optional: without it the press goes unlogged, but the store page still
        // opens.
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            analytics->LogCrossPromoVideoPressed(video, location);
        }
        OpenUrl(storeUrl);
    };
    // The action captures nothing and is static, so it stays valid even if it is called after this
    // handler has returned.
    cCrossPromoVideoPlayer::Instance->OnButtonPressed(action);
}

// Each row pairs a button value with its name as text, and the two must be kept alike by hand.
// FeedbackOnly rows name no handler in this table. The array's size is deduced, so a new command
// needs only its handler and a row here.
constexpr std::array ROWS = {
    FeedbackOnly(B::FB_INVITE, "FB_INVITE"),
    Row(B::NATIVE_SERVICE_LOGIN, "NATIVE_SERVICE_LOGIN", NativeServiceLogin),
    Row(B::SHOW_LEADERBOARDS, "SHOW_LEADERBOARDS", ShowLeaderboards),
    Row(B::VIEW_ACHIEVEMENTS, "VIEW_ACHIEVEMENTS", ViewAchievements),
    FeedbackOnly(B::ADS_NO_THANKS, "ADS_NO_THANKS"),
    FeedbackOnly(B::ADS_WATCH_AD, "ADS_WATCH_AD"),
    Row(B::NO_ADS_OK, "NO_ADS_OK", NoAdsOk),
    Row(B::NO_ADS_SKIP, "NO_ADS_SKIP", NoAdsSkip),
    Row(B::BALLOON_WATCH_AD, "BALLOON_WATCH_AD", BalloonWatchAd),
    FeedbackOnly(B::STORE_WATCH_VIDEO_AD, "STORE_WATCH_VIDEO_AD"),
    Row(B::BONUS_INCOME_WATCH_VIDEO, "BONUS_INCOME_WATCH_VIDEO", BonusIncomeWatchVideo),
    Row(B::WELCOME_BACK_WATCH_VIDEO, "WELCOME_BACK_WATCH_VIDEO", WelcomeBackWatchVideo),
    Row(B::CROSS_PROMO_VIDEO_TAPPED, "CROSS_PROMO_VIDEO_TAPPED", CrossPromoVideoTapped),
    Row(B::SPINNER_WATCH_AD, "SPINNER_WATCH_AD", SpinnerWatchAd),
    Row(B::BALLOON_MYSTERY_BOXES_BOX_TAP, "BALLOON_MYSTERY_BOXES_BOX_TAP", BalloonWatchAd),
};
} // namespace

// ROWS lives for the whole run, so the result may refer to it without a copy.
Rows Services()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
