#pragma once
// Where the shop floor joins the game's scenes: the scenery, the tables (slots with their visuals,
// seats and props), the table manager and the character manager with every character template,
// all from data/floor/shop.json and data/floor/characters.json.

#include <string>
#include <vector>

class Scene;
struct cCharacterSetup;
struct cShopLayout;

// Builds the shop floor into a scene (the Main scene's builder calls it).
void AddShopFloor(Scene& scene);
// The same from given data (tests).
void AddShopFloor(Scene& scene, const cShopLayout& layout, const cCharacterSetup& characters);

// The data check of both shop files (`--validate-data`): layouts, characters and the animator
// controllers the characters and props play.
void ValidateShopFloorData(std::vector<std::string>& problems);
