#pragma once
// The page system's objects in a scene being built.

class Scene;

// Adds, in creation order: the interface camera's object "UICamera" (with the screenshot helper),
// the interface canvas "UI" (scaled from 1080 × 1920), the event system, the UI manager and the
// popup manager. The touch router and the game manager, which the page system reports to, are
// added too when the scene has none yet (their own parts of the game then take them over).
void AddPageSystem(Scene& scene);
