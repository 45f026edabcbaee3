#pragma once
// What the touch router (cInputManager) hands the first finger's touches to. One receiver is
// registered at a time; positions are screen points (reference pixels, origin top left, y down).

#include "engine/Math.h"

class IReceiveInput
{
public:
    virtual ~IReceiveInput() = default;

    // The movement (pixels at 212 dots per inch) a press needs to count as a swipe; asked once, at
    // registration.
    virtual float GetMinimumSwipeLength() = 0;
    // The first finger went down on the game view (not over an interface button).
    virtual void ProcessTapDown(const Vec2& position) = 0;
    // The followed press moved.
    virtual void ProcessHeldDown(const Vec2& position) = 0;
    // The followed press lifted: where it went down and where it lifted.
    virtual void ProcessTapUp(const Vec2& start, const Vec2& end) = 0;
    // The followed press moved past the swipe length (at most once per press).
    virtual void ProcessSwipe(const Vec2& start, const Vec2& end) = 0;
    // The first finger went down over an interface button; no press is followed.
    virtual void ProcessUITap(const Vec2& position) = 0;
};
