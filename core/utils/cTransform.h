#pragma once
// A stored placement (position, Euler angles in degrees, scale) that data can hold and apply to an
// object, such as where a cake tier's flag sits.

#include "engine/GameObject.h"
#include "engine/Math.h"

struct cTransform
{
    Vec3 m_Position;
    Vec3 m_Rotation;
    Vec3 m_Scale{1.0f, 1.0f, 1.0f};

    // Sets the local position, then the local Euler angles, then the local scale.
    void Apply(Transform& transform) const
    {
        transform.m_LocalPosition = m_Position;
        transform.m_LocalEulerAngles = m_Rotation;
        transform.m_LocalScale = m_Scale;
    }
};
