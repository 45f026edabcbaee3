#include "platform/PlatformScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/runtime/PlintharManager.h"
#include "platform/sdk/FBInit.h"
#include "platform/sdk/FirebaseInit.h"

void AddPlatformServices(Scene& scene)
{
    using Plinthar::Base::Runtime::PlintharManager;

    // First: it publishes the build values that the others read when they wake.
    auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
    manager->LoadBuildData();

    scene.CreateObject("BackButtonManager")->AddComponent<cUIBackButtonManager>();
    scene.CreateObject("DeepLinkManager")->AddComponent<cDeepLinkManager>();

    // The consent gate and the services it holds back, added in the manager's first frame; the
    // gate first, so that it has decided before anything asks it.
    if (PlintharManager::PendingStartComponents())
    {
        PrivacyHelper::AddToPlintharManager();
        FBInit::AddToPlintharManager();
        FirebaseInit::AddToPlintharManager();
    }
}
