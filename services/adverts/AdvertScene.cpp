#include "services/adverts/AdvertScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/adverts/cRemoteAdFrameworkData.h"
#include "services/adverts/cVideoAdsManager.h"

void AddAdverts(Scene& scene)
{
    // The advert library's data set joins the remote data manager's object, whose manager asks the
    // components beside it for further sets on its first frame.
    if (GameObject* remoteData = scene.Find("RemoteDataManager", true))
    {
        remoteData->AddComponent<cRemoteAdFrameworkData>();
    }
    scene.CreateObject("AdFrameworkManager")->AddComponent<AdFrameworkManager>();
    scene.CreateObject("VideoAdsManager")->AddComponent<cVideoAdsManager>();
}
