/*
 * Builds the scene objects the pickups need from one read of the settings. The waypoints are
 * copied out first, then the same settings object is handed on to the coin popup manager.
 */
#include "floor/pickups/PickupScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectablePickupWaypointHolder.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/pickups/cPickupSettings.h"

#include <memory>
#include <string>
#include <utility>

void AddFloorPickups(Scene& scene)
{
    cPickupSettings settings;
    settings.Load();
    GameObject* holderObject = scene.CreateObject("CollectablePickupWaypoints");
    auto* holder = holderObject->AddComponent<cCollectablePickupWaypointHolder>();
    for (std::size_t i = 0; i < settings.m_Waypoints.size(); ++i)
    {
        const auto& point = settings.m_Waypoints[i];
        GameObject* waypoint = holderObject->CreateChild("Waypoint" + std::to_string(i));
        waypoint->GetTransform().m_LocalPosition = {point[0], point[1], point[2]};
        holder->m_Waypoints.push_back(waypoint);
    }
    // The coin popups take their values from the same file, read once here.
    GameObject* spaffObject = scene.CreateObject("CoinSpaffManager", false);
    // The move empties the local settings, so the waypoint loop has to come before it. The object
    // is activated only after m_Settings is set, so that the manager's Awake finds it and does not
    // load the file again.
    spaffObject->AddComponent<cCoinSpaffManager>()->m_Settings =
        std::make_shared<const cPickupSettings>(std::move(settings));
    spaffObject->SetActive(true);
}

void AddPickupOverlayScripts(GameObject& pageObject)
{
    // Calling this twice on a page keeps the first manager.
    if (pageObject.GetComponent<cPickupManager>() == nullptr)
    {
        pageObject.AddComponent<cPickupManager>();
    }
}
