/*
 * Moves a scroll view along one axis by turning a target value or element into a from/to pair, a
 * duration and a countdown, which LateUpdate plays out frame by frame. The scroll calls fill these
 * shared fields and set m_bAutoScrolling; LateUpdate counts down, eases and writes the position. A
 * delayed request waits in fields of its own and becomes an ordinary ScrollToElement call when its
 * timer runs out. Without a scroll view the queries give 0 or null and the setter does nothing.
 */
#include "interface/lists/cScrollViewScroller.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace
{
float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
} // namespace

void cScrollViewScroller::Awake()
{
    // A scroll view assigned beforehand is kept; the search on this object is only a fallback.
    if (m_ScrollRect == nullptr)
    {
        m_ScrollRect = GetGameObject()->GetComponent<ScrollRect>();
    }
}

RectTransform* cScrollViewScroller::m_ViewportRectTrans() const
{
    return m_ScrollRect != nullptr ? m_ScrollRect->ViewRect() : nullptr;
}

RectTransform* cScrollViewScroller::m_ContentRectTrans() const
{
    return m_ScrollRect != nullptr ? m_ScrollRect->m_Content : nullptr;
}

float cScrollViewScroller::ViewportLength() const
{
    const RectTransform* view = m_ViewportRectTrans();
    if (view == nullptr)
    {
        return 0.0f;
    }
    const Vec2 size = view->Size();
    return m_bVerticalScrollStyle() ? size.y : size.x;
}

float cScrollViewScroller::ContentLength() const
{
    const RectTransform* content = m_ContentRectTrans();
    if (content == nullptr)
    {
        return 0.0f;
    }
    const Vec2 size = content->Size();
    return m_bVerticalScrollStyle() ? size.y : size.x;
}

float cScrollViewScroller::GetCurrentNormalizedScrollValue() const
{
    if (m_ScrollRect == nullptr)
    {
        return 0.0f;
    }
    return Clamp01(m_bVerticalScrollStyle() ? m_ScrollRect->VerticalNormalizedPosition()
                                            : m_ScrollRect->HorizontalNormalizedPosition());
}

// The value is passed on as given, without clamping, so a curve that overshoots 0..1 reaches the
// scroll view as an overshoot.
void cScrollViewScroller::SetNormalizedScrollValue(float value)
{
    if (m_ScrollRect == nullptr)
    {
        return;
    }
    m_ScrollRect->SetNormalizedPosition(m_bVerticalScrollStyle() ? Vec2{0.0f, value} : Vec2{value, 0.0f});
}

// Distance is in normalised units and its sign is dropped. With the default limits of 0 and 2
// seconds, a move from 0.75 to 0.5 takes 0.5 seconds.
float cScrollViewScroller::DurationFor(float distance) const
{
    return Lerp(m_AutoScrollDurationLimits.m_fMin, m_AutoScrollDurationLimits.m_fMax,
                Clamp01(std::fabs(distance)));
}

void cScrollViewScroller::ScrollToValue(float toValue, bool instant)
{
    const float from = GetCurrentNormalizedScrollValue();
    const float duration = DurationFor(toValue - from);
    if (duration <= 0.0f)
    {
        return;
    }
    m_fAutoScrollFromValue = from;
    m_fAutoScrollToValue = toValue;
    m_fAutoScrollDuration = duration;
    // An instant request starts with its countdown spent, so the next LateUpdate lands on the
    // target and raises OnScrollFinished; the position does not change within this call.
    m_fAutoScrollTimer = instant ? 0.0f : duration;
    m_bAutoScrolling = true;
}

void cScrollViewScroller::ScrollToElement(GameObject* element, bool instant)
{
    if (element == nullptr)
    {
        return;
    }
    ScrollToElement(element->GetComponent<RectTransform>(), instant);
}

void cScrollViewScroller::ScrollToElement(RectTransform* element, bool instant)
{
    RectTransform* content = m_ContentRectTrans();
    if (element == nullptr || content == nullptr)
    {
        return;
    }
    const bool vertical = m_bVerticalScrollStyle();
    const Rect rect = content->GetRect();
    const float contentMin = vertical ? rect.y : rect.x;
    const float contentMax = vertical ? rect.y + rect.h : rect.x + rect.w;
    // The view's centre can travel only between half a viewport inside either end of the content.
    // With content from -1000 to 0 and a viewport of 400, lo is -800 and hi is -200: a pivot at
    // -500 gives (-500 + 800) / 600 = 0.5, and one at -100 is held at -200 and gives 1.
    const float halfView = ViewportLength() * 0.5f;
    const float lo = contentMin + halfView;
    const float hi = contentMax - halfView;
    if (hi - lo <= 0.0f)
    {
        return; // the content fits the viewport: there is nothing to scroll
    }
    // The element's pivot in the content's own space (y up).
    const Vec2 local = content->ScreenToLocal(element->LocalToScreen(Vec2{}));
    const float p = vertical ? local.y : local.x;
    const float from = GetCurrentNormalizedScrollValue();
    const float to = Clamp01((std::clamp(p, lo, hi) - lo) / (hi - lo));
    const float duration = DurationFor(to - from);
    // Unlike in ScrollToValue, instant here writes the position at once, drops a running scroll
    // and raises no event.
    if (instant)
    {
        m_bAutoScrolling = false;
        SetNormalizedScrollValue(to);
        return;
    }
    if (duration > 0.0f)
    {
        m_fAutoScrollFromValue = from;
        m_fAutoScrollToValue = to;
        m_fAutoScrollDuration = duration;
        m_fAutoScrollTimer = duration;
        m_bAutoScrolling = true;
        SetNormalizedScrollValue(from);
        return;
    }
    SetNormalizedScrollValue(to);
}

void cScrollViewScroller::ScrollToElementDelayed(GameObject* element, float delay, bool instant)
{
    if (element == nullptr)
    {
        return;
    }
    ScrollToElementDelayed(element->GetComponent<RectTransform>(), delay, instant);
}

// Holds one request at a time, so a later call replaces a waiting one. The element is kept as a
// plain pointer and must outlive the delay. A delay of 0 or less fires on the next LateUpdate, and
// CancelAutoScroll does not clear the request.
void cScrollViewScroller::ScrollToElementDelayed(RectTransform* element, float delay, bool instant)
{
    if (element == nullptr)
    {
        return;
    }
    m_DelayedScrollElement = element;
    m_fDelayedScrollTimer = std::max(0.0f, delay);
    m_bDelayedInstant = instant;
}

void cScrollViewScroller::LateUpdate()
{
    const float dt = Time::UnscaledDeltaTime();
    if (m_DelayedScrollElement != nullptr)
    {
        m_fDelayedScrollTimer -= dt;
        if (m_fDelayedScrollTimer <= 0.0f)
        {
            RectTransform* element = m_DelayedScrollElement;
            m_DelayedScrollElement = nullptr;
            ScrollToElement(element, m_bDelayedInstant);
        }
    }
    // Runs after the delayed request, so an animated scroll begun just above already advances by
    // this frame's time.
    if (m_bAutoScrolling)
    {
        m_fAutoScrollTimer = std::max(0.0f, m_fAutoScrollTimer - dt);
        if (m_fAutoScrollTimer <= 0.0f)
        {
            m_bAutoScrolling = false;
            OnScrollFinished.Raise();
        }
        // Progress is the elapsed share of the duration: with 0.5 of 2 seconds left, t is 0.75.
        const float t =
            m_fAutoScrollDuration > 0.0f ? 1.0f - m_fAutoScrollTimer / m_fAutoScrollDuration : 1.0f;
        SetNormalizedScrollValue(
            Lerp(m_fAutoScrollFromValue, m_fAutoScrollToValue, m_AutoScrollCurve.Evaluate(t)));
    }
}
