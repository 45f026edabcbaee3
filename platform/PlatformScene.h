#pragma once
// The app platform layer's objects in the game scene.

class Scene;

// Adds, in creation order: the base library's manager (its editor values read from
// "config/build.json"), the back-key manager and the deep-link manager; and queues the hand-over of
// the launch app link.
void AddPlatformServices(Scene& scene);
