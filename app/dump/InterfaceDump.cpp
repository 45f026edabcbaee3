/*
 * Writes the keys "scene", "loading", "pages" and "popup", which tell what is on screen. The scene
 * and the loading screen are looked up in the world, and the pages and popups come from their
 * managers. Each part is checked by itself and becomes null when its source is missing, so the
 * others are still written.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "interface/cLoadingScreen.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"

#include <cmath>
#include <string>

namespace HeadlessDump
{
namespace
{
// Reduces the page's two transition flags to one word. The incoming flag is tested first and wins
// if both are set; with neither set the page counts as "SHOWN".
const char* TransitionState(const cPage& page)
{
    if (page.m_bIsTransitioningIN)
    {
        return "ENTERING";
    }
    if (page.m_bIsTransitioningOUT)
    {
        return "LEAVING";
    }
    return "SHOWN";
}

// Follows a chain from the loading scene to its object and then to the component. A break at any
// link ends in a null screen, so a single test covers all three and the result is null.
nlohmann::ordered_json LoadingState()
{
    Scene* loading = World::Get().FindScene(cLoadingScreen::LOADING_SCENE);
    GameObject* object = loading != nullptr ? loading->Find("LoadingScreen", true) : nullptr;
    const cLoadingScreen* screen = object != nullptr ? object->GetComponent<cLoadingScreen>() : nullptr;
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["state"] = cLoadingScreen::StateName(screen->m_State);
    // A loading screen without a slider reports 0.0, the same as an empty bar.
    const double bar = screen->m_ProgressSlider != nullptr ? screen->m_ProgressSlider->Value() : 0.0;
    out["bar"] = std::round(bar * 10000.0) / 10000.0; // four decimals: scripts compare it
    out["sessions"] = screen->m_nSessions;
    return out;
}
} // namespace

void RegisterInterfaceSection()
{
    AddSection("interface",
               [](nlohmann::ordered_json& out)
               {
                   const Scene* active = World::Get().ActiveScene();
                   // The plain nullptr works here because the other branch is already a JSON
                   // value, so it converts to a JSON null.
                   out["scene"] = active != nullptr ? nlohmann::ordered_json(active->Name()) : nullptr;
                   out["loading"] = LoadingState();

                   if (const cUIManager* ui = Main::UIManager)
                   {
                       nlohmann::ordered_json pages = nlohmann::ordered_json::array();
                       // The manager's draw order is kept, so the position in the array carries
                       // information and must not be sorted.
                       for (const cPage* page : ui->GetActivePagesInDrawOrder())
                       {
                           nlohmann::ordered_json entry;
                           entry["page"] = cPage::PageName(page->m_Page);
                           entry["state"] = TransitionState(*page);
                           entry["shown"] = page->GetShownCount();
                           pages.push_back(std::move(entry));
                       }
                       out["pages"] = std::move(pages);
                   }
                   else
                   {
                       // Null means that there is no UI manager, while an empty array means that
                       // there is one with no active page.
                       out["pages"] = nullptr;
                   }

                   if (const cPopupManager* popups = Main::PopupManager)
                   {
                       nlohmann::ordered_json popup;
                       popup["current"] = cPopupManager::PopupName(popups->m_CurrentPopup);
                       // Set to an array before the loop, because a value that is never pushed to
                       // would be dumped as null instead of [].
                       popup["queue"] = nlohmann::ordered_json::array();
                       for (cPopupManager::ePopup waiting : popups->m_PopupQueue)
                       {
                           popup["queue"].push_back(cPopupManager::PopupName(waiting));
                       }
                       popup["stack"] = nlohmann::ordered_json::array();
                       // Copied in the container's own order, separately from the queue, so a
                       // reader can tell interrupted popups from waiting ones.
                       for (cPopupManager::ePopup interrupted : popups->m_PopupStack)
                       {
                           popup["stack"].push_back(cPopupManager::PopupName(interrupted));
                       }
                       out["popup"] = std::move(popup);
                   }
                   else
                   {
                       out["popup"] = nullptr;
                   }
               });
}
} // namespace HeadlessDump
