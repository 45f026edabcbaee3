#pragma once
// The app platform layer's objects in the game scene.

class Scene;

// Adds, in creation order: the base library's manager (its editor values read from
// "config/build.json"), the back-key manager and the deep-link manager; and registers with the
// manager the consent gate and the two SDK start-ups that wait for it (the social one hands over the
// launch app link once started).
void AddPlatformServices(Scene& scene);
