/*
 * Runs a one-way timer from WAIT through FADE_IN to TAPPING; each enable puts it back to WAIT, and
 * TAPPING has no way out except that restart.
 */
#include "features/chef/cChefTapFinger.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"

cChefTapFinger::cChefTapFinger() : m_TapTrigger(Animator::StringToHash("Tap")) {}

void cChefTapFinger::OnEnable()
{
    // A trigger left pending by an earlier run would otherwise start the tapping while the finger
    // is still waiting.
    if (m_Animator != nullptr && m_Animator->HasController())
        m_Animator->ResetTrigger(m_TapTrigger);
    if (m_Finger != nullptr)
        m_Finger->SetActive(false);
    SetState(eState::WAIT);
}

void cChefTapFinger::SetState(eState state)
{
    m_State = state;
    // Each threshold in Update counts from its state's start.
    m_fStateTimer = 0.0f;
}

void cChefTapFinger::Update()
{
    m_fStateTimer += Time::DeltaTime();
    switch (m_State)
    {
    case eState::WAIT:
        if (m_fStateTimer > WAIT_TIME)
        {
            SetState(eState::FADE_IN);
            if (m_Finger != nullptr)
                m_Finger->SetActive(true);
        }
        break;
    case eState::FADE_IN:
        if (m_fStateTimer >= FADE_IN_TIME)
        {
            SetState(eState::TAPPING);
            if (m_Animator != nullptr && m_Animator->HasController())
                m_Animator->SetTrigger(m_TapTrigger);
        }
        break;
    case eState::TAPPING:
        break;
    }
}
