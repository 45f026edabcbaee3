#pragma once
// The scene objects and data checks of the prize wheel, the balloon and the attention badges.

#include <string>
#include <vector>

class Scene;

// The attention-badge manager (Main.CTAManager).
void AddBadges(Scene& scene);
// The --validate-data check of the wheel's and the balloon's files.
void ValidateWheelData(std::vector<std::string>& problems);
