#pragma once
// A line between two points of the level map, laid out as m_nLineSteps points that run from the
// start to the end, swinging back a little behind the start early on.

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

class cScrollLinePath : public Component
{
public:
    // At least 2 (the layout divides by steps - 1); smaller counts are taken as 2.
    int m_nLineSteps = 10;
    Vec2 a;
    Vec2 b;
    // The line's own position (x, y, depth) and its points in its local space.
    Vec3 m_LinePosition;
    std::vector<Vec3> m_LinePoints;

    void Awake() override;
    void Setup(Vec2 from, Vec2 to);

    static float CubicInterpolate(float y0, float y1, float y2, float y3, float mu);
    static float CosineInterpolate(float y1, float y2, float mu);
};
