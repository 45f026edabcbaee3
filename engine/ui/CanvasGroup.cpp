/*
 * Walks from an object up through its parents to find the groups that govern it, either answering
 * at once whether interaction is allowed or listing the groups so that the answer can be read from
 * them later.
 */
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
        for (std::size_t i = 0; i < o->Components().size(); ++i)
        {
            if ((o->ComponentKind(i) & LOOKUP_CANVAS_GROUP) == 0)
            {
                continue;
            }
            const auto* group = static_cast<const CanvasGroup*>(o->Components()[i].get());
            bool allows = true;
            // An enabled, interactable group that does not ignore its parents settles nothing, so
            // the search goes on to the next group up.
            if (group->SettlesInteraction(allows))
            {
                return allows;
            }
        }
    }
    return true;
}

void CanvasGroup::GroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out)
{
    out.clear();
    for (const GameObject* o = object; o != nullptr; o = o->Parent())
    {
        if (!o->HoldsLookupKind(LOOKUP_CANVAS_GROUP))
        {
            continue;
        }
        for (std::size_t i = 0; i < o->Components().size(); ++i)
        {
            if ((o->ComponentKind(i) & LOOKUP_CANVAS_GROUP) != 0)
            {
                // Disabled groups are listed too, since whether a group is enabled is read only
                // when the list is evaluated.
                out.push_back(static_cast<const CanvasGroup*>(o->Components()[i].get()));
            }
        }
    }
}
