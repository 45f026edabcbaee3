#pragma once
// Where a player would touch the board and the tables: screen points in reference pixels (origin
// top left, y down), found from the game's own layout and cameras.

#include "engine/Math.h"
#include "interface/pages/cButton.h"

#include <optional>

class GameObject;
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
// The centre of an active interface object when it is the one a touch there reaches (it or a
// child is hit first); none otherwise.
std::optional<Vec2> VisibleObject(const GameObject& object);
} // namespace ScreenPoints
