#pragma once
// Touches. The window turns mouse and touch events into per-finger down, move and up; the headless
// driver feeds the same queue. Positions are reference-resolution pixels (origin top left). Each
// frame the queued touches become that frame's events, which input receivers read.

#include "engine/Math.h"

#include <vector>

namespace Input
{
enum class ePhase
{
    DOWN,
    MOVE,
    UP,
};

struct Touch
{
    int m_iFinger = 0;
    ePhase m_Phase = ePhase::DOWN;
    Vec2 m_Position;
};

// Queues a touch for the next frame (main thread).
void Push(int finger, ePhase phase, const Vec2& position);
// Moves the queued touches into this frame's list (called by the world at the start of a frame).
void BeginFrame();
// This frame's touches, in the order they happened.
const std::vector<Touch>& FrameTouches();
// Fingers down now, with their last position.
bool IsFingerDown(int finger);
Vec2 FingerPosition(int finger);
// Forgets everything (tests, restart).
void Reset();

// Keys the game listens to.
enum class eKey
{
    BACK,
};
void PushKey(eKey key);
// Keys pressed this frame.
const std::vector<eKey>& FrameKeys();
} // namespace Input
