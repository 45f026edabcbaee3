#pragma once
// The progression's objects of the "Main" scene and the check of their data files.

#include <string>
#include <vector>

class Scene;

// Adds the tutorial manager (with its switch and its tutorial list), the XP levels and the feature
// unlocks.
void AddProgression(Scene& scene);

// The check of `--validate-data`: the XP table (data/config/xp.json) and the unlock levels
// (data/config/unlocks.json), each problem naming its file and key.
void ValidateProgressionData(std::vector<std::string>& problems);
