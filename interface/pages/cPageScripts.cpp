#include "interface/pages/cPageScripts.h"

#include "engine/GameObject.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "floor/pickups/PickupScene.h"
#include "interface/screens/ScreenPageScripts.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"

void AddPageScripts(cPage::ePage page, GameObject& pageObject)
{
    switch (page)
    {
    case cPage::ePage::GEM_STORE_SCREEN:
        pageObject.AddComponent<cGemStoreScreen>();
        break;
    case cPage::ePage::UPGRADE_CHANCE_POPUP_SCREEN:
        pageObject.AddComponent<cUpgradeChancePopupScreen>();
        break;
    case cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN:
        pageObject.AddComponent<cUpgradeUnlockScreen>();
        break;
    case cPage::ePage::PICKUP_OVERLAY_SCREEN:
        AddPickupOverlayScripts(pageObject); // the flying pickups' layer
        break;
    case cPage::ePage::TITLE_SCREEN:
        cTitleScreen::AddPageScripts(pageObject);
        break;
    case cPage::ePage::TOP_BAR_SCREEN:
        cTopBarScreen::AddPageScripts(pageObject);
        break;
    default:
        AddScreenPageScripts(page, pageObject); // the reward, celebration and settings pages
        break;
    }
}
