#pragma once
// Keeps a flat object of the shop (a customer's request bubble) parallel to the screen: at the end
// of every frame it takes the camera's rotation, so it faces the way the camera looks rather than
// turning towards the camera's position. With m_MoveToCamera above 0 it also stands at its parent's
// position plus the seat offset m_Offsets[m_Offset], pulled that far towards the viewer, so a bubble
// is not hidden by the table it floats over.

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

class Camera;

class cCameraFacingBillboard : public Component
{
public:
    // The camera to face; the main camera when unset at creation.
    Camera* m_Camera = nullptr;
    // World units towards the viewer; 0 or less: the object keeps its position.
    float m_MoveToCamera = 0.0f;
    // Index into m_Offsets (the seat position the bubble shows at).
    std::int32_t m_Offset = 0;
    std::vector<Vec3> m_Offsets;

    void Awake() override;
    void LateUpdate() override;
};
