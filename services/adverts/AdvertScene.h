#pragma once
// The advert objects of the game scene.

class Scene;

// Adds the advert manager's object "AdFrameworkManager" (the manager, and with it the bridge to the
// native advert library, which the library's callbacks name) and the rewarded-video flow.
void AddAdverts(Scene& scene);
