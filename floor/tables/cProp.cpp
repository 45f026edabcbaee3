/*
 * Shows and removes a prop by switching its object on and off. Switching on runs OnEnable, which
 * flattens the parts before they appear. Remove hands over to the exit animation, whose OnRemoved
 * event then switches the object off.
 */
#include "floor/tables/cProp.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"

void cProp::Awake()
{
    m_Animator = GetGameObject()->GetComponent<Animator>();
}

void cProp::OnEnable()
{
    for (GameObject* object : m_Objects)
    {
        if (object == nullptr)
        {
            continue;
        }
        Transform& transform = object->GetTransform();
        // Zero height hides the part until something scales it up; below, only the world y is
        // replaced, so x and z stay.
        transform.m_LocalScale = {1.0f, 0.0f, 1.0f};
        Vec3 position = object->WorldPosition();
        position.y = -0.025f;
        object->SetWorldPosition(position);
    }
}

void cProp::OnAnimationEvent(const AnimationEvent& event)
{
    if (event.m_sFunction == "OnRemoved")
    {
        OnRemoved();
    }
    else if (event.m_sFunction == "OnEntered")
    {
        OnEntered();
    }
}

void cProp::Show()
{
    GetGameObject()->SetActive(true);
}

bool cProp::IsShown() const
{
    return GetGameObject()->ActiveSelf();
}

void cProp::Remove()
{
    // An animator that cannot play would never send OnRemoved and the prop would stay shown, so it
    // is then switched off directly.
    if (m_Animator != nullptr && m_Animator->HasController() && m_Animator->IsActiveAndEnabled())
    {
        m_Animator->SetTrigger(m_RemoveTrigger);
        return;
    }
    GetGameObject()->SetActive(false);
}

void cProp::OnRemoved()
{
    GetGameObject()->SetActive(false);
    // The decor upgrades are told once they are built (cUpgradeManager.OnUpgradeRemoved).
}

void cProp::OnEntered()
{
    // The decor upgrades are told once they are built (cUpgradeManager.OnUpgradeEntered).
}
