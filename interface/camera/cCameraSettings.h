#pragma once
// One placement of the shop's main camera: from how many open tables (earning slots) it applies,
// where the camera stands and how much of the shop it shows. The placement table is editor data
// (data/config/camera.json), in ascending order of m_EarningSlots.

#include "engine/Math.h"

#include <cstdint>

// A world position as editor data writes it: [x, y, z].
struct cVector3 : Vec3
{
    static constexpr bool JSON_AS_ARRAY = true;
    cVector3() = default;
    cVector3(const Vec3& v) : Vec3(v) {}
    cVector3(float fx, float fy, float fz) : Vec3{fx, fy, fz} {}
    template <class V> void Visit(V& v)
    {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

struct cCameraSettings
{
    // The smallest number of open tables from which this placement applies.
    std::int32_t m_EarningSlots = 0;
    // Where the camera stands (world units).
    cVector3 m_Position;
    // Half the visible height in world units.
    float m_Size = 5.0f;

    // m_Size, plus the camera manager's tall-screen offset when the native window is more than
    // twice as tall as it is wide.
    float GetSize() const;

    template <class V> void Visit(V& v)
    {
        v("m_EarningSlots", m_EarningSlots);
        v("m_Position", m_Position);
        v("m_Size", m_Size);
    }
};
