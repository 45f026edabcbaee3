/*
 * Turns pointer events, the element's own flag and the canvas groups above it into one state, and
 * tints a graphic to match. Pointer handlers only update two flags and reapply the tint; StateFor
 * derives the state from them each time, so no state is stored. FindAround must run before the
 * cached groups or own graphic are read, and it searches again only when the world's hierarchy
 * version differs from the one last seen.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

inline void Selectable::FindAround() const
{
    const long long version = World::Get().HierarchyVersion();
    if (m_iFoundVersion != version)
    {
        FindAroundNow(version);
    }
}

void Selectable::FindAroundNow(long long version) const
{
    const GameObject* object = GetGameObject();
    CanvasGroup::GroupsAbove(object, m_GroupsAbove);
    m_OwnGraphic = object != nullptr ? object->GetComponent<Graphic>() : nullptr;
    m_iFoundVersion = version;
}

bool Selectable::IsInteractable() const
{
    if (!m_bInteractable)
    {
        return false;
    }
    FindAround();
    // Only the list of groups is cached. Whether they allow use is asked on every call.
    return CanvasGroup::AllowsInteraction(m_GroupsAbove);
}

Graphic* Selectable::TargetGraphic() const
{
    if (m_TargetGraphic != nullptr)
    {
        return m_TargetGraphic;
    }
    FindAround();
    return m_OwnGraphic;
}

// The order sets the priority: disabled wins over a press, and a press over hovering.
inline Selectable::eState Selectable::StateFor(bool interactable) const
{
    if (!interactable)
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
    // Also reached when a press has slid off the element. The press flag stays set, so sliding
    // back in shows PRESSED again.
    return eState::NORMAL;
}

Selectable::eState Selectable::CurrentState() const
{
    return StateFor(IsInteractable());
}

void Selectable::OnPointerDown(PointerEventData& /*data*/)
{
    // A press that begins while the element is unusable is not recorded, so enabling it under a
    // held finger does not show it as pressed.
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
    // Clears both flags so the element does not come back pressed or highlighted from before it
    // was disabled.
    m_bPointerDown = false;
    m_bPointerInside = false;
    ApplyTint();
}

void Selectable::LateUpdate()
{
    // Needed every frame because SetInteractable changes only its flag and applies no tint itself.
    ApplyTint();
}

void Selectable::ApplyTint()
{
    if (m_Transition != eTransition::COLOR_TINT)
    {
        return;
    }
    FindAround();
    // The same choice as TargetGraphic, made here without a second FindAround.
    Graphic* graphic = m_TargetGraphic != nullptr ? m_TargetGraphic : m_OwnGraphic;
    if (graphic == nullptr)
    {
        return;
    }
    // The groups were found just now, so the state is read without looking for them again.
    const bool interactable = m_bInteractable && CanvasGroup::AllowsInteraction(m_GroupsAbove);
    switch (StateFor(interactable))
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
