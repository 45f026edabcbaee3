#pragma once
// The core loop's objects of the "Main" scene.

class Scene;

// Adds the VIP values, the app shell, the game manager, the time manager and the board.
void AddCoreLoop(Scene& scene);
