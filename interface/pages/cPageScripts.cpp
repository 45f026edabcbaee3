#include "interface/pages/cPageScripts.h"

#include "engine/GameObject.h"
#include "features/shop/cGemStoreScreen.h"

void AddPageScripts(cPage::ePage page, GameObject& pageObject)
{
    switch (page)
    {
    case cPage::ePage::GEM_STORE_SCREEN:
        pageObject.AddComponent<cGemStoreScreen>();
        break;
    default:
        break;
    }
}
