/*
 * Writes the "alerts" key: null without the app object, otherwise the native messages on record
 * with their answers, and the addresses taken from the device's call journal. Message texts are
 * repaired before they enter the result, so that the finished dump can be serialised.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "native/NativeServices.h"
#include "platform/app/ZovApp.h"

namespace HeadlessDump
{
void RegisterAlertsSection()
{
    AddSection(
        "alerts",
        [](nlohmann::ordered_json& out)
        {
            const ZovApp* app = Main::ZovApp;
            if (app == nullptr)
            {
                out["alerts"] = nullptr;
                return;
            }
            using Json = nlohmann::ordered_json;
            Json alerts = Json::array();
            // Title and message make a round trip: dumping with the replace handler turns invalid
            // bytes into the Unicode replacement character, and parsing gives back a valid string.
            // A raw invalid string would make a later dump with the default strict handler throw.
            for (const ZovApp::sAlertRecord& record : app->AlertRecords())
            {
                // Three outcomes: the stored answer if there is one, "unreadable" if only that
                // flag is set, and null otherwise. A stored answer wins over the flag.
                Json answer = nullptr;
                if (record.m_iAnswer)
                {
                    answer = *record.m_iAnswer;
                }
                else if (record.m_bAnswerUnreadable)
                {
                    answer = "unreadable";
                }
                // Texts from outside (a deep link) may hold bytes that are not UTF-8.
                alerts.push_back(
                    {{"type", ZovApp::MessageTypeName(record.m_Type)},
                     {"title",
                      Json::parse(
                          Json(record.m_sTitle).dump(-1, ' ', false, Json::error_handler_t::replace))},
                     {"message",
                      Json::parse(
                          Json(record.m_sMessage).dump(-1, ' ', false, Json::error_handler_t::replace))},
                     {"answer", answer}});
            }
            // Addresses the device was asked to open (store pages), in order.
            Json addresses = Json::array();
            // Without running services the list stays empty, so "opened" is 0 and not null.
            if (NativeServices::IsRunning())
            {
                for (const JournalEntry& entry : NativeServices::Device().GetJournal().Entries())
                {
                    if (entry.m_sCall == "OpenUrl")
                    {
                        // A call recorded without a url still adds an empty string, so it counts
                        // towards "opened".
                        addresses.push_back(entry.m_Args.value("url", ""));
                    }
                }
            }
            // Counted before the array is moved into the result.
            const std::size_t opened = addresses.size();
            out["alerts"] = {{"showing", app->IsShowingNativeMessage()},
                             {"last", ZovApp::MessageTypeName(app->GetLastShownNativeMessage())},
                             {"shown", std::move(alerts)},
                             {"opened", opened},
                             {"addresses", std::move(addresses)}};
        });
}
} // namespace HeadlessDump
