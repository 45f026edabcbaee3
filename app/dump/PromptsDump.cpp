/*
 * Writes the "prompts" dump section: the scheduled notifications with the permission state, and
 * the state of the rate-me prompt. Notifications and RateMe each fetch their manager from Main and
 * return null without one. Both also read NativeServices, and check that it is running before they
 * do. For notifications a stopped service makes the whole entry null, while for the rate-me prompt
 * it leaves just lastOpened null.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "native/NativeServices.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cUserNotificationManager.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// Any status other than GRANTED or DENIED is reported as NOT_REQUESTED.
const char* PermissionName(cUserNotificationManager::ePermissionStatus status)
{
    switch (status)
    {
    case cUserNotificationManager::ePermissionStatus::GRANTED:
        return "GRANTED";
    case cUserNotificationManager::ePermissionStatus::DENIED:
        return "DENIED";
    default:
        return "NOT_REQUESTED";
    }
}

// Dumping with the replace handler and parsing back swaps invalid UTF-8 bytes for the replacement
// character, since a plain dump would throw on them.
Json Text(const std::string& text)
{
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Whole days from today's local date to the date of that moment.
long long DaysFromToday(const DateTime& moment)
{
    // Both sides are cut to their date first, so 23:50 today to 00:10 tomorrow counts as 1 day and
    // yesterday as -1. Rounding absorbs a day that is not exactly 86400 seconds long: 82800 /
    // 86400 is about 0.96 and still gives 1.
    return std::llround(moment.ToLocal().Date().SecondsSince(Clock::Now().Date()) / 86400.0);
}

Json Notifications()
{
    const cUserNotificationManager* manager = Main::UserNotificationManager;
    if (manager == nullptr || !NativeServices::IsRunning())
    {
        return nullptr;
    }
    Json scheduled = Json::array();
    // Taken once before the loop so that secondsAhead is measured from the same moment for the
    // whole list.
    const double now = Clock::UnixSecondsPrecise();
    for (const PostedNotification& n : NativeServices::Notifications().Scheduled())
    {
        // The fire time is given in several forms. fireTimeOfDay is seconds since local midnight,
        // so 09:30 gives 34200 on a day without a clock change, and secondsAhead goes negative
        // once the moment has passed.
        scheduled.push_back(
            {{"channel", Text(n.m_sChannelId)},
             {"title", Text(n.m_sTitle)},
             {"text", Text(n.m_sText)},
             {"fireTime", n.m_FireTime.ToLocal().ToIsoString()},
             {"fireDay", DaysFromToday(n.m_FireTime)},
             {"fireTimeOfDay",
              std::llround(n.m_FireTime.ToLocal().SecondsSince(n.m_FireTime.ToLocal().Date()))},
             {"secondsAhead", std::llround(n.m_FireTime.ToUniversal().ToUnixSeconds() - now)}});
    }
    // Braced initializers are evaluated left to right, so the size is read before the array is
    // moved away. Keep "pending" ahead of "scheduled".
    return {{"permission", PermissionName(manager->m_PermissionsGranted)},
            {"pending", scheduled.size()},
            {"lastAsked", manager->GetTimeLastAsked()},
            {"scheduled", std::move(scheduled)}};
}

Json RateMe()
{
    const cRateMeManager* manager = Main::RateMeManager;
    if (manager == nullptr)
    {
        return nullptr;
    }
    // Stays null when the services are not running or the journal has no "OpenUrl" entry. An entry
    // without a url argument gives an empty string instead.
    Json storeOpened = nullptr;
    if (NativeServices::IsRunning())
    {
        if (auto opened = NativeServices::Device().GetJournal().Last("OpenUrl"))
        {
            storeOpened = opened->m_Args.value("url", "");
        }
    }
    // "runs" falls back to 0 when the preference is not stored, and "armed" is false when there is
    // no rules object.
    return {{"answer", cRateMeManager::StatusName(manager->GetRateMeStatus())},
            {"runs", Prefs::GetInt(Trevalk::cRateMeRules::SESSIONS_PREF, 0)},
            {"lastRequest", manager->GetTimeLastAsked()},
            {"appUpdate", manager->IsAppUpdate()},
            {"armed", manager->m_RateMeRules ? manager->m_RateMeRules->m_PassedAdditionalConditions : false},
            {"lastOpened", std::move(storeOpened)}};
}
} // namespace

void RegisterPromptsSection()
{
    AddSection("prompts",
               [](Json& out)
               {
                   out["notifications"] = Notifications();
                   out["rateMe"] = RateMe();
               });
}
} // namespace HeadlessDump
