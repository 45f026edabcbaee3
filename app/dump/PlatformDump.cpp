/*
 * Writes the "platform" dump section: app identity, settings and the deep link tag. The lambda
 * reads PlintharManager first and the deep link manager second, and the two are independent, so a
 * null in one does not hide the other. Strings from the app identity and the settings pass through
 * Text, which makes them fit for JSON.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/runtime/PlintharManager.h"

namespace HeadlessDump
{
namespace
{
// A text given on the command line may hold bytes that are not UTF-8, which JSON cannot carry: they
// are shown as the replacement character instead of failing the whole dump.
nlohmann::ordered_json Text(const std::string& text)
{
    using Json = nlohmann::ordered_json;
    // Building a JSON string does not check its bytes; serializing does. The text is therefore
    // dumped with the replace handler and parsed back, which yields a string value that later
    // dumps accept.
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
}
} // namespace

void RegisterPlatformSection()
{
    AddSection("platform",
               [](nlohmann::ordered_json& out)
               {
                   using Plinthar::Base::Runtime::PlintharManager;
                   const auto* settings = PlintharManager::Settings();
                   // The settings pointer decides for both keys: when it is null the app details
                   // are written as null too.
                   if (settings == nullptr)
                   {
                       out["app"] = nullptr;
                       out["settings"] = nullptr;
                   }
                   else
                   {
                       out["app"] = {{"identifier", Text(PlintharManager::AppIdentifier())},
                                     {"buildNumber", PlintharManager::P4Version()},
                                     {"version", Text(PlintharManager::BuildVersion())}};
                       nlohmann::ordered_json values = nlohmann::ordered_json::object();
                       for (const auto& [key, value] : *settings)
                       {
                           // Keys go through Text as well, because an invalid byte in a key would
                           // fail the dump just as one in a value would. The get call turns the
                           // JSON string back into the std::string that the index needs.
                           values[Text(key).get<std::string>()] = Text(value);
                       }
                       out["settings"] = std::move(values);
                   }
                   const cDeepLinkManager* deepLinks = Main::DeepLinkManager;
                   // Both branches are wrapped as JSON values, since a bare nullptr and the tag
                   // need a common type in the conditional.
                   out["deepLinkTag"] = deepLinks == nullptr
                                            ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(deepLinks->PeekDeepLinkTag());
               });
}
} // namespace HeadlessDump
