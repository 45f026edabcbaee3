#pragma once
// The interface visual of one board slot: its plate, the hover and merge highlights, the faded copy
// of its cake while the cake is away, and the timer bar while the cake is eaten at a table. The
// slot (cSlot) decides what shows; the visual only draws it. The plate is the slot's touch target:
// ray casts hit the plate, whose parent carries this component.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationCurve.h"

#include <cstdint>

class GameObject;
class Image;
class RectTransform;
class Slider;
class cMergeItemData;
class cSlot;
struct cTransform;

class cDisplaySlot : public Component
{
public:
    GameObject* m_MergeHighlight = nullptr;
    GameObject* m_HoverHighlight = nullptr;
    RectTransform* m_Plate = nullptr;
    Image* m_GhostImage = nullptr;
    RectTransform* m_GhostImageHolder = nullptr;
    GameObject* m_Animation = nullptr; // the appear animation's object (none: no animation)
    GameObject* m_Timer = nullptr;
    Image* m_TimerSlider = nullptr; // the bar, filled 0..1
    cSlot* m_Slot = nullptr;
    Vec3 m_StartScale{1.0f, 1.0f, 1.0f};
    AnimationCurve m_SquidgeY;
    float m_fSquidgeTime = 0.0f;
    float m_fSquidgeTimer = -1.0f;
    // The appear animation: a pop from small to full size over m_fAppearTime (-1 when idle).
    float m_fAppearTime = 0.3f;
    float m_fAppearTimer = -1.0f;

    void SetHoverHighlightActive(bool active);
    void SetMergeHighlightActive(bool active);
    // Shows or hides the faded copy; with a tier record its picture, offset and scale. The level and
    // flag placement are not used.
    void SetGhostActive(bool active, std::int32_t level, const cMergeItemData* data,
                        const cTransform* flagTransform, const Vec3& offset, const Vec3& scale);
    void SetTimerActive(bool active, float amount);
    void PlayAppearAnim();
    void Squidge();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
