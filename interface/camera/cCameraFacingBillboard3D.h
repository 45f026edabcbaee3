#pragma once
// Holds its object at one fixed three-quarter view, (-30, 45, 0) degrees, whatever its parent does.

#include "engine/Component.h"
#include "engine/Math.h"

class cCameraFacingBillboard3D : public Component
{
public:
    static constexpr Vec3 ROTATION{-30.0f, 45.0f, 0.0f};

    void LateUpdate() override;
};
