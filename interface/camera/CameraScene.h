#pragma once
// The shop's main camera as a scene object of the game scene ("Main Camera": the orthographic
// Camera, its render data with the clipping band, and the camera manager with the placements of
// data/config/camera.json), and the safe-area parts that go on the interface's objects.

class Scene;

// Adds the main camera to a scene being built, standing at the first placement, and puts the
// safe-area part beside the UI manager and the reference-resolution publisher on the "UI" object
// when the page system is already in the scene. Call after the page system and the quality manager.
void AddShopCamera(Scene& scene);
