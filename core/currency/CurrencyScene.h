#pragma once
// The coins and likes in the game scene.

class Scene;

// Adds the currency manager's object ("CurrencyManager") with its editor data read from
// cCurrencyManager::DATA_FILE. Add it after the save data, so that it hears OnGameDataStart.
void AddCurrencies(Scene& scene);
