#include "interface/pages/PageSystemScene.h"

#include "core/cGameManager.h"
#include "core/utils/cGlobalData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/cInputManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cScreenShotHelper.h"

namespace
{
bool SceneHas(const Scene& scene, const char* name)
{
    return scene.Find(name, true) != nullptr;
}
} // namespace

void AddPageSystem(Scene& scene)
{
    // The interface camera: its world units are canvas pixels, y up from the bottom left, so an
    // interface object placed in world space lines up with the canvas.
    GameObject* uiCamera = scene.CreateObject("UICamera");
    uiCamera->GetTransform().m_LocalPosition = {Render::REFERENCE_WIDTH * 0.5f,
                                                Render::REFERENCE_HEIGHT * 0.5f, -100.0f};
    auto* camera = uiCamera->AddComponent<Camera>();
    camera->m_bIsInterface = true;
    camera->m_fOrthographicSize = Render::REFERENCE_HEIGHT * 0.5f;
    camera->m_uCullingMask = LayerMask::Of(cGlobalData::Layer_UI);
    uiCamera->AddComponent<cScreenShotHelper>();

    // The interface tree lives on the UI layer (what is made below it starts there too) and is
    // drawn by the interface camera.
    GameObject* ui = scene.CreateObject("UI");
    cGlobalData::SetLayerRecursively(ui, cGlobalData::Layer_UI);
    ui->AddComponent<RectTransform>();
    auto* canvas = ui->AddComponent<Canvas>();
    canvas->m_RenderMode = Canvas::eRenderMode::SCREEN_SPACE_CAMERA;
    canvas->m_ReferenceResolution = {Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    canvas->m_ScaleMode = Canvas::eScaleMode::SCALE_WITH_SCREEN_SIZE;
    canvas->m_fMatchWidthOrHeight = 0.0f; // portrait: the width decides

    scene.CreateObject("EventSystem")->AddComponent<EventSystem>()->m_uEventMask =
        LayerMask::Of(cGlobalData::Layer_UI);
    if (!SceneHas(scene, "InputManager"))
    {
        scene.CreateObject("InputManager")->AddComponent<cInputManager>();
    }
    scene.CreateObject("UIManager")->AddComponent<cUIManager>();
    scene.CreateObject("PopupManager")->AddComponent<cPopupManager>();
    if (!SceneHas(scene, "GameManager"))
    {
        scene.CreateObject("GameManager")->AddComponent<cGameManager>();
    }
}
