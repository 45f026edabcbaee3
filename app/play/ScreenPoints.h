#pragma once
// Where a player would touch the board and the tables: screen points in reference pixels (origin
// top left, y down), found from the game's own layout and cameras.

#include "engine/Math.h"
#include "interface/pages/cButton.h"

#include <optional>

class cSlot;

namespace ScreenPoints
{
bool OnScreen(const Vec2& point);
// The centre of board slot I (through the interface camera); none when there is no such slot.
std::optional<Vec2> BoardSlot(int index);
// The centre of a table's collider through the main camera; none without a main camera.
std::optional<Vec2> Table(const cSlot& table);
// The centre of the first active button of that id whose centre no other element covers.
std::optional<Vec2> VisibleButton(cButton::eButton id);
} // namespace ScreenPoints
