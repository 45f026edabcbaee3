#include "core/ExecutionOrder.h"

#include "core/cGameManager.h"
#include "core/cRemoteDataObjectManager.h"
#include "core/cTweakablesManager.h"
#include "core/remotedata/cRemoteDataComponent.h"
#include "core/cTimeManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/World.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cUIManager.h"

// Orders that the game relies on (lower runs first; unlisted types run at 0, in creation order):
// - the player save component before the time manager and the board manager (the board draws its
//   first box interval from the player record when it is created);
// - the board manager before the slot manager (which makes as many slots as the board pools cakes);
// - the tweakables manager before the game manager;
// - on the first frame, the UI manager before the game manager and the board (it creates every
//   page), and the save-data manager before the board and the game manager (it loads their records).
// Each manager adds its line here as it joins the game.
void RegisterExecutionOrder(World& world)
{
    world.SetExecutionOrder<cSaveDataComponent_Player>(-300);
    world.SetExecutionOrder<cUIManager>(-200);
    world.SetExecutionOrder<cSaveDataManager>(-100);
    // The remote data manager registers and loads its sets on its first frame; the tweakables and
    // the remote objects read them on theirs.
    world.SetExecutionOrder<cRemoteDataComponent>(-90);
    world.SetExecutionOrder<cTweakablesManager>(-80);
    world.SetExecutionOrder<cRemoteDataObjectManager>(-70);
    world.SetExecutionOrder<cTimeManager>(-50);
    world.SetExecutionOrder<cGameManager>(0);
    world.SetExecutionOrder<cMergeItemsManager>(10);
}
