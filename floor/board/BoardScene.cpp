/*
 * Creates the slot manager and then the bin manager, each as a component of its own scene object.
 */
#include "floor/board/BoardScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "floor/board/cBinManager.h"
#include "floor/board/cSlotManager.h"

void AddBoardServices(Scene& scene)
{
    scene.CreateObject("SlotManager")->AddComponent<cSlotManager>();
    scene.CreateObject("BinManager")->AddComponent<cBinManager>();
}
