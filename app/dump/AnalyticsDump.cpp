/*
 * Writes the "analytics" key from the current analytics manager, or null when there is none.
 * Consent, event counts and play time come from the manager, while one count comes from the native
 * services' own records.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "native/NativeServices.h"
#include "services/analytics/cAnalyticsManager.h"

namespace HeadlessDump
{
void RegisterAnalyticsSection()
{
    AddSection("analytics",
               [](nlohmann::ordered_json& out)
               {
                   const cAnalyticsManager* analytics = cAnalyticsManager::Current();
                   if (analytics == nullptr)
                   {
                       out["analytics"] = nullptr;
                       return;
                   }
                   // "eventsSent" is the manager's count and "recorded" is the count on the
                   // receiving side, so a script can compare the two. "recorded" falls back to 0
                   // while the native services are not running.
                   out["analytics"] = {
                       {"consent", cAnalyticsManager::ConsentName(analytics->Consent())},
                       {"enabled", analytics->GameAnalyticsEnabled()},
                       {"eventsSent", analytics->EventsSent()},
                       {"eventsDropped", analytics->EventsDropped()},
                       {"lastEvent", analytics->LastEvent()},
                       {"sent", analytics->SentByKind()},
                       {"recorded",
                        NativeServices::IsRunning() ? NativeServices::AnalyticsRecords().SentEvents() : 0},
                       {"totalTimePlayed", analytics->TotalTimePlayedSeconds()},
                       {"playTime", analytics->TotalPlayTime()},
                       {"playTimeCategory", analytics->TimePlayedCategory()},
                   };
               });
}
} // namespace HeadlessDump
