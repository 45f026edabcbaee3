#pragma once
// The player prompts' objects in the game scene: the notification manager with its prompt rules,
// and the rate-me manager.

class Scene;

void AddPlayerPrompts(Scene& scene);
