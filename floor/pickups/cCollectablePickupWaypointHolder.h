#pragma once
// The scene object whose children mark the floor waypoints near which thrown likes land. The
// collectables read the children's world positions once (cCollectableLike::Initialize).

#include "engine/Component.h"

#include <vector>

class GameObject;

class cCollectablePickupWaypointHolder : public Component
{
public:
    // The waypoint objects, in order (its children when created from data); drawn as small spheres
    // of radius 0.1 by editor tools only.
    std::vector<GameObject*> m_Waypoints;
};
