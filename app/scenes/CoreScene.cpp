#include "app/scenes/CoreScene.h"

#include "core/cGameManager.h"
#include "core/cTimeManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "features/cVIPPassManager.h"
#include "floor/board/BoardScene.h"
#include "floor/board/cMergeItemsManager.h"
#include "platform/app/ZovApp.h"

void AddCoreLoop(Scene& scene)
{
    // The VIP values first: the game manager hands them its configuration when it is created.
    scene.CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
    scene.CreateObject("ZovApp")->AddComponent<ZovApp>();
    scene.CreateObject("GameManager")->AddComponent<cGameManager>();
    scene.CreateObject("TimeManager")->AddComponent<cTimeManager>();
    scene.CreateObject("MergeItemsManager")->AddComponent<cMergeItemsManager>();
    AddBoardServices(scene); // the slot manager after the board: it makes as many slots as the board pools
}
