#pragma once
// The interface's services as scene objects of the game scene: quality (first, so that objects made
// after it read the level), audio with its listener, and haptics with its output.

class Scene;

// Adds the quality manager, the audio listener and audio manager (tables from data/audio/sounds.json)
// and the haptic manager with its output component to a scene being built.
void AddInterfaceServices(Scene& scene);
