#pragma once
// An animation event: at a point of a clip (normalised time 0..1), a call by name with optional
// arguments. Events reach the listeners added on the animator or animation by that name, and every
// active, enabled component on the animated object that implements IAnimationEventReceiver.

#include <string>

struct AnimationEvent
{
    float m_fTime = 0.0f; // normalised time in the clip
    std::string m_sFunction;
    std::string m_sString;
    float m_fFloat = 0.0f;
    int m_iInt = 0;
};

class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};
