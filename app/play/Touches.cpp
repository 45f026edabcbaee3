/*
 * Plays finger gestures by pushing input events and running frames between them, so that the game
 * handles one step before the next arrives.
 */
#include "app/play/Touches.h"

#include "engine/Input.h"

#include <algorithm>
#include <cmath>

namespace Touches
{
int FramesFor(double seconds, float frameSeconds)
{
    // Rounds up: 0.15 s at 0.02 s a frame is 7.5, so 8 frames; a frame time of zero or less gives
    // 1 without dividing.
    return frameSeconds > 0.0f ? std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds))) : 1;
}

void Tap(const RunFrame& runFrame, const Vec2& point)
{
    Input::Push(0, Input::ePhase::DOWN, point);
    runFrame();
    Input::Push(0, Input::ePhase::UP, point);
    runFrame();
}

void Drag(const RunFrame& runFrame, const Vec2& from, const Vec2& to, int steps, int holdFrames,
          int framesAfter)
{
    Input::Push(0, Input::ePhase::DOWN, from);
    runFrame();
    for (int i = 0; i < holdFrames; ++i)
    {
        Input::Push(0, Input::ePhase::MOVE, from);
        runFrame();
    }
    // Starts at 1 because the finger is already at the start point; the last step has t = 1 and
    // lands on the target.
    for (int i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::Push(0, Input::ePhase::MOVE, from + (to - from) * t);
        runFrame();
    }
    Input::Push(0, Input::ePhase::UP, to);
    for (int i = 0; i < framesAfter; ++i)
    {
        runFrame();
    }
}
} // namespace Touches
