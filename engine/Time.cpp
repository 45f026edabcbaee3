/*
 * Holds the frame clock in one static State: BeginFrame advances it and the getters read it, so
 * times and deltas stay fixed within a frame.
 */
#include "engine/Time.h"

#include <algorithm>

namespace Time
{
namespace
{
struct State
{
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frames = 0;
    float scale = 1.0f;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

float DeltaTime()
{
    return S().delta;
}
float UnscaledDeltaTime()
{
    return S().unscaledDelta;
}
double TimeSinceStart()
{
    return S().time;
}
double UnscaledTimeSinceStart()
{
    return S().unscaledTime;
}
std::int64_t FrameCount()
{
    return S().frames;
}
float TimeScale()
{
    return S().scale;
}
void SetTimeScale(float scale)
{
    // A negative scale becomes 0, so scaled time can stand still but not run backwards. The
    // current delta keeps the old scale until the next BeginFrame.
    S().scale = std::max(0.0f, scale);
}

void BeginFrame(float unscaledSeconds)
{
    State& s = S();
    // The clamp comes before the scale: a 2 second stall at scale 2 gives 0.333 unscaled and 0.666
    // scaled. The totals add these clamped steps, so they fall behind the wall clock after a
    // stall.
    s.unscaledDelta = std::clamp(unscaledSeconds, 0.0f, MAX_DELTA_TIME);
    s.delta = s.unscaledDelta * s.scale;
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
    ++s.frames;
}

void Reset()
{
    S() = State{};
}
} // namespace Time
