#pragma once
// The board's scene objects besides the board manager itself: the slot manager (after the board:
// it makes as many slots as the board pools cakes) and the bin manager.

class Scene;

void AddBoardServices(Scene& scene);
