#pragma once
// A filled shape: a rectangle, a rounded rectangle or a circle (the largest one centred in the
// rectangle), with an optional outline, and an optional partial fill along one edge (bars).

#include "engine/ui/Graphic.h"

class Image : public Graphic
{
public:
    enum class eShape
    {
        RECTANGLE,
        ROUNDED,
        CIRCLE,
    };

    enum class eFillOrigin
    {
        LEFT,
        RIGHT,
        BOTTOM,
        TOP,
    };

    eShape m_Shape = eShape::RECTANGLE;
    float m_fCornerRadius = 16.0f; // canvas units, for ROUNDED
    float m_fFillAmount = 1.0f;    // 0..1 of the rectangle drawn, from m_FillOrigin
    eFillOrigin m_FillOrigin = eFillOrigin::LEFT;
    float m_fOutlineWidth = 0.0f; // canvas units; 0 for none
    Color m_OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void OnDraw(IRenderer& renderer, const DrawArgs& args) override;
    bool IsRaycastHit(const Vec2& point, const Rect& rect) const override;

    // The part of a rectangle that a fill amount from an origin covers.
    static Rect FilledRect(const Rect& rect, float amount, eFillOrigin origin);
    // Draws a rounded rectangle from non-overlapping pieces, so that a translucent colour blends once.
    static void FillRounded(IRenderer& renderer, const Rect& rect, float radius, const Color& color);
};
