/*
 * Moves a content rectangle inside a view rectangle by writing its anchored position. The steps
 * that move or report the content first call UpdateBounds, which measures both rectangles in the
 * view's local space, and CalculateOffset then tells from those bounds how far a proposed move
 * leaves an edge uncovered. A drag records its starting points once and works out each position
 * from them, while LateUpdate handles everything after release: spring, inertia and clamping.
 * LateUpdate also samples the drag speed that inertia later uses, and reports changes by comparing
 * with the state saved by UpdatePrevData.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace
{
// Lets one piece of code serve both axes: 0 picks x, any other index picks y. This overload
// returns a reference, so it can be assigned through.
float& At(Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// Returns a copy and binds to temporaries, so At(bounds.Size(), axis) works.
float At(const Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring toward a target (the usual game smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // The floor keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTarget = target;
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step went past the target: from 0 toward 10, an output of 10.4 makes both
    // sides true. The result then lands on the target with no speed left, so the spring does not
    // swing back and forth.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

// How far content pulled past an edge by `overStretching` moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize)
{
    // A view with no size would divide by zero below.
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // The result approaches viewSize but never reaches it. With a view of 100, a pull of 20 gives
    // (1 - 1/1.11) * 100, about 9.9, and a pull of 100 gives about 35.5. The sign of the pull is
    // kept.
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * sign;
}
} // namespace

RectTransform* ScrollRect::ViewRect() const
{
    if (m_Viewport != nullptr)
    {
        return m_Viewport;
    }
    return GetGameObject() != nullptr ? GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

// Must run again after the content or view changes, because CalculateOffset and the normalised
// positions read only the stored bounds. Without a view or content both bounds become empty.
void ScrollRect::UpdateBounds()
{
    RectTransform* view = ViewRect();
    if (view == nullptr || m_Content == nullptr)
    {
        m_ViewBounds = {};
        m_ContentBounds = {};
        return;
    }
    const RectTransform::Placement viewPlacement = view->ComputePlacement();
    // Local space has its origin at the pivot, so a width of 200 with pivot 0.5 runs from -100 to
    // 100.
    const Rect viewRect{-viewPlacement.m_Pivot.x * viewPlacement.m_Size.x,
                        -viewPlacement.m_Pivot.y * viewPlacement.m_Size.y, viewPlacement.m_Size.x,
                        viewPlacement.m_Size.y};
    m_ViewBounds = Bounds{{viewRect.x, viewRect.y}, {viewRect.x + viewRect.w, viewRect.y + viewRect.h}};

    // The content's corners in the viewport's own space.
    const RectTransform::Placement contentPlacement = m_Content->ComputePlacement();
    const Vec2 size = contentPlacement.m_Size;
    const Vec2 localMin{-contentPlacement.m_Pivot.x * size.x, -contentPlacement.m_Pivot.y * size.y};
    const Vec2 corners[2] = {localMin, localMin + size};
    // Starts inside out, so the first corner replaces both limits.
    Bounds content{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                   {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // Pairs the x of one corner with the y of the other to visit all four, and grows an
    // axis-aligned box around them in view space.
    for (const Vec2& cx : corners)
    {
        for (const Vec2& cy : corners)
        {
            const Vec2 screen = RectTransform::LocalToScreen(contentPlacement, Vec2{cx.x, cy.y});
            const Vec2 p = RectTransform::ScreenToLocal(viewPlacement, screen);
            content.m_Min = {std::fmin(content.m_Min.x, p.x), std::fmin(content.m_Min.y, p.y)};
            content.m_Max = {std::fmax(content.m_Max.x, p.x), std::fmax(content.m_Max.y, p.y)};
        }
    }

    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Vec2 contentSize = content.Size();
    Vec2 contentCenter = (content.m_Min + content.m_Max) * 0.5f;
    const Vec2 excess = m_ViewBounds.Size() - contentSize;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (At(excess, axis) > 0.0f)
        {
            // Shifts the centre so that the widened box grows away from the pivot. With a view of
            // 0..100 and content of 0..40 with pivot 0, the excess is 60 and the centre goes from
            // 20 to 50, giving 0..100: content resting at its pivot side counts as in place.
            At(contentCenter, axis) -= At(excess, axis) * (At(m_Content->m_Pivot, axis) - 0.5f);
            At(contentSize, axis) = At(m_ViewBounds.Size(), axis);
        }
    }
    m_ContentBounds = Bounds{contentCenter - contentSize * 0.5f, contentCenter + contentSize * 0.5f};
}

// Returns the correction to add after moving the content by delta so that no edge is left
// uncovered; zero means the move is fine. With a view of 0..100 and content of 0..300, a delta of
// 20 gives -20, and a delta of -250 leaves the right edge at 50 and gives 50. The 0.001 margins
// keep rounding errors from counting as a gap.
Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const
{
    Vec2 offset;
    if (m_MovementType == eMovementType::UNRESTRICTED)
    {
        return offset;
    }
    Vec2 min = m_ContentBounds.m_Min;
    Vec2 max = m_ContentBounds.m_Max;
    if (m_bHorizontal)
    {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = m_ViewBounds.m_Max.x - max.x;
        const float minOffset = m_ViewBounds.m_Min.x - min.x;
        if (minOffset < -0.001f)
        {
            offset.x = minOffset;
        }
        else if (maxOffset > 0.001f)
        {
            offset.x = maxOffset;
        }
    }
    if (m_bVertical)
    {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = m_ViewBounds.m_Max.y - max.y;
        const float minOffset = m_ViewBounds.m_Min.y - min.y;
        if (maxOffset > 0.001f)
        {
            offset.y = maxOffset;
        }
        else if (minOffset < -0.001f)
        {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Keeps the current coordinate on a switched-off axis, and measures the bounds again after a real
// move so they match the new position.
void ScrollRect::SetContentAnchoredPosition(Vec2 position)
{
    if (m_Content == nullptr)
    {
        return;
    }
    if (!m_bHorizontal)
    {
        position.x = m_Content->m_AnchoredPosition.x;
    }
    if (!m_bVertical)
    {
        position.y = m_Content->m_AnchoredPosition.y;
    }
    if (position != m_Content->m_AnchoredPosition)
    {
        m_Content->m_AnchoredPosition = position;
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis)
{
    UpdateBounds();
    const float contentSize = At(m_ContentBounds.Size(), axis);
    const float viewSize = At(m_ViewBounds.Size(), axis);
    // Nothing to scroll on this axis, and the division below would be by about zero, so the answer
    // is just one end or the other.
    if (contentSize <= viewSize + 1e-4f)
    {
        return At(m_ViewBounds.m_Min, axis) > At(m_ContentBounds.m_Min, axis) ? 1.0f : 0.0f;
    }
    // The share of the hidden length lying before the view: with a view of 0..100 and content of
    // -50..250, that is 50 / 200 = 0.25.
    return (At(m_ViewBounds.m_Min, axis) - At(m_ContentBounds.m_Min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis)
{
    if (m_Content == nullptr)
    {
        return;
    }
    UpdateBounds();
    const float hidden = At(m_ContentBounds.Size(), axis) - At(m_ViewBounds.Size(), axis);
    // The inverse of NormalizedOnAxis: for 0.25 with 200 hidden, the content's minimum must lie 50
    // before the view's. The value is not clamped, so one outside 0..1 places the content past an
    // edge.
    const float contentMin = At(m_ViewBounds.m_Min, axis) - value * hidden;
    const float target =
        At(m_Content->m_AnchoredPosition, axis) + contentMin - At(m_ContentBounds.m_Min, axis);
    if (std::fabs(At(m_Content->m_AnchoredPosition, axis) - target) > 0.01f)
    {
        // Written directly rather than through SetContentAnchoredPosition, so it also works on an
        // axis that is switched off for dragging. The speed is cleared so that inertia does not
        // carry the content away from the place just set.
        At(m_Content->m_AnchoredPosition, axis) = target;
        At(m_Velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

Vec2 ScrollRect::NormalizedPosition()
{
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(const Vec2& position)
{
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition()
{
    return NormalizedOnAxis(0);
}

float ScrollRect::VerticalNormalizedPosition()
{
    return NormalizedOnAxis(1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(value, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/)
{
    // Stops coasting content before any drag starts. An elastic spring can still move it, since
    // LateUpdate also acts on the edge offset alone.
    m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    if (!IsActiveAndEnabled() || view == nullptr || m_Content == nullptr)
    {
        return;
    }
    UpdateBounds();
    // From where the press began, so the content stays under the finger (no lost threshold).
    m_PointerStartLocalCursor = view->ScreenToLocal(data.m_PressPosition);
    // Belongs with the cursor start above: OnDrag adds the pointer's travel to this position, so
    // both must be taken at the same moment.
    m_ContentStartPosition = m_Content->m_AnchoredPosition;
    m_bDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    // The flag is also false when OnBeginDrag refused the drag or OnDisable ended it, and the
    // starting points are then not valid for this drag.
    if (!m_bDragging || !IsActiveAndEnabled() || view == nullptr || m_Content == nullptr)
    {
        return;
    }
    UpdateBounds();
    const Vec2 pointerDelta = view->ScreenToLocal(data.m_Position) - m_PointerStartLocalCursor;
    Vec2 position = m_ContentStartPosition + pointerDelta;
    // The bounds were measured at the current position, so the move is passed relative to it and
    // not to the start of the drag.
    const Vec2 offset = CalculateOffset(position - m_Content->m_AnchoredPosition);
    position += offset;
    if (m_MovementType == eMovementType::ELASTIC)
    {
        if (offset.x != 0.0f)
        {
            // Adding the offset put the content exactly on its edge; this lets it back out by the
            // damped amount. Pulled 20 past the left edge of a view of 100, the offset is -20 and
            // the content ends about 9.9 past it.
            position.x -= RubberDelta(offset.x, m_ViewBounds.Size().x);
        }
        if (offset.y != 0.0f)
        {
            position.y -= RubberDelta(offset.y, m_ViewBounds.Size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/)
{
    // The speed gathered during the drag is kept, and LateUpdate continues from it.
    m_bDragging = false;
}

void ScrollRect::OnDisable()
{
    m_bDragging = false;
    m_Velocity = {};
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = m_Content != nullptr ? m_Content->m_AnchoredPosition : Vec2{};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_bHasPrev = true;
}

void ScrollRect::LateUpdate()
{
    if (m_Content == nullptr)
    {
        return;
    }
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset(Vec2{});
    // A zero time step would divide by zero in the spring and the speed sample, and content at
    // rest inside its edges needs no work.
    if (dt > 0.0f && !m_bDragging && (offset != Vec2{} || m_Velocity != Vec2{}))
    {
        Vec2 position = m_Content->m_AnchoredPosition;
        for (int axis = 0; axis < 2; ++axis)
        {
            if (m_MovementType == eMovementType::ELASTIC && At(offset, axis) != 0.0f)
            {
                float speed = At(m_Velocity, axis);
                const float current = At(m_Content->m_AnchoredPosition, axis);
                At(position, axis) =
                    SmoothDamp(current, current + At(offset, axis), speed, m_fElasticity, dt);
                if (std::fabs(speed) < 1.0f)
                {
                    speed = 0.0f;
                }
                At(m_Velocity, axis) = speed;
            }
            else if (m_bInertia)
            {
                // Raising the rate to the time step makes the slowdown independent of frame rate:
                // at 0.135, a speed of 1000 is about 367 after half a second and 135 after one.
                At(m_Velocity, axis) *= std::pow(m_fDecelerationRate, dt);
                // The decay alone never reaches zero, so speeds below one unit per second are cut
                // off and the content comes to rest.
                if (std::fabs(At(m_Velocity, axis)) < 1.0f)
                {
                    At(m_Velocity, axis) = 0.0f;
                }
                At(position, axis) += At(m_Velocity, axis) * dt;
            }
            else
            {
                At(m_Velocity, axis) = 0.0f;
            }
        }
        if (m_MovementType == eMovementType::CLAMPED)
        {
            // Checks the position after inertia has been added, so the content cannot be shown
            // past an edge even for one frame.
            position += CalculateOffset(position - m_Content->m_AnchoredPosition);
        }
        SetContentAnchoredPosition(position);
    }
    if (m_bDragging && m_bInertia && dt > 0.0f && m_bHasPrev)
    {
        const Vec2 newVelocity = (m_Content->m_AnchoredPosition - m_PrevPosition) / dt;
        // Blends the samples so one jerky frame does not decide the release speed. A step of 0.016
        // takes 16% of the new speed, and steps of 0.1 or more take all of it.
        const float t = Mathf::Clamp01(dt * 10.0f);
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * t;
    }
    // The first run only records a state to compare with, so listeners are not called for the
    // initial layout.
    if (!m_bHasPrev)
    {
        UpdatePrevData();
        return;
    }
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        m_Content->m_AnchoredPosition != m_PrevPosition)
    {
        // Saved before the listeners run, so if one of them moves the content, the next frame
        // still sees that as a change.
        UpdatePrevData();
        m_OnValueChanged.Invoke(NormalizedPosition());
    }
}
