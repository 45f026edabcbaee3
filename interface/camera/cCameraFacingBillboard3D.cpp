/*
 * Sets the fixed local rotation again in every LateUpdate, replacing earlier changes.
 */
#include "interface/camera/cCameraFacingBillboard3D.h"

#include "engine/GameObject.h"

void cCameraFacingBillboard3D::LateUpdate()
{
    GetGameObject()->GetTransform().m_LocalEulerAngles = ROTATION;
}
