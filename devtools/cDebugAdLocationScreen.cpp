/*
 * Fills the two advert developer pages with values read from the advert library and the advert
 * manager. On the test page, Update hands the frame time to Step, which calls Refresh when enough
 * has built up. On the placement page, FindParts turns the scene's row objects into components
 * that then query their own placement on each update. The screen itself stores the last result for
 * interstitials and for videos, and writes out the kind on view. Parts that the scene lacks stay
 * null and are skipped when values are written.
 */
#include "devtools/cDebugAdLocationScreen.h"

#include "devtools/cFPS.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/AdFrameworkManager.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

namespace
{
const char* Bool(bool value)
{
    return value ? "true" : "false";
}

// Text and colour are set together, so a colour left from an earlier result cannot stay beside a
// new value.
void Show(Text* text, std::string_view value, const Color& colour)
{
    if (text != nullptr)
    {
        text->SetText(value);
        text->m_Color = colour;
    }
}

// A placement row is a child of a list named "Placement NAME": the scene gives it its placement.
constexpr std::string_view ROW_PREFIX = "Placement ";

// The interstitial flag is handed to each row, where it later decides which set of advert queries
// the row makes.
void AddRows(GameObject* holder, bool interstitial)
{
    if (holder == nullptr)
    {
        return;
    }
    for (const auto& child : holder->Children())
    {
        const std::string& name = child->Name();
        // rfind with a start of 0 can match only at the very beginning, so this is a prefix test.
        // A child named "Placement Continue" gives the placement "Continue"; a child without the
        // prefix is left alone.
        if (name.rfind(ROW_PREFIX, 0) != 0)
        {
            continue;
        }
        auto* row = child->AddComponent<cDebugAdLocationItem>();
        // The parts must be found before Setup, because Setup writes the placement's name into the
        // "Location" text.
        row->FindParts();
        row->Setup(name.substr(ROW_PREFIX.size()), interstitial);
    }
}
} // namespace

void cAdsTestScreen::FindParts(const GameObject& pageObject)
{
    m_StatInfo_Interstitial = ScreenParts::Find<Text>(pageObject, "StatInfoInterstitial");
    m_StatInfo_Videos = ScreenParts::Find<Text>(pageObject, "StatInfoVideos");
    m_StatInfo_Banners = ScreenParts::Find<Text>(pageObject, "StatInfoBanners");
    m_StatInfo_Misc = ScreenParts::Find<Text>(pageObject, "StatInfoMisc");
}

void cAdsTestScreen::Update()
{
    // Unscaled time is used so that the refresh rate does not follow the game's time scale.
    Step(Time::UnscaledDeltaTime());
}

void cAdsTestScreen::Step(float dt)
{
    m_UpdateTimer += dt;
    if (m_UpdateTimer < 1.0f)
    {
        return;
    }
    // The timer restarts from zero and drops the excess. With frames of 0.4 s it reaches 0.4, 0.8
    // and 1.2, refreshes on the third frame and starts again, so the real interval is one second
    // or slightly more.
    m_UpdateTimer = 0.0f;
    Refresh();
}

// Each text is built in full and replaces the previous one. The counters are queried even when the
// text that would show them is absent.
void cAdsTestScreen::Refresh()
{
    using Ads = AdFrameworkInterface;
    const std::string interstitial = "TestAd";
    const std::string video = "Continue";
    // One member string is cleared and refilled for the longer texts, which lets its reserved
    // storage be used again on each refresh.
    m_StringBuilder.clear();
    fmt::format_to(std::back_inserter(m_StringBuilder),
                   "Skip count; {}\nBlock time: {}\nAvailable time: {}\n",
                   Ads::GetInterstitialSkipCount(interstitial), Ads::GetInterstitialBlockTime(),
                   Ads::GetInterstitialAvailableTime(interstitial));
    fmt::format_to(std::back_inserter(m_StringBuilder), "Remaining: {} Cached: {}",
                   Ads::GetInterstitialsRemaining(interstitial), Bool(Ads::HasInterstitialCache()));
    if (m_StatInfo_Interstitial != nullptr)
    {
        m_StatInfo_Interstitial->SetText(m_StringBuilder);
    }
    m_StringBuilder.clear();
    fmt::format_to(std::back_inserter(m_StringBuilder),
                   "Can show: {}\nAvailable time: {}\nRemaining: {} Cached: {}",
                   Bool(Ads::CanShowRewardedVideo(video)), Ads::GetRewardedVideoAvailableTime(video),
                   Ads::GetRewardedVideosRemaining(video), Bool(Ads::HasRewardedVideoCache()));
    if (m_StatInfo_Videos != nullptr)
    {
        m_StatInfo_Videos->SetText(m_StringBuilder);
    }
    if (m_StatInfo_Banners != nullptr)
    {
        m_StatInfo_Banners->SetText(fmt::format("Block time: {}", Ads::GetBannerBlockTime()));
    }
    if (m_StatInfo_Misc != nullptr)
    {
        // No counter goes here; the blank replaces whatever text the scene gave it.
        m_StatInfo_Misc->SetText("");
    }
}

void cDebugAdLocationItem::FindParts()
{
    const GameObject& row = *GetGameObject();
    m_LocationText = ScreenParts::Find<Text>(row, "Location");
    m_SkipCountText = ScreenParts::Find<Text>(row, "SkipCount");
    m_BlockTimeText = ScreenParts::Find<Text>(row, "BlockTime");
    m_ReasonText = ScreenParts::Find<Text>(row, "Reason");
}

// Storing the location is what starts the row: until then Update returns early. An empty name
// still counts as set, since only the optional's presence is tested.
void cDebugAdLocationItem::Setup(const std::string& location, bool interstitial)
{
    m_Location = location;
    if (m_LocationText != nullptr)
    {
        m_LocationText->SetText(location);
    }
    m_bIntersititial = interstitial;
}

// Splits the total into units and shows the days only when there are some. 93784 gives 1 day, 2 h,
// 3 min and 4 s, written "1.02:03:04"; -75 gives "-00:01:15".
std::string cDebugAdLocationItem::TimeSpan(int seconds)
{
    // The value is widened before llabs because the lowest int has no positive counterpart in int.
    // The sign is added back from the original value.
    const long long total = std::llabs(static_cast<long long>(seconds));
    const long long days = total / 86400;
    const long long h = (total / 3600) % 24;
    const long long m = (total / 60) % 60;
    const long long s = total % 60;
    const char* sign = seconds < 0 ? "-" : "";
    if (days > 0)
    {
        return fmt::format("{}{}.{:02}:{:02}:{:02}", sign, days, h, m, s);
    }
    return fmt::format("{}{:02}:{:02}:{:02}", sign, h, m, s);
}

void cDebugAdLocationItem::Update()
{
    if (!m_Location)
    {
        return; // an idle row asks the library nothing
    }
    const std::string& location = *m_Location;
    const AdFrameworkManager* manager = Main::AdFrameworkManager;
    // Stays unset unless the manager's test fills it, and is then shown as "N/A". Without a
    // manager no test is made, so the row shows "N/A" in red.
    std::optional<std::string> reason;
    int skipCount = 0;
    int wait = 0;
    bool verdict = false;
    if (m_bIntersititial)
    {
        skipCount = AdFrameworkInterface::GetInterstitialSkipCount(location);
        wait = AdFrameworkInterface::GetInterstitialAvailableTime(location);
        verdict = manager != nullptr && manager->TestCanShowInterstitial(location, reason);
    }
    else
    {
        // The skip count is read for interstitials alone, so a video row keeps 0 and shows it in
        // green.
        wait = AdFrameworkInterface::GetRewardedVideoAvailableTime(location);
        verdict = manager != nullptr && manager->TestCanShowRewardedVideo(location, reason);
    }
    Show(m_SkipCountText, fmt::format("{}", skipCount),
         skipCount >= 0 ? DebugColours::GREEN : DebugColours::RED);
    // Zero or a negative wait is green, as there is nothing left to wait for; 90 shows as a red
    // "00:01:30".
    Show(m_BlockTimeText, TimeSpan(wait), wait <= 0 ? DebugColours::GREEN : DebugColours::RED);
    Show(m_ReasonText, reason.value_or("N/A"), verdict ? DebugColours::GREEN : DebugColours::RED);
}

// Meant to run once per page object, since it adds components to the title, the two result rows
// and each placement row.
void cDebugAdLocationScreen::FindParts(const GameObject& pageObject)
{
    m_InterstitialContentHolder = ScreenParts::FindObject(pageObject, "Interstitials");
    m_VideosContentHolder = ScreenParts::FindObject(pageObject, "Videos");
    if (GameObject* title = ScreenParts::FindObject(pageObject, "PanelTitle"))
    {
        m_PanelTitle = title->AddComponent<cDebugFPSScreenTitle>();
        m_PanelTitle->m_Text = title->GetComponentInChildren<Text>(true); // before its own creation step
    }
    if (GameObject* toggle = ScreenParts::FindObject(pageObject, "ToggleButton"))
    {
        m_ButtonText = toggle->GetComponentInChildren<Text>(true); // the switch button's caption
    }
    // Builds one labelled result row. A missing row gives null, which UpdateLastLocationAndReason
    // checks for before it writes.
    const auto item = [&pageObject](std::string_view name) -> cDebugFPSScreenItem*
    {
        GameObject* row = ScreenParts::FindObject(pageObject, name);
        if (row == nullptr)
        {
            return nullptr;
        }
        auto* made = row->AddComponent<cDebugFPSScreenItem>();
        made->m_Label = ScreenParts::Find<Text>(*row, "Label");
        made->m_Value = ScreenParts::Find<Text>(*row, "Value");
        return made;
    };
    m_LastLocation = item("LastLocation");
    m_LastReason = item("LastReason");
    AddRows(m_InterstitialContentHolder, true);
    AddRows(m_VideosContentHolder, false);
}

// The flag is flipped first and everything after it follows the new value. It starts as true, so
// the first call brings up the videos.
void cDebugAdLocationScreen::Toggle()
{
    m_bShowingInterstitials = !m_bShowingInterstitials;
    Log::Info("cDebugAdLocationScreen.Toggle {}", m_bShowingInterstitials ? "interstitials" : "videos");
    if (m_InterstitialContentHolder != nullptr)
    {
        m_InterstitialContentHolder->SetActive(m_bShowingInterstitials);
    }
    if (m_VideosContentHolder != nullptr)
    {
        m_VideosContentHolder->SetActive(!m_bShowingInterstitials);
    }
    if (m_PanelTitle != nullptr)
    {
        m_PanelTitle->SetText(m_bShowingInterstitials ? "---Interstitials---" : "---Videos---");
    }
    if (m_ButtonText != nullptr)
    {
        // The caption names the list that the next press would show, so it is the opposite of the
        // title.
        m_ButtonText->SetText(m_bShowingInterstitials ? "Videos" : "Intersititials");
    }
    UpdateLastLocationAndReason();
}

// Writes only the kind on view. A result for the other kind is already stored by its handler and
// appears at the next Toggle.
void cDebugAdLocationScreen::UpdateLastLocationAndReason()
{
    const bool interstitials = m_bShowingInterstitials;
    if (m_LastLocation != nullptr)
    {
        m_LastLocation->SetValue(interstitials ? m_LastInterstitialLocation : m_LastVideoLocation);
    }
    if (m_LastReason != nullptr)
    {
        m_LastReason->SetValue(interstitials ? m_LastInterstitialReason : m_LastVideoReason);
        m_LastReason->CheckRules(interstitials ? m_LastInterstitialSucceeded : m_LastVideoSucceeded);
    }
}

// A success replaces the reason of an earlier failure with "YES", so location, reason and outcome
// all describe this advert.
void cDebugAdLocationScreen::OnShowInterstitial(const std::string& location)
{
    m_LastInterstitialLocation = location;
    m_LastInterstitialSucceeded = true;
    m_LastInterstitialReason = "YES";
    UpdateLastLocationAndReason();
}

// A failure brings a reason but no location, so the stored location stays that of the last
// interstitial shown.
void cDebugAdLocationScreen::FailedInterstitlial(const std::string& reason)
{
    m_LastInterstitialReason = reason;
    m_LastInterstitialSucceeded = false;
    UpdateLastLocationAndReason();
}

void cDebugAdLocationScreen::OnShowVideo(const std::string& location)
{
    m_LastVideoLocation = location;
    m_LastVideoSucceeded = true;
    m_LastVideoReason = "YES";
    UpdateLastLocationAndReason();
}

// Works like the interstitial failure: the reason and outcome change, and the last shown video's
// location stays.
void cDebugAdLocationScreen::FailedVideo(const std::string& reason)
{
    m_LastVideoReason = reason;
    m_LastVideoSucceeded = false;
    UpdateLastLocationAndReason();
}
