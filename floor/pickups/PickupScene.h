#pragma once
// Where the pickups join the game's scenes.

class GameObject;
class Scene;

// The shop's part: the floor waypoint holder (from the settings' waypoints) and the coin popup
// manager. Called by the Main scene's builder.
void AddFloorPickups(Scene& scene);

// The pickup overlay page's script: the pickup manager (the page's OnAwake registers it).
void AddPickupOverlayScripts(GameObject& pageObject);
