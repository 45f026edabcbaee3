#include "app/scenes/ExecutionOrder.h"

#include "core/cGameManager.h"
#include "core/cRemoteDataObjectManager.h"
#include "core/cTimeManager.h"
#include "core/cTweakablesManager.h"
#include "core/remotedata/cRemoteDataComponent.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/World.h"
#include "engine/fx/TrailRenderer.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cUIManagerSafeArea.h"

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
    world.SetExecutionOrder<cUIManagerSafeArea>(-190); // right after the pages are made
    world.SetExecutionOrder<cSaveDataManager>(-100);
    // The remote data manager registers and loads its sets on its first frame; the tweakables and
    // the remote objects read them on theirs.
    world.SetExecutionOrder<cRemoteDataComponent>(-90);
    world.SetExecutionOrder<cTweakablesManager>(-80);
    world.SetExecutionOrder<cRemoteDataObjectManager>(-70);
    // The pickups credit what is still in flight before the time manager saves at pause and quit.
    world.SetExecutionOrder<cPickupManager>(-60);
    // The customers keep their open requests in the record before the time manager saves at quit.
    world.SetExecutionOrder<cCharacterManager>(-55);
    world.SetExecutionOrder<cTimeManager>(-50);
    world.SetExecutionOrder<cGameManager>(0);
    // The request chooser and the VIP read the loaded record on their first frame, and the chooser
    // must be seeded before the board restores its cakes (their arrivals fill its lists).
    world.SetExecutionOrder<cCakeRequestManager>(5);
    world.SetExecutionOrder<cPremiumCustomerManager>(5);
    world.SetExecutionOrder<cMergeItemsManager>(10);
    world.SetExecutionOrder<cSlotManager>(20); // after the board: it sizes itself by the board's pool
    // Trails note where their elements are once everything has moved this frame.
    world.SetExecutionOrder<TrailRenderer>(1000);
}
