#include "platform/PlatformScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/app/LaunchAppLink.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/runtime/PlintharManager.h"

void AddPlatformServices(Scene& scene)
{
    using Plinthar::Base::Runtime::PlintharManager;

    // First: it publishes the build values that the others read when they wake.
    auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
    manager->LoadBuildData();

    scene.CreateObject("BackButtonManager")->AddComponent<cUIBackButtonManager>();
    scene.CreateObject("DeepLinkManager")->AddComponent<cDeepLinkManager>();

    LaunchAppLink::ConnectLater();
}
