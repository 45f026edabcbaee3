/*
 * Keeps one edge of an interface rectangle registered as a vertical limit of the main camera's
 * view. Enabling subscribes to FullyAdjusted, each raise recomputes the corners and registers the
 * edge, and disabling unsubscribes and removes it.
 */
#include "interface/presentation/cScissorHelper.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/ui/RectTransform.h"
#include "interface/camera/cCameraManager.h"
#include "interface/presentation/AdditionalCameraData.h"
#include "interface/presentation/cSafeRegionHelper.h"

namespace
{
AdditionalCameraData* MainCameraData()
{
    Camera* camera = Main::CameraManager != nullptr ? Main::CameraManager->m_MainCamera : nullptr;
    if (camera == nullptr || camera->GetGameObject() == nullptr)
    {
        return nullptr;
    }
    return camera->GetGameObject()->GetComponent<AdditionalCameraData>();
}
} // namespace

void cScissorHelper::Awake()
{
    m_RectTransform = GetGameObject()->GetComponent<RectTransform>();
}

void cScissorHelper::OnEnable()
{
    if (m_CameraData == nullptr)
    {
        m_CameraData = MainCameraData();
    }
    // Without camera data there is no subscription, and OnDisable uses the same test to skip the
    // removal. The data is looked up only on enabling.
    if (m_CameraData != nullptr)
    {
        cSafeRegionHelper::FullyAdjusted.Add(this, &cScissorHelper::UpdateClipping);
    }
}

void cScissorHelper::OnDisable()
{
    if (m_CameraData == nullptr)
    {
        return;
    }
    cSafeRegionHelper::FullyAdjusted.Remove(this, &cScissorHelper::UpdateClipping);
    // The camera may have gone first when the scene is taken down.
    if (AdditionalCameraData::IsLive(m_CameraData))
    {
        m_CameraData->verticalClipping().Unregister(m_RectTransform);
    }
}

float cScissorHelper::EdgeHeight() const
{
    if (m_RectTransform == nullptr)
    {
        return 0.0f;
    }
    // Uses the corners stored by the last UpdateClipping. With an overlap of 1, a top bar whose
    // lower side is at 900 gives 901, and a bottom bar whose upper side is at 300 gives 299.
    const Vec2& corner = m_TopEdge ? m_TransformCorners[0] : m_TransformCorners[1];
    return m_TopEdge ? corner.y + m_Overlap : corner.y - m_Overlap;
}

void cScissorHelper::UpdateClipping()
{
    if (m_RectTransform == nullptr || !AdditionalCameraData::IsLive(m_CameraData))
    {
        return;
    }
    // The rectangle's corners on the screen, y up from the bottom (the interface camera's view of
    // the canvas maps canvas pixels one to one).
    const Rect r = m_RectTransform->ScreenRect();
    // ScreenRect measures y downward: on a screen 1000 high, y 100 and height 50 give bottom 850
    // and top 900. The corners must be stored before EdgeHeight reads them.
    const float bottom = Render::REFERENCE_HEIGHT - (r.y + r.h);
    const float top = Render::REFERENCE_HEIGHT - r.y;
    m_TransformCorners = {Vec2{r.x, bottom}, Vec2{r.x, top}, Vec2{r.x + r.w, top}, Vec2{r.x + r.w, bottom}};
    m_CameraData->verticalClipping().Register(m_RectTransform, EdgeHeight(), m_TopEdge);
}
