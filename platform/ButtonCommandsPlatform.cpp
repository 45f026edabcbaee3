// The commands of the device prompts: the rating prompt and page, the notifications prompt, the
// privacy page and its policy, and screen recording.

#include "core/Main.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "platform/app/ZovApp.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "services/analytics/cAnalyticsManager.h"

#include <array>
#include <string>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eSetting = cSaveDataPlayer::ePlayerSettings;

// The web site of the game's maker; the privacy policy lives at PRIVACY_POLICY_PATH on it.
constexpr const char* WEBSITE_SETTING = "app.website";
constexpr const char* DEFAULT_WEBSITE = "https://www.cakeshop-games.example";
// Begins with a slash, so the site must not end in one; ShowPrivacyPolicy strips it.
constexpr const char* PRIVACY_POLICY_PATH = "/privacy-policy/";

// Reports the rating to analytics, passes the choice to the manager, then calls TitlePageUnlocked
// and closes the page. Both services may be absent, and the page still closes, so the player is
// never stuck on it.
void RateMeScreenOk(cButton&)
{
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->RateTheGame(true);
    }
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DoRateMe();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

// Putting it off sends nothing to analytics, unlike the other two buttons of this page; only the
// manager hears of it.
void RateMeScreenLater(cButton&)
{
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_Later();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

void RateMeScreenDenied(cButton&)
{
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->RateTheGame(false);
    }
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DontRateMe();
    }
    TitlePageUnlocked();
    HidePage(ePage::RATE_ME_SCREEN);
}

// The prompt leads on to the rating page, so TitlePageUnlocked is not called here; the three
// buttons of that page do it. The manager is not told anything yet either, as the player has not
// decided about rating.
void RateMePromptYes(cButton&)
{
    ClosePopup(ePopup::RATE_ME_SCREEN_TITLE);
    ShowPage(ePage::RATE_ME_SCREEN);
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->LikeTheGame(true);
    }
}

// Ends the rating flow at the prompt: the rating page is not shown, so this handler itself calls
// TitlePageUnlocked and gives the manager its response.
void RateMePromptNo(cButton&)
{
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->LikeTheGame(false);
    }
    TitlePageUnlocked();
    if (Main::RateMeManager != nullptr)
    {
        Main::RateMeManager->PlayerResponse_DidNotLike();
    }
    ClosePopup(ePopup::RATE_ME_SCREEN_TITLE);
}

void AllowNotificationsOk(cButton&)
{
    if (Main::UserNotificationManager != nullptr)
    {
        Main::UserNotificationManager->PlayerResponse_AllowNotifications();
    }
    ClosePopup(ePopup::ALLOW_NOTIFICATIONS_SCREEN);
}

// The manager has no separate reply for "later" here: putting the question off is passed on as a
// denial.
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
    // Has to come before the setting is inverted, since it tests the old value: recording stops
    // only when the player is switching the feature off while it runs. Switching it on changes the
    // setting alone and starts no recording here.
    if (player->GetPlayerSetting(eSetting::PLAYER_HAS_ENABLED_REPLAYKIT) && app->IsReplayKitRecording())
    {
        app->ReplayKitStopRecording();
    }
    InvertSetting(eSetting::PLAYER_HAS_ENABLED_REPLAYKIT);
}

// Records the consent before the page goes away. DeclinePrivacy differs only in the value it
// stores, so either choice closes the page.
void AcceptPrivacy(cButton&)
{
    PrivacyHelper::SetConsentGiven(true);
    HidePage(ePage::PRIVACY_SCREEN);
}

// The page offers a refusal beside the agreement: consent that cannot be refused is no consent.
void DeclinePrivacy(cButton&)
{
    PrivacyHelper::SetConsentGiven(false);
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
    // The prefix test looks at position 0 only and is case-sensitive, so plain http is refused. A
    // space, tab or line break anywhere in the setting refuses it as well.
    if (site.rfind("https://", 0) != 0 || site.find_first_of(" \t\r\n") != std::string::npos)
    {
        Log::Error("The web site setting {} is not an https address; the privacy policy is not opened",
                   WEBSITE_SETTING);
        return;
    }
    OpenUrl(site + PRIVACY_POLICY_PATH);
}

// Ties each button value to its name as text and to its handler. A new command needs a handler
// defined above and a row here; the array's size follows from the rows.
constexpr std::array ROWS = {
    Row(B::RATE_ME_SCREEN_OK, "RATE_ME_SCREEN_OK", RateMeScreenOk),
    Row(B::RATE_ME_SCREEN_LATER, "RATE_ME_SCREEN_LATER", RateMeScreenLater),
    Row(B::ALLOW_NOTIFICATIONS_OK, "ALLOW_NOTIFICATIONS_OK", AllowNotificationsOk),
    Row(B::ALLOW_NOTIFICATIONS_LATER, "ALLOW_NOTIFICATIONS_LATER", AllowNotificationsLater),
    Row(B::TOGGLE_REPLAY_KIT, "TOGGLE_REPLAY_KIT", ToggleReplayKit),
    Row(B::RATE_ME_SCREEN_DENIED, "RATE_ME_SCREEN_DENIED", RateMeScreenDenied),
    Row(B::ACCEPT_PRIVACY, "ACCEPT_PRIVACY", AcceptPrivacy),
    Row(B::SHOW_PRIVACY_POLICY, "SHOW_PRIVACY_POLICY", ShowPrivacyPolicy),
    Row(B::RATE_ME_PROMPT_YES, "RATE_ME_PROMPT_YES", RateMePromptYes),
    Row(B::RATE_ME_PROMPT_NO, "RATE_ME_PROMPT_NO", RateMePromptNo),
    Row(B::DECLINE_PRIVACY, "DECLINE_PRIVACY", DeclinePrivacy),
};
} // namespace

// Hands out the table of this group. ROWS has static storage, so it exists for the whole run of
// the program.
Rows Platform()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
