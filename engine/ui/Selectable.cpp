#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

bool Selectable::IsInteractable() const
{
    return m_bInteractable && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const
{
    if (m_TargetGraphic != nullptr)
    {
        return m_TargetGraphic;
    }
    return GetGameObject() != nullptr ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

Selectable::eState Selectable::CurrentState() const
{
    if (!IsInteractable())
    {
        return eState::DISABLED;
    }
    if (IsPressed())
    {
        return eState::PRESSED;
    }
    // A finger over the element without a press (hover) only happens with a mouse pointer.
    if (m_bPointerInside && !m_bPointerDown)
    {
        return eState::HIGHLIGHTED;
    }
    return eState::NORMAL;
}

void Selectable::OnPointerDown(PointerEventData& /*data*/)
{
    if (IsInteractable())
    {
        m_bPointerDown = true;
    }
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/)
{
    m_bPointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/)
{
    m_bPointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/)
{
    m_bPointerInside = false;
    ApplyTint();
}

void Selectable::OnEnable()
{
    ApplyTint();
}

void Selectable::OnDisable()
{
    m_bPointerDown = false;
    m_bPointerInside = false;
    ApplyTint();
}

void Selectable::LateUpdate()
{
    ApplyTint();
}

void Selectable::ApplyTint()
{
    if (m_Transition != eTransition::COLOR_TINT)
    {
        return;
    }
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr)
    {
        return;
    }
    switch (CurrentState())
    {
    case eState::NORMAL:
        graphic->SetTint(m_Colors.m_Normal);
        break;
    case eState::HIGHLIGHTED:
        graphic->SetTint(m_Colors.m_Highlighted);
        break;
    case eState::PRESSED:
        graphic->SetTint(m_Colors.m_Pressed);
        break;
    case eState::DISABLED:
        graphic->SetTint(m_Colors.m_Disabled);
        break;
    }
}
