#pragma once
// Keeps an interface rectangle clear of the screen's cut-outs and of the banner advert: during each
// frame's ordinary work the rectangle has its own layout, and at the end of the frame it is moved
// and shrunk inward by the UI manager's borders (cUIManagerSafeArea), by type and by the edges and
// inputs it respects. A rectangle that avoids the banner also avoids the cut-out on that edge.
//
// FullyAdjusted is raised once per frame, after the last enabled safe-region component has laid out
// (or by the UI manager's safe-area part when none is enabled), so its listeners (the game manager,
// the scissor components) see the final layout. Everything runs on the main thread.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

class RectTransform;

class cSafeRegionHelper : public Component
{
public:
    enum class eHelperType : std::int32_t
    {
        ALL = 0,
        TOP_AND_BOTTOM = 1,
        LEFT_AND_RIGHT = 2,
        TOP = 3,
        BOTTOM = 4,
        LEFT = 5,
        RIGHT = 6,
    };
    // Bits of m_RespectEdges.
    enum class Edge : std::int32_t
    {
        TOP = 1,
        BOTTOM = 2,
        LEFT = 4,
        RIGHT = 8,
    };
    // Bits of m_RespectInputs.
    enum class Input : std::int32_t
    {
        SAFE_REGION = 1,
        BANNER_ADS = 2,
    };

    eHelperType m_HelperType = eHelperType::ALL;
    std::int32_t m_RespectEdges = 15;
    std::int32_t m_RespectInputs = 3;

    // Raised once per frame after the safe-area layout.
    inline static cEvent<> FullyAdjusted;

    // At least one safe-region component is enabled.
    static bool AnyEnabled() { return _enabledHelperCount > 0; }
    // Raises FullyAdjusted (the frame needed no adjustment).
    static void NoAdjustment() { FullyAdjusted.Raise(); }
    // Back to no listener and no count (tests, restart).
    static void ResetStatics();

    // The change of size and anchored position for a type and four insets (canvas units).
    struct sAdjustment
    {
        Vec2 m_SizeDelta;
        Vec2 m_Position;
    };
    static sAdjustment AdjustmentFor(eHelperType type, float top, float bottom, float left, float right);

    bool IsAdjusted() const { return _adjusted; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Respects(Edge edge) const { return (m_RespectEdges & static_cast<std::int32_t>(edge)) != 0; }
    bool Respects(Input input) const { return (m_RespectInputs & static_cast<std::int32_t>(input)) != 0; }

    RectTransform* _frameRect = nullptr;
    Vec2 _sizeDeltaRaw;
    Vec2 _anchoredPositionRaw;
    bool _adjusted = false;

    inline static int _enabledHelperCount = 0;
    inline static int _lateUpdateCount = 0;
};
