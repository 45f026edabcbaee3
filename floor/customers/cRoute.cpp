/*
 * Turns a chain of cubic Bezier segments into a path that can be walked at an even speed. Build
 * samples each segment at equal steps of t and stores the running length; Locate inverts that
 * table, turning a distance into a segment and a t, and the getters evaluate the curve there. The
 * table must match the points, so Build has to run after m_Points changes and before a position or
 * heading is asked for.
 */
#include "floor/customers/cRoute.h"

#include <algorithm>
#include <cmath>

Vec3 cRoute::Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t)
{
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vec3 cRoute::BezierTangent(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t)
{
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

Vec3 cRoute::Point(std::size_t index) const
{
    const auto& p = m_Points[index];
    return {p[0], p[1], p[2]};
}

void cRoute::Build()
{
    m_Lengths.clear();
    const int segments = SegmentCount();
    if (segments == 0)
    {
        return;
    }
    // One entry per sample plus the leading 0: two segments make 2 * 24 + 1 = 49 entries.
    m_Lengths.reserve(static_cast<std::size_t>(segments * SAMPLES_PER_SEGMENT + 1));
    m_Lengths.push_back(0.0f);
    float total = 0.0f;
    for (int s = 0; s < segments; ++s)
    {
        const std::size_t i = static_cast<std::size_t>(s) * 3;
        const Vec3 p0 = Point(i), p1 = Point(i + 1), p2 = Point(i + 2), p3 = Point(i + 3);
        Vec3 previous = p0;
        for (int k = 1; k <= SAMPLES_PER_SEGMENT; ++k)
        {
            const Vec3 next = Bezier(p0, p1, p2, p3, static_cast<float>(k) / SAMPLES_PER_SEGMENT);
            const float step = Vec3::Distance(previous, next);
            // A step that is not finite counts as 0, so a NaN does not spread to the later lengths
            // and the table never decreases, which the binary search in Locate relies on.
            total += std::isfinite(step) ? step : 0.0f;
            m_Lengths.push_back(total);
            previous = next;
        }
    }
}

// Example with two segments and samples 0.5 units apart: distance 13.2 finds entry 27 (13.5) and
// entry 26 holds 13.0, so within is 0.4; index 26 is step 2 of segment 1, and t = 2.4 / 24 = 0.1.
void cRoute::Locate(float distance, int& segment, float& t) const
{
    segment = 0;
    t = 0.0f;
    if (m_Lengths.size() < 2)
    {
        return;
    }
    const float clamped = std::isfinite(distance) ? std::clamp(distance, 0.0f, TotalLength()) : 0.0f;
    // First sample at or beyond the distance.
    auto it = std::lower_bound(m_Lengths.begin() + 1, m_Lengths.end(), clamped);
    if (it == m_Lengths.end())
    {
        --it;
    }
    // The search skipped entry 0, so sample - 1 is valid even at distance 0, and the index stays
    // below the number of steps built.
    const std::size_t sample = static_cast<std::size_t>(it - m_Lengths.begin()); // 1..n
    const float before = m_Lengths[sample - 1];
    const float span = m_Lengths[sample] - before;
    // Samples that coincide leave no span to divide by; the start of the step is used.
    const float within = span > 1e-6f ? (clamped - before) / span : 0.0f;
    const std::size_t index = sample - 1; // the sample step the distance falls in
    segment = static_cast<int>(index / SAMPLES_PER_SEGMENT);
    const float step = static_cast<float>(index % SAMPLES_PER_SEGMENT);
    t = std::clamp((step + within) / SAMPLES_PER_SEGMENT, 0.0f, 1.0f);
}

cRoute::sSegment cRoute::SegmentAt(int segment) const
{
    const std::size_t i = static_cast<std::size_t>(segment) * 3;
    return {Point(i), Point(i + 1), Point(i + 2), Point(i + 3)};
}

Vec3 cRoute::Heading(const sSegment& points, float t)
{
    const Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 d = BezierTangent(points.m_P0, points.m_P1, points.m_P2, points.m_P3, t);
    if (d.SqrLength() < 1e-12f)
    {
        // A control point on its end point has no tangent there: look along the chord instead.
        d = points.m_P3 - points.m_P0;
    }
    const Vec3 n = d.Normalized();
    // When the end points coincide there is no chord either, and +z is used.
    return n.SqrLength() > 0.0f ? n : forward;
}

Vec3 cRoute::GetPosition(float distance) const
{
    if (SegmentCount() == 0 || m_Lengths.empty())
    {
        return {};
    }
    int segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    const sSegment points = SegmentAt(segment);
    return Bezier(points.m_P0, points.m_P1, points.m_P2, points.m_P3, t);
}

Vec3 cRoute::GetDirection(float distance) const
{
    if (SegmentCount() == 0 || m_Lengths.empty())
    {
        return {0.0f, 0.0f, 1.0f};
    }
    int segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    return Heading(SegmentAt(segment), t);
}

void cRoute::GetPlacement(float distance, Vec3& position, Vec3& direction) const
{
    if (SegmentCount() == 0 || m_Lengths.empty())
    {
        position = {};
        direction = {0.0f, 0.0f, 1.0f};
        return;
    }
    int segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    const sSegment points = SegmentAt(segment);
    position = Bezier(points.m_P0, points.m_P1, points.m_P2, points.m_P3, t);
    direction = Heading(points, t);
}

std::vector<std::string> cRoute::Check() const
{
    std::vector<std::string> problems;
    if (m_Points.size() < 4)
    {
        problems.push_back("needs at least 4 points (one cubic segment)");
        return problems;
    }
    // With 8 points, 7 % 3 = 1 is reported: two segments work and the last point is unused. The
    // early return above also keeps size() - 1 from wrapping on an empty list.
    if ((m_Points.size() - 1) % 3 != 0)
    {
        problems.push_back("has " + std::to_string(m_Points.size()) +
                           " points; a chain of cubic segments has 3n + 1");
    }
    for (const auto& p : m_Points)
    {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        {
            problems.push_back("has a point that is not a finite number");
            break;
        }
    }
    return problems;
}
