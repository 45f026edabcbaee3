/*
 * Picks developer components by page id and adds them to the page object. The advert, console and
 * user history pages each get one screen component, whose FindParts runs at once with the same
 * page object. The frame-rate overlay is instead put together from several components on the
 * page's children. The result tells the caller whether the id was one of these pages.
 */
#include "devtools/DevToolsPages.h"

#include "devtools/cDebugAdLocationScreen.h"
#include "devtools/cDebugConsoleScreen.h"
#include "devtools/cFPS.h"
#include "devtools/cIMGUIBar.h"
#include "devtools/cUserHistoryScreen.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/screens/ScreenParts.h"

namespace DevToolsPages
{
namespace
{
// The overlay carries the text counter, and the toolbar with its one window on a child of its own;
// the strip's "FPS graph" button opens the toolbar.
void AddFramerateOverlay(GameObject& pageObject)
{
    // Without an "FPSText" child there is no counter, but the toolbar below is still built.
    if (Text* counter = ScreenParts::Find<Text>(pageObject, "FPSText"))
    {
        counter->GetGameObject()->AddComponent<cFPS>()->m_FPSText = counter;
    }
    GameObject* barObject = pageObject.CreateChild("DebugToolbar");
    barObject->CreateChild("FPS_Graph")->AddComponent<cFPS_Window>();
    auto* bar = barObject->AddComponent<cIMGUIBar>();
    if (Button* open = ScreenParts::Find<Button>(pageObject, "OpenToolbar"))
    {
        // The handler holds a plain pointer to the toolbar, so the toolbar must live as long as
        // the button can be clicked; both sit under the same page object.
        open->m_OnClick.AddListener([bar] { bar->OpenMenuBar(); });
    }
}
} // namespace

bool AddPageScripts(cPage::ePage page, GameObject& pageObject)
{
    switch (page)
    {
    case cPage::ePage::FRAMERATE_OVERLAY_SCREEN:
        AddFramerateOverlay(pageObject);
        return true;
    case cPage::ePage::ADVERTS_TEST_SCREEN:
        pageObject.AddComponent<cAdsTestScreen>()->FindParts(pageObject);
        return true;
    case cPage::ePage::AD_LOCATION_SCREEN:
        pageObject.AddComponent<cDebugAdLocationScreen>()->FindParts(pageObject);
        return true;
    case cPage::ePage::DEBUG_CONSOLE_SCREEN:
        pageObject.AddComponent<cDebugConsoleScreen>()->FindParts(pageObject);
        return true;
    case cPage::ePage::DEBUG_USER_HISTORY_SCREEN:
        pageObject.AddComponent<cUserHistoryScreen>()->FindParts(pageObject);
        return true;
    default:
        return false;
    }
}
} // namespace DevToolsPages
