/*
 * Sends pointer clicks and direct calls through one check before listeners run.
 */
#include "engine/ui/Button.h"

bool Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return false;
    }
    m_OnClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& /*data*/)
{
    Press();
}
