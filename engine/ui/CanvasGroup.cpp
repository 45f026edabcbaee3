#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject* object)
{
    for (const GameObject* o = object; o != nullptr; o = o->Parent())
    {
        for (const auto& component : o->Components())
        {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || !group->Enabled())
            {
                continue;
            }
            if (!group->m_bInteractable)
            {
                return false;
            }
            if (group->m_bIgnoreParentGroups)
            {
                return true;
            }
        }
    }
    return true;
}
