#pragma once
// Settings for a whole branch of the interface: its alpha multiplies every graphic below it, and
// it can stop the branch from taking input (interactable: buttons and sliders below it do not
// react; blocks raycasts: ray casts pass through its graphics). Groups nest, multiplying alpha and
// combining the flags, unless a group ignores its parents.

#include "engine/Component.h"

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
};
