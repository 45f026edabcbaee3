#include "interface/camera/cCameraFacingBillboard.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "interface/camera/cCameraManager.h"

void cCameraFacingBillboard::Awake()
{
    if (m_Camera == nullptr && Main::CameraManager != nullptr)
    {
        m_Camera = Main::CameraManager->m_MainCamera;
    }
}

void cCameraFacingBillboard::LateUpdate()
{
    if (m_Camera == nullptr || m_Camera->GetGameObject() == nullptr)
    {
        return;
    }
    // Rotations do not turn children here, so the camera's own angles are its world rotation.
    GameObject* object = GetGameObject();
    object->GetTransform().m_LocalEulerAngles = m_Camera->GetGameObject()->GetTransform().m_LocalEulerAngles;
    if (m_MoveToCamera <= 0.0f || object->Parent() == nullptr)
    {
        return;
    }
    if (m_Offset < 0 || static_cast<std::size_t>(m_Offset) >= m_Offsets.size())
    {
        // A seat index with no offset: leave the bubble where it is rather than read past the list.
        return;
    }
    // As SetWorldPosition places it, with the parent's world position read once: each read walks
    // up every parent, and each of those again for its scale.
    GameObject* parent = object->Parent();
    const Vec3 forward = m_Camera->Forward();
    const Vec3 parentPosition = parent->WorldPosition();
    const Vec3 position =
        parentPosition + m_Offsets[static_cast<std::size_t>(m_Offset)] - forward * m_MoveToCamera;
    const Vec3 scale = parent->WorldScale();
    const Vec3 delta = position - parentPosition;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    object->GetTransform().m_LocalPosition = {safeDiv(delta.x, scale.x), safeDiv(delta.y, scale.y),
                                              safeDiv(delta.z, scale.z)};
}
