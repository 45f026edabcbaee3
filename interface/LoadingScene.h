#pragma once
// The loading scene "Loading", the first scene of the game: the bar, a tip, and the sequence that
// loads "Main" behind them (cLoadingScreen).

class Scene;

// Builds the loading scene's objects; the layout comes from ui/loading.json in the data folder.
void BuildLoadingScene(Scene& scene);
