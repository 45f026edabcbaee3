#pragma once
// The remote data objects of the "Main" scene.

class Scene;

// Adds the remote data manager's object, the tweakables manager, the remote object manager and the
// global text parameters, in that order; before the game manager, which registers as a tweakable
// when it is created.
void AddRemoteData(Scene& scene);
