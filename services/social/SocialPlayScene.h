#pragma once

class Scene;

// Adds the social-play manager with the local player; the game-services agent joins it on its
// first frame.
void AddSocialPlay(Scene& scene);
