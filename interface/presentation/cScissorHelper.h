#pragma once
// Marks the edge of an interface bar as a limit of the shop's view: a top bar bounds the view at its
// lower side, a bottom bar (the board) at its upper side, reaching m_Overlap pixels under the bar
// so no seam shows. After every frame's safe-area layout (cSafeRegionHelper::FullyAdjusted) the edge
// is registered again on the main camera's clipping record; when the component is switched off its
// edge goes. Without camera data it registers nothing and the shop is drawn on the whole screen.

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>

class AdditionalCameraData;
class RectTransform;

class cScissorHelper : public Component
{
public:
    // This rectangle bounds the view from above; false: from below.
    bool m_TopEdge = true;
    // Screen pixels by which the band reaches under the rectangle.
    float m_Overlap = 1.0f;
    // The main camera's render data (found when enabled if not set).
    AdditionalCameraData* m_CameraData = nullptr;

    // Registers this rectangle's edge with its height now.
    void UpdateClipping();
    // The edge's height in screen pixels from the bottom of the screen, for the rectangle as laid out now.
    float EdgeHeight() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* m_RectTransform = nullptr;
    // Bottom-left, top-left, top-right, bottom-right (screen pixels, y up), reused every frame.
    std::array<Vec2, 4> m_TransformCorners{};
};
