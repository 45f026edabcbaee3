#include "services/adverts/AdvertScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/adverts/cVideoAdsManager.h"

void AddAdverts(Scene& scene)
{
    scene.CreateObject("AdFrameworkManager")->AddComponent<AdFrameworkManager>();
    scene.CreateObject("VideoAdsManager")->AddComponent<cVideoAdsManager>();
}
