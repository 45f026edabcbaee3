#pragma once
// The two spaces the board works in. Screen points are reference pixels, origin top left, y down
// (Input, Render, the event system). Interface-world points are the interface camera's world:
// canvas units, y up from the bottom left; cakes, slots and the bin are placed in it, and a dragged
// cake's position is the interface camera's world point of the finger.

#include "engine/Math.h"

namespace BoardSpace
{
// The interface-world point of a screen point, at depth z (through the interface camera when it
// exists, else the canvas mapping (x, 1920 - y)).
Vec3 ScreenToWorld(const Vec2& screen, float z = 0.0f);
// The screen point of an interface-world point.
Vec2 WorldToScreen(const Vec3& world);
} // namespace BoardSpace
