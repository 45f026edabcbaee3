#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle by dragging, along the
// enabled axes. When let go it keeps moving with its release speed, slowing down (inertia); with
// the elastic movement type it may be pulled past its edges and springs back, with the clamped
// type it stops at them. All movement runs on unscaled time, so scrolling works while game time is
// stopped.
//
// The normalised position runs 0..1 on each axis: x 0 is the left end, y 0 the bottom end, y 1 the
// top. The content is expected to be a child of the viewport (the usual layout); its anchored
// position is what moves. The value-changed listeners run at most once per frame, in the
// end-of-frame step, when the content or either rectangle moved.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_SCROLL_RECT;
    using LookupKindClass = ScrollRect;

    enum class eMovementType
    {
        UNRESTRICTED,
        ELASTIC,
        CLAMPED,
    };

    RectTransform* m_Content = nullptr;
    RectTransform* m_Viewport = nullptr; // none: this object's own rectangle
    bool m_bHorizontal = true;
    bool m_bVertical = true;
    eMovementType m_MovementType = eMovementType::ELASTIC;
    float m_fElasticity = 0.1f; // seconds the spring takes, roughly
    bool m_bInertia = true;
    float m_fDecelerationRate = 0.135f; // share of the speed left after one second
    UIEvent<Vec2> m_OnValueChanged;

    Vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(const Vec2& velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = {}; }
    bool IsDragging() const { return m_bDragging; }

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(const Vec2& position);
    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    RectTransform* ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds
    {
        Vec2 m_Min;
        Vec2 m_Max;
        Vec2 Size() const { return m_Max - m_Min; }
        bool operator==(const Bounds& o) const = default;
    };

    void UpdateBounds();
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    void UpdatePrevData();

    Vec2 m_Velocity;
    bool m_bDragging = false;
    Vec2 m_PointerStartLocalCursor;
    Vec2 m_ContentStartPosition;
    Bounds m_ViewBounds;
    Bounds m_ContentBounds;
    bool m_bHasPrev = false;
    Vec2 m_PrevPosition;
    Bounds m_PrevViewBounds;
    Bounds m_PrevContentBounds;
};
