#pragma once
// The first finger's touches as the headless driver makes them, through the real input path
// (Input::Push), one frame after each step; the script commands and the headless player share them.

#include "engine/Math.h"

#include <functional>

namespace Touches
{
using RunFrame = std::function<void()>;

// Longer than the main view's 0.1 s hold, so a held cake is taken up in either earning mode.
constexpr double HOLD_SECONDS = 0.15;

// Frames of that frame time that last at least that long (one at the least).
int FramesFor(double seconds, float frameSeconds);
// Down and up at one point.
void Tap(const RunFrame& runFrame, const Vec2& point);
// Down at `from`, held there for holdFrames frames (the finger moving on the spot), moved in `steps`
// steps to `to` and lifted there, with framesAfter frames after the lift.
void Drag(const RunFrame& runFrame, const Vec2& from, const Vec2& to, int steps, int holdFrames = 0,
          int framesAfter = 1);
} // namespace Touches
