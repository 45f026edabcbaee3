/*
 * Deactivates the component's own object, by direct call or animation event; other events are
 * ignored.
 */
#include "interface/pages/cAnimEventTurnOff.h"

#include "engine/GameObject.h"

void cAnimEventTurnOff::TurnOffObject()
{
    GetGameObject()->SetActive(false);
}

void cAnimEventTurnOff::OnAnimationEvent(const AnimationEvent& event)
{
    if (event.m_sFunction == "TurnOffObject")
    {
        TurnOffObject();
    }
}
