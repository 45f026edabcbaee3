/*
 * Keeps a value within its limits and shows it through the anchors of a fill and a handle. Every
 * change, from code or pointer, goes through Set, which clamps, stores, moves the visuals and then
 * notifies if asked. Pointer input is measured along the track as a share from 0 to 1 and turned
 * into a value from there.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void Slider::SetMinValue(float value)
{
    m_fMinValue = value;
    // Fits the current value to the new limits, which may change it and call the listeners.
    Set(m_fValue, true);
}

void Slider::SetMaxValue(float value)
{
    m_fMaxValue = value;
    Set(m_fValue, true);
}

void Slider::SetWholeNumbers(bool whole)
{
    m_bWholeNumbers = whole;
    Set(m_fValue, true);
}

float Slider::ClampValue(float value) const
{
    // The limits may be given in either order: a minimum of 10 and a maximum of 0 clamp to 0..10.
    const float lo = std::fmin(m_fMinValue, m_fMaxValue);
    const float hi = std::fmax(m_fMinValue, m_fMaxValue);
    // NaN becomes the lower limit; if stored, it would differ from itself and count as a change on
    // every call.
    float v = std::isnan(value) ? lo : std::fmin(std::fmax(value, lo), hi);
    if (m_bWholeNumbers)
    {
        v = std::round(v);
    }
    return v;
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::Set(float value, bool notify)
{
    const float v = ClampValue(value);
    const bool changed = v != m_fValue;
    m_fValue = v;
    // Runs even when the value is unchanged, because the limits may have moved: 5 sits at 0.5 of
    // 0..10 but at 0.25 of 0..20. It also comes before the listeners, so they see the new value
    // and visuals.
    UpdateVisuals();
    if (changed && notify)
    {
        m_OnValueChanged.Invoke(v);
    }
}

float Slider::NormalizedValue() const
{
    const float range = m_fMaxValue - m_fMinValue;
    // An empty range has no meaningful share and would divide by zero.
    if (std::fabs(range) < 1e-9f)
    {
        return 0.0f;
    }
    return Mathf::Clamp01((m_fValue - m_fMinValue) / range);
}

void Slider::SetNormalizedValue(float normalized)
{
    // With limits 10 and 20, a share of 0.25 gives 12.5, which becomes 13 when only whole numbers
    // are allowed.
    SetValue(m_fMinValue + (m_fMaxValue - m_fMinValue) * Mathf::Clamp01(normalized));
}

bool Slider::IsReversed() const
{
    return m_Direction == eDirection::RIGHT_TO_LEFT || m_Direction == eDirection::TOP_TO_BOTTOM;
}

int Slider::Axis() const
{
    return m_Direction == eDirection::LEFT_TO_RIGHT || m_Direction == eDirection::RIGHT_TO_LEFT ? 0 : 1;
}

void Slider::UpdateVisuals()
{
    const float n = NormalizedValue();
    const int axis = Axis();
    auto set = [axis](Vec2& v, float value)
    {
        if (axis == 0)
        {
            v.x = value;
        }
        else
        {
            v.y = value;
        }
    };
    // Only anchors on the slider's axis are written. Reversed at 0.25, the fill spans 0.75 to 1
    // and the handle sits at 0.75.
    if (m_FillRect != nullptr)
    {
        set(m_FillRect->m_AnchorMin, IsReversed() ? 1.0f - n : 0.0f);
        set(m_FillRect->m_AnchorMax, IsReversed() ? 1.0f : n);
    }
    if (m_HandleRect != nullptr)
    {
        const float at = IsReversed() ? 1.0f - n : n;
        set(m_HandleRect->m_AnchorMin, at);
        set(m_HandleRect->m_AnchorMax, at);
    }
}

// Prefers the handle's parent, then the fill's, and falls back to this object's own rectangle.
RectTransform* Slider::Track() const
{
    if (m_HandleRect != nullptr && m_HandleRect->ParentRect() != nullptr)
    {
        return m_HandleRect->ParentRect();
    }
    if (m_FillRect != nullptr && m_FillRect->ParentRect() != nullptr)
    {
        return m_FillRect->ParentRect();
    }
    return GetGameObject()->GetComponent<RectTransform>();
}

void Slider::UpdateFromPointer(const Vec2& screen)
{
    RectTransform* track = Track();
    if (track == nullptr)
    {
        return;
    }
    const Rect rect = track->GetRect();
    const Vec2 local = track->ScreenToLocal(screen) - m_PressOffset;
    const int axis = Axis();
    const float size = axis == 0 ? rect.w : rect.h;
    if (size <= 0.0f)
    {
        return;
    }
    // Measured from the track's lower edge: a track starting at -100 with size 200 puts a local 50
    // at 0.75, or 0.25 when reversed.
    float n = axis == 0 ? (local.x - rect.x) / size : (local.y - rect.y) / size;
    n = Mathf::Clamp01(n);
    SetNormalizedValue(IsReversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    // Drops the grip from an earlier press, which would shift a press on the track.
    m_PressOffset = {};
    // Pressing the handle itself keeps the grip point; pressing the track jumps there.
    if (m_HandleRect != nullptr && m_HandleRect->ScreenRect().Contains(data.m_Position))
    {
        RectTransform* track = Track();
        if (track != nullptr)
        {
            const Rect handle = m_HandleRect->ScreenRect();
            // Gripping 6 units right of the handle's centre stores 6, which UpdateFromPointer
            // subtracts for this press and the drag after it, so the handle stays put under the
            // finger.
            m_PressOffset = track->ScreenToLocal(data.m_Position) - track->ScreenToLocal(handle.Center());
        }
    }
    UpdateFromPointer(data.m_Position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data)
{
    // The handle follows from the first movement instead of waiting for the drag threshold.
    data.m_bUseDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data)
{
    // Checked on each move, since the slider may become unusable in the middle of a drag.
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    UpdateFromPointer(data.m_Position);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Clamps the starting value and places the visuals without calling the listeners.
    Set(m_fValue, false);
}
