#include "app/GameSession.h"
#include "app/scenes/CoreScene.h"

#include "core/currency/CurrencyScene.h"
#include "core/remotedata/RemoteDataScene.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "core/savedata/cSaveDataManager.h"
#include "devtools/DevToolsScene.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "features/missions/MissionsScene.h"
#include "features/shop/ShopScene.h"
#include "features/spinner/SpinnerScene.h"
#include "features/upgrades/UpgradesScene.h"
#include "features/xp/ProgressionScene.h"
#include "floor/pickups/PickupScene.h"
#include "floor/requests/RequestScene.h"
#include "floor/tables/ShopFloorScene.h"
#include "interface/InterfaceScene.h"
#include "interface/LoadingScene.h"
#include "interface/camera/CameraScene.h"
#include "interface/pages/PageSystemScene.h"
#include "interface/screens/cTitleScreenInputManager.h"
#include "platform/PlatformScene.h"
#include "platform/prompts/PromptsScene.h"
#include "platform/store/cZovStore.h"
#include "platform/store/cZovStoreManager.h"
#include "services/adverts/AdvertScene.h"
#include "services/analytics/AnalyticsScene.h"
#include "services/crosspromo/CrossPromoScene.h"
#include "services/social/SocialPlayScene.h"

namespace
{
// The save-data manager's object: the save components first (each makes its default record when
// created, before anything reads it), then the manager, which gathers them in this order.
void AddSaveData(Scene& scene)
{
    GameObject* object = scene.CreateObject("SaveDataManager");
    auto* player = object->AddComponent<cSaveDataComponent_Player>();
    player->SetSaveKey("Player");
    player->SetUseEncryption(true);
    auto* stats = object->AddComponent<cSaveDataComponent_Stats>();
    stats->SetSaveKey("Stats");
    stats->SetUseEncryption(true);
    auto* achievements = object->AddComponent<cSaveDataComponent_Achievements>();
    achievements->SetSaveKey("Achievements");
    achievements->SetUseEncryption(true);
    auto* store = object->AddComponent<cSaveDataComponent_ZovStore>();
    store->SetSaveKey("ZovStore");
    store->SetUseEncryption(true);
    object->AddComponent<cSaveDataManager>();
}

// The store: its catalogue, and the manager that makes the gems account (Main.Gems).
void AddStore(Scene& scene)
{
    GameObject* object = scene.CreateObject("ZovStore");
    object->AddComponent<cZovStore>();
    object->AddComponent<cZovStoreManager>();
}
} // namespace

// The game's scenes as code: each builder makes the scene's objects in their creation order.
void RegisterGameScenes()
{
    World::Get().RegisterScene(
        "Main",
        [](Scene& scene)
        {
            AddPlatformServices(scene);
            AddSaveData(scene);
            AddCurrencies(scene);
            AddStore(scene);
            AddPlayerPrompts(scene);     // rate-me and notifications, after the save data they read
            AddInterfaceServices(scene); // after the save data: reads the player's switches
            AddRemoteData(scene);        // before the game manager: it reads the tweakables
            AddCrossPromo(scene);        // after the remote data: its data sits on that object
            AddAdverts(scene);           // after the build settings: the advert library starts with them
            AddAnalytics(scene);         // reads the player's play time and the asset sets on its first frame
            AddSocialPlay(scene);        // the local player; the game-services agent joins on its first frame
            AddProgression(scene);       // tutorial switch and XP levels, before the board asks them
            AddMissions(scene);          // missions and delayed rewards, before the pages build their cards
            AddBadges(scene);            // the attention badges, before the pages that carry them
            AddCakeRequests(scene);      // request chooser and VIP, before the board restores its cakes
            AddCoreLoop(scene);
            AddFloorPickups(scene); // waypoints and coin popups
            AddShopFloor(scene);    // tables, customers, the waiter, the income multiplier
            AddShop(scene);         // the shop's offers and boosts, before the pages are made
            // The decor upgrade table and the decor it draws on the shop floor.
            AddDecorUpgrades(scene);
            AddDeveloperTools(scene); // the console and the history, before their pages are made
            AddPageSystem(scene);
            AddTitleScreenInput(scene); // after the page system: it registers with the router
            AddShopCamera(scene);       // after the page system: the safe area goes beside the UI manager
        });
    World::Get().RegisterScene("Loading", BuildLoadingScene);
}

const char* FirstSceneName()
{
    return World::Get().HasScene("Loading") ? "Loading" : "Main";
}
