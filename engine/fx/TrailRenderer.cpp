/*
 * Draws a strip of fading width and colour behind a moving element. LateUpdate ages the recorded
 * points, drops those that are too old and then records the element's position; OnDraw joins the
 * element to the points from newest to oldest. The points sit in a ring whose newest entry is at
 * m_iHead, and m_iCount says how many behind it are in use. A negative m_fTime switches recording
 * and drawing off.
 */
#include "engine/fx/TrailRenderer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace
{
Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

TrailRenderer::TrailRenderer()
{
    m_bRaycastTarget = false; // a trail is never a touch target
}

void TrailRenderer::Awake()
{
    Reserve();
}

void TrailRenderer::Reserve()
{
    const std::size_t capacity = static_cast<std::size_t>(std::max(0, m_iMaxPoints));
    // Any other size starts the trail afresh, since the ring's order would not survive a change of
    // capacity.
    if (m_Points.size() == capacity)
    {
        return;
    }
    m_Points.assign(capacity, Point{});
    m_iHead = 0;
    m_iCount = 0;
    // One pair of corners per point plus the element itself; two triangles between pairs.
    m_Vertices.reserve((capacity + 1) * 2);
    m_Indices.clear();
    m_Indices.reserve(capacity * 6);
    for (std::size_t i = 0; i < capacity; ++i)
    {
        const int b = static_cast<int>(i) * 2;
        // Corners 0 and 1 belong to one spine point, 2 and 3 to the next, so neighbouring segments
        // share a pair: the second segment uses 2 3 4 and 3 5 4.
        for (int corner : {0, 1, 2, 1, 3, 2})
        {
            m_Indices.push_back(b + corner);
        }
    }
}

void TrailRenderer::SetTime(float time)
{
    m_fTime = time;
    if (time < 0.0f)
    {
        Clear();
    }
}

const TrailRenderer::Point& TrailRenderer::PointAt(int index) const
{
    const int capacity = static_cast<int>(m_Points.size());
    // Index 0 is the newest point. The capacity is added because the remainder can be negative:
    // head 1, index 3 and capacity 8 give -2, then slot 6. The ring must not be empty.
    const int slot = ((m_iHead - index) % capacity + capacity) % capacity;
    return m_Points[static_cast<std::size_t>(slot)];
}

void TrailRenderer::Record(const Vec2& position)
{
    if (m_fTime < 0.0f)
    {
        return;
    }
    Reserve(); // nothing to do unless m_iMaxPoints changed
    const int capacity = static_cast<int>(m_Points.size());
    if (capacity == 0)
    {
        return;
    }
    if (m_iCount > 0 && (PointAt(0).m_Position - position).Length() < m_fMinVertexDistance)
    {
        return; // the element itself is the head of the trail when it is drawn
    }
    // In a full ring the next slot holds the oldest point, which is overwritten while the count
    // stays at capacity.
    m_iHead = (m_iHead + 1) % capacity;
    m_Points[static_cast<std::size_t>(m_iHead)] = Point{position, 0.0f};
    m_iCount = std::min(m_iCount + 1, capacity);
}

void TrailRenderer::Age(float dt)
{
    for (int i = 0; i < m_iCount; ++i)
    {
        const int capacity = static_cast<int>(m_Points.size());
        const int slot = ((m_iHead - i) % capacity + capacity) % capacity;
        m_Points[static_cast<std::size_t>(slot)].m_fAge += dt;
    }
    // Points age together and start at 0, so the oldest are at the tail and the first young enough
    // ends the search.
    while (m_iCount > 0 && PointAt(m_iCount - 1).m_fAge >= m_fTime)
    {
        --m_iCount;
    }
}

Vec2 TrailRenderer::ElementPosition() const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->LocalToScreen(Vec2{}) : Vec2{};
}

void TrailRenderer::LateUpdate()
{
    if (m_fTime < 0.0f)
    {
        Clear();
        return;
    }
    // Ageing goes on when emission is off, so the trail runs out by itself. It comes before Record
    // so that a new point starts at age 0.
    Age(Time::DeltaTime());
    if (m_bEmitting && GetRectTransform() != nullptr)
    {
        Record(ElementPosition());
    }
}

void TrailRenderer::OnDraw(IRenderer& renderer, const DrawArgs& args)
{
    // A time of zero would divide by zero below.
    if (m_iCount == 0 || m_fTime <= 0.0f)
    {
        return;
    }
    // The element's pivot now, from the rectangle the canvas laid out this frame.
    const RectTransform* rect = GetRectTransform();
    const Vec2 pivot = rect != nullptr ? rect->m_Pivot : Vec2{0.5f, 0.5f};
    // The pivot's y counts upward and the screen's downward: 0.25 in a height of 100 lies 75 below
    // the top.
    const Vec2 head{args.m_Rect.x + pivot.x * args.m_Rect.w,
                    args.m_Rect.y + (1.0f - pivot.y) * args.m_Rect.h};
    Color endColor = m_EndColor;
    endColor.a *= args.m_fAlpha;

    // The strip's spine: the element, then the points from the newest to the oldest.
    auto spine = [&](int i) { return i == 0 ? head : PointAt(i - 1).m_Position; };
    auto age = [&](int i) { return i == 0 ? 0.0f : PointAt(i - 1).m_fAge; };
    const int count = m_iCount + 1;
    m_Vertices.clear();
    Vec2 normal{0.0f, 1.0f};
    for (int i = 0; i < count; ++i)
    {
        // The direction runs between both neighbours, which smooths the bends; at either end the
        // point itself stands in for the missing one.
        const Vec2 ahead = spine(std::max(0, i - 1));
        const Vec2 behind = spine(std::min(count - 1, i + 1));
        const Vec2 along = ahead - behind;
        const float length = along.Length();
        // Where the neighbours coincide there is no direction, so the previous normal is kept.
        if (length > 1.0e-3f)
        {
            normal = {-along.y / length, along.x / length};
        }
        const float t = Mathf::Clamp01(age(i) / m_fTime);
        // Widths of 10 and 2 at half the age give 6, so each side lies 3 from the spine at a scale
        // of 1.
        const float halfWidth =
            (m_fStartWidth + (m_fEndWidth - m_fStartWidth) * t) * args.m_fPixelScale * 0.5f;
        const Color color = Mix(args.m_Color, endColor, t);
        const Vec2 p = spine(i);
        m_Vertices.push_back({p + normal * halfWidth, color});
        m_Vertices.push_back({p - normal * halfWidth, color});
    }
    renderer.Geometry(m_Vertices,
                      std::span<const int>(m_Indices.data(), static_cast<std::size_t>(count - 1) * 6));
}
