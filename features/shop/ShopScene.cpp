/*
 * Creates the shop manager and the boosts manager on scene objects of their own, and gathers the
 * problems of both data files into one list.
 */
#include "features/shop/ShopScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "features/boosts/cBoostsManager.h"
#include "features/shop/cStoreManager.h"

void AddShop(Scene& scene)
{
    scene.CreateObject("StoreManager")->AddComponent<cStoreManager>();
    scene.CreateObject("BoostsManager")->AddComponent<cBoostsManager>();
}

void ValidateShopData(std::vector<std::string>& problems)
{
    cBoostsManager::ValidateDataFile(problems);
    cStoreManager::ValidateDataFile(problems);
}
