/*
 * Builds the shop camera's object from the camera data file and hooks the safe-area parts onto
 * interface objects already in the scene. The data is loaded once and used twice: for the object's
 * first placement and for the manager's table.
 */
#include "interface/camera/CameraScene.h"

#include "core/utils/cGlobalData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "interface/camera/cCameraManager.h"
#include "interface/presentation/AdditionalCameraData.h"
#include "interface/presentation/cGetUIReferenceRes.h"
#include "interface/presentation/cUIManagerSafeArea.h"

void AddShopCamera(Scene& scene)
{
    const cCameraData data = cCameraManager::LoadData();

    GameObject* object = scene.CreateObject("Main Camera");
    object->GetTransform().m_LocalEulerAngles = data.m_CameraRotation;
    auto* camera = object->AddComponent<Camera>();
    camera->m_bIsMain = true;
    camera->m_uCullingMask = LayerMask::EVERYTHING & ~LayerMask::Of(cGlobalData::Layer_UI); // the shop
    if (!data.m_CameraSettings.empty())
    {
        // Where the scene puts the camera: the smallest shop, until the manager's first frame frames it.
        object->GetTransform().m_LocalPosition = data.m_CameraSettings.front().m_Position;
        // This is the plain m_Size; the tall-screen offset comes in when the manager's Start uses
        // GetSize.
        camera->m_fOrthographicSize = data.m_CameraSettings.front().m_Size;
    }
    object->AddComponent<AdditionalCameraData>();
    // Added after the Camera, because the manager's Awake looks for one on its own object when
    // m_MainCamera is unset.
    auto* manager = object->AddComponent<cCameraManager>();
    manager->m_MainCamera = camera;
    manager->Apply(data);

    if (GameObject* uiManager = scene.Find("UIManager"); uiManager != nullptr)
    {
        uiManager->AddComponent<cUIManagerSafeArea>();
    }
    if (GameObject* ui = scene.Find("UI"); ui != nullptr)
    {
        ui->AddComponent<cGetUIReferenceRes>();
    }
}
