#pragma once
// Settings for a whole branch of the interface: its alpha multiplies every graphic below it, and
// it can stop the branch from taking input (interactable: buttons and sliders below it do not
// react; blocks raycasts: ray casts pass through its graphics). Groups nest, multiplying alpha and
// combining the flags, unless a group ignores its parents.

#include "engine/Component.h"

#include <span>
#include <vector>

class GameObject;

class CanvasGroup : public Component
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_CANVAS_GROUP;
    using LookupKindClass = CanvasGroup;

    float m_fAlpha = 1.0f;
    bool m_bInteractable = true;
    bool m_bBlocksRaycasts = true;
    bool m_bIgnoreParentGroups = false;

    // Whether the enabled groups at and above an object let its elements be interacted with.
    static bool AllowsInteraction(const GameObject* object);
    // The same answer from the groups at and above an object, nearest first (GroupsAbove): the
    // groups stay the same while the hierarchy does, their settings are read now.
    static bool AllowsInteraction(std::span<const CanvasGroup* const> groups)
    {
        for (const CanvasGroup* group : groups)
        {
            bool allows = true;
            if (group->SettlesInteraction(allows))
            {
                return allows;
            }
        }
        return true;
    }
    // Whether this group settles the question for everything below it: switched on, and either not
    // interactable or ignoring its parents. `allows` is then its answer.
    bool SettlesInteraction(bool& allows) const
    {
        allows = m_bInteractable;
        return Enabled() && (!m_bInteractable || m_bIgnoreParentGroups);
    }
    // Lists the groups at and above an object, nearest first, each object's in component order.
    static void GroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out);
};
