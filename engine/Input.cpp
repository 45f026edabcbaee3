/*
 * Buffers touches and keys so that readers see one fixed set per frame. Push and PushKey add to
 * the queued lists; BeginFrame turns these into the frame lists and updates the finger state, so
 * nothing pushed shows before the next BeginFrame.
 */
#include "engine/Input.h"

#include <array>

namespace Input
{
namespace
{
constexpr int MAX_FINGERS = 10;

struct State
{
    std::vector<Touch> queued;
    std::vector<Touch> frame;
    std::vector<eKey> queuedKeys;
    std::vector<eKey> frameKeys;
    std::array<bool, MAX_FINGERS> down{};
    std::array<Vec2, MAX_FINGERS> position{};
};

State& S()
{
    static State state;
    return state;
}
} // namespace

void Push(int finger, ePhase phase, const Vec2& position)
{
    // BeginFrame indexes its arrays with this number unchecked, so the range is enforced here.
    if (finger < 0 || finger >= MAX_FINGERS)
    {
        return;
    }
    S().queued.push_back(Touch{finger, phase, position});
}

void BeginFrame()
{
    State& s = S();
    s.frame.clear();
    s.frame.swap(s.queued);
    for (const Touch& t : s.frame)
    {
        // The last touch wins: a DOWN and an UP in one frame leave the finger up, though both stay
        // in the list.
        s.down[t.m_iFinger] = t.m_Phase != ePhase::UP;
        s.position[t.m_iFinger] = t.m_Position;
    }
    s.frameKeys.clear();
    s.frameKeys.swap(s.queuedKeys);
}

const std::vector<Touch>& FrameTouches()
{
    return S().frame;
}

bool IsFingerDown(int finger)
{
    return finger >= 0 && finger < MAX_FINGERS && S().down[finger];
}

Vec2 FingerPosition(int finger)
{
    return finger >= 0 && finger < MAX_FINGERS ? S().position[finger] : Vec2{};
}

void Reset()
{
    S() = State{};
}

void PushKey(eKey key)
{
    S().queuedKeys.push_back(key);
}

const std::vector<eKey>& FrameKeys()
{
    return S().frameKeys;
}
} // namespace Input
