#pragma once
// Frame time. The loop advances it once per frame; gameplay reads the scaled frame time, interface
// animation and loading read the unscaled one. The frame time is clamped so that a long stall (a
// debugger, a slow disk) does not become one giant step.

#include <cstdint>

namespace Time
{
// Scaled seconds of this frame (unscaled × time scale).
float DeltaTime();
// Real seconds of this frame.
float UnscaledDeltaTime();
// Scaled and unscaled seconds since the start.
double TimeSinceStart();
double UnscaledTimeSinceStart();
// Frames begun since the start (the first frame is 1).
std::int64_t FrameCount();
float TimeScale();
void SetTimeScale(float scale);

// The longest frame step allowed (seconds).
constexpr float MAX_DELTA_TIME = 0.333f;

// Called by the loop at the start of each frame with the real seconds since the last frame.
void BeginFrame(float unscaledSeconds);
// Back to the start (tests, restart).
void Reset();
} // namespace Time
