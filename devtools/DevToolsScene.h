#pragma once
// The developer tools' objects in the game scene: the log console (switched off), the user history
// and the debug menu host.

class Scene;

void AddDeveloperTools(Scene& scene);
