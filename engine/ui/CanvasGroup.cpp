#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject* object)
{
    for (const GameObject* o = object; o != nullptr; o = o->Parent())
    {
        if (!o->HoldsLookupKind(LOOKUP_CANVAS_GROUP))
        {
            continue;
        }
        for (const auto& component : o->Components())
        {
            if ((component->LookupKind() & LOOKUP_CANVAS_GROUP) == 0)
            {
                continue;
            }
            const auto* group = static_cast<const CanvasGroup*>(component.get());
            if (!group->Enabled())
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
