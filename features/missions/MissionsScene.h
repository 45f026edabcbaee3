#pragma once
// The missions' and delayed rewards' objects of the "Main" scene and the check of their data files.

#include <string>
#include <vector>

class Scene;

// Adds the mission manager, the delayed-reward manager and the free-coins threshold.
void AddMissions(Scene& scene);

// The check of `--validate-data`: the missions (data/config/missions.json), their texts, the card
// templates (data/ui/mission_cards.json) and the reward delays (data/config/rewards.json), each
// problem naming its file and key.
void ValidateMissionsData(std::vector<std::string>& problems);
