/*
 * Sets the camera's rectangle to the clipping band before drawing, or back to its original
 * rectangle when no band applies. Awake records that original, lists the instance and registers a
 * drawer, whose calls recompute the rectangle through ClippedRect while the component is active.
 * OnDestroy undoes both registrations.
 */
#include "interface/presentation/AdditionalCameraData.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

std::vector<AdditionalCameraData*>& AdditionalCameraData::Live()
{
    static std::vector<AdditionalCameraData*> live;
    return live;
}

bool AdditionalCameraData::IsLive(const AdditionalCameraData* data)
{
    const std::vector<AdditionalCameraData*>& live = Live();
    // The pointer is only compared, never followed, so a caller may pass one whose object is
    // already gone.
    return data != nullptr && std::find(live.begin(), live.end(), data) != live.end();
}

void AdditionalCameraData::Awake()
{
    Live().push_back(this);
    if (const Camera* camera = GetGameObject()->GetComponent<Camera>())
    {
        // Must be read before the first PrepareCamera, which overwrites m_Rect; a later read could
        // take a narrowed band for the original.
        m_BaseRect = camera->m_Rect;
    }
    Render::AddDrawer(PREPARE_LAYER, this, &AdditionalCameraData::PrepareThunk);
}

void AdditionalCameraData::OnDestroy()
{
    Render::RemoveDrawer(this);
    std::erase(Live(), this);
}

Rect AdditionalCameraData::ClippedRect() const
{
    if (!m_VerticalClipping.m_Any)
    {
        return m_BaseRect;
    }
    const float scale = m_ForceNativeRenderScale ? 1.0f : RenderScale();
    Rect band;
    m_VerticalClipping.GetScissorRect(scale, band);
    if (band.w <= 0.0f || band.h <= 0.0f)
    {
        return m_BaseRect;
    }
    // Pixels (y up) to the camera's normalised rectangle, kept on the screen.
    const float width = Render::REFERENCE_WIDTH * scale;
    const float height = Render::REFERENCE_HEIGHT * scale;
    // A band starting a quarter of the way up and half the height tall gives y0 0.25 and y1 0.75,
    // so a height of 0.5.
    const float x0 = std::clamp(band.x / width, 0.0f, 1.0f);
    const float x1 = std::clamp((band.x + band.w) / width, 0.0f, 1.0f);
    const float y0 = std::clamp(band.y / height, 0.0f, 1.0f);
    const float y1 = std::clamp((band.y + band.h) / height, 0.0f, 1.0f);
    // A band wholly off the screen clamps both edges to the same value and ends here.
    if (x1 <= x0 || y1 <= y0)
    {
        return m_BaseRect;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Camera* AdditionalCameraData::OwnCamera()
{
    // Components come and go only with a new hierarchy version.
    const long long version = World::Get().HierarchyVersion();
    if (m_iCameraVersion != version)
    {
        // A missing camera is remembered too, so the search repeats only after the version
        // changes.
        m_Camera = GetGameObject()->GetComponent<Camera>();
        m_iCameraVersion = version;
    }
    return m_Camera;
}

void AdditionalCameraData::PrepareCamera()
{
    if (Camera* camera = OwnCamera())
    {
        camera->m_Rect = ClippedRect();
    }
}

void AdditionalCameraData::PrepareThunk(void* owner, IRenderer&)
{
    auto* data = static_cast<AdditionalCameraData*>(owner);
    if (data->IsActiveAndEnabled())
    {
        data->PrepareCamera();
    }
}
