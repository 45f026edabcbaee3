#pragma once
// Answers the animation event "TurnOffObject" by switching its own object off (an element that
// hides itself at the end of its animation).

#include "engine/Component.h"
#include "engine/anim/AnimationEvent.h"

class cAnimEventTurnOff : public Component, public IAnimationEventReceiver
{
public:
    void TurnOffObject();
    void OnAnimationEvent(const AnimationEvent& event) override;
};
