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
    // The parent's world position is read once: each read walks up every parent, and each of those
    // again for its scale.
    const Vec3 parentPosition = object->Parent()->WorldPosition();
    const Vec3 forward = m_Camera->Forward();
    object->SetWorldPositionUnder(parentPosition, parentPosition +
                                                      m_Offsets[static_cast<std::size_t>(m_Offset)] -
                                                      forward * m_MoveToCamera);
}
