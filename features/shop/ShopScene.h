#pragma once
// The in-game shop's objects of the "Main" scene and the check of their data files.

#include <string>
#include <vector>

class Scene;

// Adds the shop manager (free video cake, deliveries, upgrade-chance offer) and the boosts on sale.
// After the board: the shop's page builds one card per tier when the pages are made.
void AddShop(Scene& scene);

// The check of `--validate-data`: the boosts (data/config/boosts.json) and the shop's offer
// (data/config/store.json), each problem naming its file and key.
void ValidateShopData(std::vector<std::string>& problems);
