/*
 * Adds the "chef" key to the dump, null while no chef manager exists and otherwise an object read
 * from the manager each time the callback runs.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "features/chef/cChefManager.h"
#include "features/chef/cChefScreen.h"

namespace HeadlessDump
{
void RegisterChefSection()
{
    AddSection("chef",
               [](nlohmann::ordered_json& out)
               {
                   const cChefManager* chef = Main::ChefManager;
                   if (chef == nullptr)
                   {
                       out["chef"] = nullptr;
                       return;
                   }
                   // The text is read only while the chef is shown; when hidden, the key stays
                   // with an empty string.
                   out["chef"] = {{"shown", chef->IsShown()},
                                  {"text", chef->IsShown() ? chef->Text() : std::string()},
                                  {"tapToContinue", chef->TapToContinue()},
                                  {"state", cChefScreen::StateName(chef->State())}};
               });
}
} // namespace HeadlessDump
