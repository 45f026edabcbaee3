#pragma once
// Where the request chooser and the premium customer join the game's scenes.

#include <string>
#include <vector>

class Scene;

// The objects "CakeRequestManager" (its bands from data/config/requests.json) and
// "PremiumCustomerManager", both reading the live game. Called by the Main scene's builder, after
// the save data and before the board.
void AddCakeRequests(Scene& scene);

// The data check of `--validate-data`: the chooser's bands and the bubble's look.
void ValidateRequestDataFiles(std::vector<std::string>& problems);
