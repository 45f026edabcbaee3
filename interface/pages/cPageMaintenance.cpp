// The page template's maintenance operations: they prepare a template so that touches land only
// where they are meant to and its rectangles hold no stray near-zero values. The running game never
// calls them.
//
// This engine's graphics draw themselves (there is no separate canvas renderer to strip) and its
// selectables have no keyboard or controller navigation, so those parts of the tidying have nothing
// to act on here.

#include "interface/pages/cPage.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <vector>

namespace
{
// One tolerance serves depths, angles and scales alike.
constexpr float NEAR_ZERO = 0.00051f;

// The result is a separate list that includes inactive objects, so a loop can change components
// without disturbing the search.
template <class T> std::vector<T*> AllBelow(const GameObject& root)
{
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found, true);
    return found;
}

void MakeTarget(Image* image)
{
    if (image != nullptr)
    {
        image->m_bRaycastTarget = true;
    }
}

// Snaps a value to the target when it lies within the tolerance, limit included. Tidy(0.0004, 0)
// gives 0 and Tidy(1.0003, 1) gives 1, while Tidy(0.002, 0) stays 0.002.
float Tidy(float value, float target)
{
    return std::fabs(value - target) <= NEAR_ZERO ? target : value;
}
} // namespace

void cPage::DisableAllRaycastTargets()
{
    const GameObject& root = *GetGameObject();
    for (Image* image : AllBelow<Image>(root))
    {
        image->m_bRaycastTarget = false;
    }
    for (Text* text : AllBelow<Text>(root))
    {
        text->m_bRaycastTarget = false;
    }
}

// Every target is cleared first and the later steps only switch images back on, so an image chosen
// by two steps causes no conflict. Texts are not switched back on.
void cPage::DisableAllNonEssencialRaycastTargetsSmart()
{
    GameObject& root = *GetGameObject();
    DisableAllRaycastTargets();

    if (Animator* animator = root.GetComponent<Animator>())
    {
        root.DestroyComponentImmediate(animator);
        // The member may point at the component just destroyed, so it is cleared;
        // HasTransitionAnimation then answers false instead of reading a dead pointer.
        if (m_Animator == animator)
        {
            m_Animator = nullptr;
        }
    }

    for (Button* button : AllBelow<Button>(root))
    {
        // A button's own image is preferred. Otherwise the first image below it takes the touches
        // and also becomes the button's target graphic; a button with neither is left as it is.
        if (Image* own = button->GetGameObject()->GetComponent<Image>())
        {
            own->m_bRaycastTarget = true;
        }
        else if (Image* first = button->GetGameObject()->GetComponentInChildren<Image>(true))
        {
            button->SetTargetGraphic(first);
            first->m_bRaycastTarget = true;
        }
    }

    for (ScrollRect* scroll : AllBelow<ScrollRect>(root))
    {
        // The viewport's image is the first choice. With no viewport, or one without an image, the
        // first image found from the scroll view downwards is used, and MakeTarget accepts finding
        // none.
        Image* viewport = scroll->m_Viewport != nullptr
                              ? scroll->m_Viewport->GetGameObject()->GetComponent<Image>()
                              : nullptr;
        MakeTarget(viewport != nullptr ? viewport
                                       : scroll->GetGameObject()->GetComponentInChildren<Image>(true));
    }

    for (Slider* slider : AllBelow<Slider>(root))
    {
        // Without a handle there is nothing to drag, so this step marks no image for the slider.
        if (slider->m_HandleRect == nullptr)
        {
            continue;
        }
        Image* handle = slider->m_HandleRect->GetGameObject()->GetComponent<Image>();
        MakeTarget(handle != nullptr ? handle : slider->GetGameObject()->GetComponentInChildren<Image>(true));
    }

    // Tagged images come back on whatever they belong to, which is why this pass follows the
    // general clearing.
    for (Image* image : AllBelow<Image>(root))
    {
        const GameObject& object = *image->GetGameObject();
        if (object.CompareTag(KEEP_RAYCAST_TARGET_TAG) || object.CompareTag(CANCEL_EARNING_HIGHLIGHT_TAG))
        {
            image->m_bRaycastTarget = true;
        }
    }

    for (RectTransform* rect : AllBelow<RectTransform>(root))
    {
        Transform& transform = rect->GetGameObject()->GetTransform();
        const bool placed = rect->m_AnchoredPosition.x != 0.0f || rect->m_AnchoredPosition.y != 0.0f ||
                            transform.m_LocalPosition.z != 0.0f;
        if (placed)
        {
            transform.m_LocalPosition.z = Tidy(transform.m_LocalPosition.z, 0.0f);
        }
        Vec3& angles = transform.m_LocalEulerAngles;
        // Each axis is tidied separately: a scale of (1.0004, 0.9996, 2) becomes (1, 1, 2).
        angles = {Tidy(angles.x, 0.0f), Tidy(angles.y, 0.0f), Tidy(angles.z, 0.0f)};
        Vec3& scale = transform.m_LocalScale;
        scale = {Tidy(scale.x, 1.0f), Tidy(scale.y, 1.0f), Tidy(scale.z, 1.0f)};
    }
}

// SetupAllReferences reads this tag and leaves the animation out of m_Animations, so its culling
// type stays as the template set it.
void cPage::SetAllAnimationTagsToKeepCullingType()
{
    for (LegacyAnimation* animation : AllBelow<LegacyAnimation>(*GetGameObject()))
    {
        animation->GetGameObject()->SetTag(KEEP_ANIMATION_CULLING_TAG);
    }
}

// The tag is the same one, so a legacy animation sharing an object with an animator is left out of
// m_Animations too.
void cPage::SetAllAnimatorsTagsToKeepCullingType()
{
    for (Animator* animator : AllBelow<Animator>(*GetGameObject()))
    {
        animator->GetGameObject()->SetTag(KEEP_ANIMATION_CULLING_TAG);
    }
}
