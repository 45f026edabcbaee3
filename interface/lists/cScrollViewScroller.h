#pragma once
// Drives a scroll view along one axis: reads and sets its normalised position (0..1; vertical 0 is
// the bottom, horizontal 0 the left end) and scrolls smoothly to a value or to an element, over a
// duration that grows with the distance, on an easing curve, in unscaled time, so it keeps moving
// while game time is stopped. A new scroll replaces the running one; a cancelled one stops where it
// is. The end-of-frame step allocates nothing.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/anim/AnimationCurve.h"

#include <cstdint>

class GameObject;
class RectTransform;
class ScrollRect;

class cScrollViewScroller : public Component
{
public:
    enum class eScrollStyle : std::uint8_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    struct DurationLimits
    {
        float m_fMin = 0.0f; // over distance 0
        float m_fMax = 2.0f; // over the full range
    };

    ScrollRect* m_ScrollRect = nullptr;
    eScrollStyle m_ScrollStyle = eScrollStyle::Vertical;
    float m_fAutoScrollFromValue = 0.0f;
    float m_fAutoScrollToValue = 0.0f;
    DurationLimits m_AutoScrollDurationLimits;
    float m_fAutoScrollDuration = 0.0f;
    float m_fAutoScrollTimer = 0.0f;
    AnimationCurve m_AutoScrollCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    RectTransform* m_DelayedScrollElement = nullptr;
    float m_fDelayedScrollTimer = 0.0f;
    bool m_bDelayedInstant = false;

    // Raised when an animated scroll ends (not when it is cancelled).
    cEvent<> OnScrollFinished;

    // The view's normalised position on its axis, clamped to 0..1.
    float GetCurrentNormalizedScrollValue() const;
    // Sets the position on the driver's axis, and 0 on the other.
    void SetNormalizedScrollValue(float value);
    void ScrollToValue(float toValue, bool instant = false);
    // Centres the element in the viewport as far as the content allows; none is ignored.
    void ScrollToElement(RectTransform* element, bool instant = false);
    void ScrollToElement(GameObject* element, bool instant = false);
    void ScrollToElementDelayed(RectTransform* element, float delay, bool instant = false);
    void ScrollToElementDelayed(GameObject* element, float delay, bool instant = false);
    bool IsAutoScrolling() const { return m_bAutoScrolling; }
    void CancelAutoScroll() { m_bAutoScrolling = false; }

    bool m_bHorizontalScrollStyle() const { return m_ScrollStyle == eScrollStyle::Horizontal; }
    bool m_bVerticalScrollStyle() const { return m_ScrollStyle == eScrollStyle::Vertical; }
    RectTransform* m_ViewportRectTrans() const;
    RectTransform* m_ContentRectTrans() const;
    // The lengths along the driver's axis (canvas units).
    float ViewportLength() const;
    float ContentLength() const;

    // Seconds a scroll over this normalised distance takes.
    float DurationFor(float distance) const;

    void Awake() override;
    void LateUpdate() override;

private:
    bool m_bAutoScrolling = false;
};
