#pragma once
// The render pipeline's data of one camera: its vertical clipping record, and the step that
// prepares the camera before the shop floor is drawn each frame. The floor is clipped to the main
// camera's rectangle, so preparing means: with an edge registered and a band that is not empty,
// the camera's rectangle becomes the band; otherwise the camera gets back the rectangle it had when
// this data was made (the whole screen). An empty or inverted band switches clipping off rather
// than drawing nothing.
//
// Live instances are listed, so that a scissor component can tell whether the data it found is
// still there when the scene is taken down in an order it does not control.

#include "engine/Component.h"
#include "engine/Render.h"
#include "interface/presentation/VerticalClipping.h"

#include <vector>

class Camera;
class IRenderer;

class AdditionalCameraData : public Component
{
public:
    // Drawn before the shop floor (SpriteRenderer::RENDER_LAYER).
    static constexpr int PREPARE_LAYER = -1;

    // Renders at render scale 1 whatever the pipeline's scale (the engine draws at 1 anyway).
    bool m_ForceNativeRenderScale = false;

    VerticalClipping& verticalClipping() { return m_VerticalClipping; }
    const VerticalClipping& verticalClipping() const { return m_VerticalClipping; }

    // The render scale this camera draws at.
    float RenderScale() const { return 1.0f; }
    // The camera rectangle (normalised, from the bottom left) for the band now.
    Rect ClippedRect() const;
    // Applies the band to the camera on this object (the per-frame preparation).
    void PrepareCamera();

    // Whether this pointer is live render data.
    static bool IsLive(const AdditionalCameraData* data);

    void Awake() override;
    void OnDestroy() override;

private:
    static void PrepareThunk(void* owner, IRenderer& renderer);
    // The camera on this object, looked up again when the hierarchy changed.
    Camera* OwnCamera();
    static std::vector<AdditionalCameraData*>& Live();

    VerticalClipping m_VerticalClipping;
    Rect m_BaseRect{0.0f, 0.0f, 1.0f, 1.0f};
    Camera* m_Camera = nullptr;
    long long m_iCameraVersion = -1;
};
