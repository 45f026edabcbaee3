/*
 * Attaches to a page object the scripts that its page id calls for. The badges come first for
 * every page, then a switch picks one branch, which adds a component directly, calls a feature's
 * own helper or passes the id on to a shared helper. AwakeScripts in cPage reaches only the
 * scripts present when it collects them, so an IAwake script added here must be in place before
 * the page's Awake to be woken by it. Nothing here checks for earlier additions, so call it once
 * per page object.
 */
#include "interface/pages/cPageScripts.h"

#include "devtools/DevToolsPages.h"
#include "engine/GameObject.h"
#include "features/badges/cCTAItem.h"
#include "features/boosts/cBonusIncomeScreen.h"
#include "features/chef/cChefScreen.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "features/spinner/cBalloonController.h"
#include "features/spinner/cBalloonScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEScreen.h"
#include "floor/pickups/PickupScene.h"
#include "interface/screens/ScreenPageScripts.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"
#include "services/adverts/cNoAdScreen.h"
#include "services/adverts/cVideoLoadingScreen.h"
#include "services/crosspromo/cCrossPromoVideoDisplay.h"

void AddPageScripts(cPage::ePage page, GameObject& pageObject)
{
    // This stands before the switch so that pages handled by the default branch get it too.
    cCTAItem::AddToPage(pageObject); // the attention badges the page carries
    switch (page)
    {
    case cPage::ePage::GEM_STORE_SCREEN:
        pageObject.AddComponent<cGemStoreScreen>();
        break;
    case cPage::ePage::MISSION_SCREEN:
        pageObject.AddComponent<cMissionScreen>();
        break;
    case cPage::ePage::SPINNER_SCREEN:
        pageObject.AddComponent<cSpinnerScreen>();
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
        // This page is put together from four helpers, run in this order on the same object, so a
        // new feature for it adds a call here and not another case.
        cTitleScreen::AddPageScripts(pageObject);
        cStoreItemCard::AddQuickBuyCard(pageObject); // the quick-buy button is a shop card
        cBalloonController::AddToPage(pageObject);   // the balloon floats over the main view
        // The cross-promotion panel.
        cCrossPromoVideoDisplay::AddToPage(pageObject);
        break;
    case cPage::ePage::STORE_SCREEN:
        pageObject.AddComponent<cStoreScreen>();
        break;
    case cPage::ePage::BONUS_INCOME_SCREEN:
        pageObject.AddComponent<cBonusIncomeScreen>();
        break;
    case cPage::ePage::BALLOON_SCREEN:
        pageObject.AddComponent<cBalloonScreen>();
        break;
    case cPage::ePage::TOP_BAR_SCREEN:
        cTopBarScreen::AddPageScripts(pageObject);
        break;
    case cPage::ePage::F_T_U_E_SCREEN:
        cFTUEScreen::AddPageScripts(pageObject); // the tutorial's finger and spotlight
        break;
    case cPage::ePage::CHEF_SCREEN:
        cChefScreen::AddPageScripts(pageObject); // the chef announcer
        break;
    case cPage::ePage::NO_ADVERTS_SCREEN:
        // FindParts runs on the new component straight away and is given the page object, so the
        // page's children should already exist when this function is called.
        pageObject.AddComponent<cNoAdScreen>()->FindParts(pageObject);
        break;
    case cPage::ePage::VIDEO_LOADING_SCREEN:
        pageObject.AddComponent<cVideoLoadingScreen>()->FindParts(pageObject);
        break;
    // Five ids share one call; the id goes along so that the helper can tell them apart.
    case cPage::ePage::FRAMERATE_OVERLAY_SCREEN:
    case cPage::ePage::ADVERTS_TEST_SCREEN:
    case cPage::ePage::AD_LOCATION_SCREEN:
    case cPage::ePage::DEBUG_CONSOLE_SCREEN:
    case cPage::ePage::DEBUG_USER_HISTORY_SCREEN:
        DevToolsPages::AddPageScripts(page, pageObject); // the developer overlay and advert test pages
        break;
    // An id without a case above lands here, SETTINGS_SCREEN for example. A newly added page does
    // too, so it needs either its own case or handling in AddScreenPageScripts.
    default:
        AddScreenPageScripts(page, pageObject); // the reward, celebration and settings pages
        break;
    }
}
