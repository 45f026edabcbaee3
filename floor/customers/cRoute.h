#pragma once
// A walking route: a chain of cubic Bezier segments laid on the shop floor, from the street
// entrance to a seat or a bar point. Characters walk it by distance (world units along the curve),
// so the route answers its total length and the position and heading at any distance.
//
// Rules:
// - The points are p0, c1, c2, p1, c1, c2, p2, ...: 3n + 1 points make n segments, each segment
//   starting where the last one ended. Points that do not complete a segment are ignored
//   (--validate-data reports them).
// - A route without a segment has length 0, sits at the origin and faces +z: walking it ends at once.
// - Distances outside 0..length are held to the ends.
// - Build must run after the points change; the length table is made there, never per frame.

#include "engine/Math.h"
#include "engine/Visit.h"

#include <array>
#include <string>
#include <vector>

class cRoute
{
public:
    // Samples per segment of the length table; enough for a smooth walking speed on shop-sized curves.
    static constexpr int SAMPLES_PER_SEGMENT = 24;

    std::vector<std::array<float, 3>> m_Points;

    template <class V> void Visit(V& v) { v("m_Points", m_Points); }

    // Rebuilds the length table from the points.
    void Build();

    int SegmentCount() const
    {
        return static_cast<int>(m_Points.size() >= 4 ? (m_Points.size() - 1) / 3 : 0);
    }
    float TotalLength() const { return m_Lengths.empty() ? 0.0f : m_Lengths.back(); }
    // The point at a distance along the route.
    Vec3 GetPosition(float distance) const;
    // The unit heading at a distance along the route.
    Vec3 GetDirection(float distance) const;
    // Both at once, for a walker placed every frame: the distance is looked up in the table once.
    void GetPlacement(float distance, Vec3& position, Vec3& direction) const;

    // Problems of the points for the data check (empty when the route is usable).
    std::vector<std::string> Check() const;

    // Point on one segment at t (0..1), and its derivative.
    static Vec3 Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);
    static Vec3 BezierTangent(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);

private:
    Vec3 Point(std::size_t index) const;
    // Segment index and parameter t for a distance.
    void Locate(float distance, int& segment, float& t) const;
    // The four points of a located segment, read once for both the point and the heading.
    struct sSegment
    {
        Vec3 m_P0, m_P1, m_P2, m_P3;
    };
    sSegment SegmentAt(int segment) const;
    // The unit heading on a segment at t.
    static Vec3 Heading(const sSegment& points, float t);

    // Cumulative length at each sample: entry s * SAMPLES_PER_SEGMENT + k is the length up to
    // sample k of segment s (the first entry is 0).
    std::vector<float> m_Lengths;
};
