/*
 * Writes the "consent" key, which puts the privacy decision next to what the services did, so that
 * a script can check one against the other. It holds the privacy state and time zone, the privacy
 * page's visibility, the analytics calls in order and the start flags of the other services. The
 * object is written in every run; parts whose source is absent become null or empty.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUIManager.h"
#include "native/NativeServices.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/sdk/CrashHandlers.h"
#include "platform/sdk/FBInit.h"
#include "platform/sdk/FirebaseInit.h"

namespace HeadlessDump
{
namespace
{
// The analytics calls recorded so far, by call name, in the order they came.
nlohmann::ordered_json AnalyticsCalls()
{
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    if (!NativeServices::IsRunning())
    {
        // Stopped services give an empty list, so the count of calls is 0 and not null.
        return calls;
    }
    for (const nlohmann::ordered_json& line : NativeServices::AnalyticsRecords().Lines())
    {
        std::string call = line.value("call", "");
        // The type test is needed because reading a non-boolean value as bool throws. Lines
        // without the flag keep the bare call name.
        if (line.contains("enabled") && line["enabled"].is_boolean())
        {
            // The flag is joined to the name, so that switching on and off stay distinct: a call
            // "Start" with enabled true becomes "Start(true)".
            call += line["enabled"].get<bool>() ? "(true)" : "(false)";
        }
        calls.push_back(std::move(call));
    }
    return calls;
}
} // namespace

void RegisterConsentSection()
{
    AddSection("consent",
               [](nlohmann::ordered_json& out)
               {
                   nlohmann::ordered_json consent;
                   consent["status"] = PrivacyHelper::StateName(PrivacyHelper::CurrentState());
                   consent["decided"] = PrivacyHelper::IsAwake();
                   consent["zone"] = PrivacyHelper::DecisionTimeZone();
                   // Stays null both without a page manager and when the manager has no privacy
                   // page.
                   nlohmann::ordered_json page = nullptr;
                   if (const cUIManager* ui = Main::UIManager)
                   {
                       if (const cPage* privacy = ui->TryGetPage(cPage::ePage::PRIVACY_SCREEN))
                       {
                           // "showing" is the present state and "shown" a count, so a page that
                           // has closed again can still be recognised.
                           page = {{"showing", privacy->IsPageActive()}, {"shown", privacy->GetShownCount()}};
                       }
                   }
                   consent["page"] = std::move(page);
                   nlohmann::ordered_json analytics = AnalyticsCalls();
                   // The size is taken before the array is moved into the object below.
                   const std::size_t analyticsCalls = analytics.size();
                   consent["services"] = {{"analyticsCalls", analyticsCalls},
                                          {"analytics", std::move(analytics)},
                                          {"crashReporting", CrashHandlers::IsInstalled()},
                                          {"firebase", FirebaseInit::IsStarted()},
                                          {"social", FBInit::IsInitialised()}};
                   out["consent"] = std::move(consent);
               });
}
} // namespace HeadlessDump
