/*
 * Lays out the points of a line from one map position to another, all on the straight line through
 * both, spaced by a cubic in the step's fraction; Awake does this once from a and b, and Setup can
 * redo it for new ends.
 */
#include "interface/levelmap/cScrollLinePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void cScrollLinePath::Awake()
{
    m_LinePoints.assign(static_cast<std::size_t>(std::max(2, m_nLineSteps)), Vec3{});
    Setup(a, b);
}

void cScrollLinePath::Setup(Vec2 from, Vec2 to)
{
    const int steps = std::max(2, m_nLineSteps);
    m_LinePoints.resize(static_cast<std::size_t>(steps));
    m_LinePosition = Vec3{from.x, from.y, -5.0f};
    const Vec2 d{to.x - from.x, to.y - from.y};
    for (int i = 0; i < steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
        // Runs from 0 at t = 0 to 1 at t = 1 but dips below 0 first: with 10 steps, point 1 has t
        // = 1/9 and k of about -0.075, just behind the start.
        const float k = 3.0f * t * t - t * t * t - t;
        m_LinePoints[static_cast<std::size_t>(i)] = Vec3{d.x * k, d.y * k, 0.0f};
    }
}

float cScrollLinePath::CubicInterpolate(float y0, float y1, float y2, float y3, float mu)
{
    const float a0 = y3 - y2 - y0 + y1;
    return a0 * mu * mu * mu + (y0 - y1 - a0) * mu * mu + (y2 - y0) * mu + y1;
}

float cScrollLinePath::CosineInterpolate(float y1, float y2, float mu)
{
    const float m = (1.0f - std::cos(mu * std::numbers::pi_v<float>)) / 2.0f;
    return y1 * (1.0f - m) + y2 * m;
}
