#pragma once
// The small finger hint inside the chef page's tap-to-continue holder: each time it is switched on
// it waits WAIT_TIME seconds with its finger hidden, shows the finger, and FADE_IN_TIME later starts
// tapping (the animator trigger "Tap").

#include "engine/Component.h"

#include <cstdint>

class Animator;
class GameObject;

class cChefTapFinger : public Component
{
public:
    enum class eState : std::int32_t
    {
        WAIT = 0,
        FADE_IN = 1,
        TAPPING = 2,
    };

    static constexpr float WAIT_TIME = 1.5f;
    static constexpr float FADE_IN_TIME = 0.5f;

    eState m_State = eState::WAIT;
    float m_fStateTimer = 0.0f;
    int m_TapTrigger;
    Animator* m_Animator = nullptr;
    GameObject* m_Finger = nullptr;

    cChefTapFinger();

    void OnEnable() override;
    void Update() override;

private:
    void SetState(eState state);
};
