/*
 * Draws the shape in two steps: the rectangle is first cut down to its filled part, then the fill
 * and the outline are drawn on what is left. The corner radius and outline width are scaled from
 * canvas units to pixels on the way. Hit testing works on the whole rectangle it is given, so a
 * partly filled bar still takes touches along its full length.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rows per rounded corner: enough to look round at interface sizes, few enough to stay cheap.
constexpr int MAX_CORNER_ROWS = 12;
} // namespace

Rect Image::FilledRect(const Rect& rect, float amount, eFillOrigin origin)
{
    // Screen y runs down, so RIGHT and BOTTOM must move the start as well as shrink the size: x
    // 10, width 200 and amount 0.25 from the right give x 160, width 50.
    const float a = Mathf::Clamp01(amount);
    switch (origin)
    {
    case eFillOrigin::LEFT:
        return Rect{rect.x, rect.y, rect.w * a, rect.h};
    case eFillOrigin::RIGHT:
        return Rect{rect.x + rect.w * (1.0f - a), rect.y, rect.w * a, rect.h};
    case eFillOrigin::BOTTOM:
        return Rect{rect.x, rect.y + rect.h * (1.0f - a), rect.w, rect.h * a};
    case eFillOrigin::TOP:
        return Rect{rect.x, rect.y, rect.w, rect.h * a};
    }
    return rect;
}

void Image::FillRounded(IRenderer& renderer, const Rect& rect, float radius, const Color& color)
{
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (r < 0.5f)
    {
        renderer.FillRect(rect, color);
        return;
    }
    // The middle band, then the top and bottom caps row by row, each row inset by the circle.
    renderer.FillRect(Rect{rect.x, rect.y + r, rect.w, rect.h - 2.0f * r}, color);
    // About one row per two pixels of radius: 16 gives 8 rows of height 2, while 40 would give 20
    // and is held at 12.
    const int rows = std::clamp(static_cast<int>(std::ceil(r / 2.0f)), 1, MAX_CORNER_ROWS);
    const float rowHeight = r / static_cast<float>(rows);
    for (int i = 0; i < rows; ++i)
    {
        const float mid = (static_cast<float>(i) + 0.5f) * rowHeight; // distance from the outer edge
        const float dy = r - mid;
        // The circle is sampled at the row's middle. With r 16, the outermost row has mid 1 and dy
        // 15, so its inset is 16 - sqrt(31), about 10.4.
        const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        const float top = rect.y + static_cast<float>(i) * rowHeight;
        const float bottom = rect.y + rect.h - static_cast<float>(i + 1) * rowHeight;
        renderer.FillRect(Rect{rect.x + inset, top, rect.w - 2.0f * inset, rowHeight}, color);
        renderer.FillRect(Rect{rect.x + inset, bottom, rect.w - 2.0f * inset, rowHeight}, color);
    }
}

void Image::OnDraw(IRenderer& renderer, const DrawArgs& args)
{
    const Rect& rect = args.m_Rect;
    const Color& color = args.m_Color;
    const float pixelScale = args.m_fPixelScale;
    const Rect filled = m_fFillAmount < 1.0f ? FilledRect(rect, m_fFillAmount, m_FillOrigin) : rect;
    if (filled.w <= 0.0f || filled.h <= 0.0f)
    {
        return;
    }
    // Tested apart from the outline, so a fully transparent fill can still show its outline.
    if (color.a > 0.0f)
    {
        switch (m_Shape)
        {
        case eShape::RECTANGLE:
            renderer.FillRect(filled, color);
            break;
        case eShape::ROUNDED:
            FillRounded(renderer, filled, m_fCornerRadius * pixelScale, color);
            break;
        case eShape::CIRCLE:
            renderer.FillCircle(filled.Center(), std::min(filled.w, filled.h) * 0.5f, color);
            break;
        }
    }
    if (m_fOutlineWidth > 0.0f && m_OutlineColor.a > 0.0f)
    {
        Color outline = m_OutlineColor;
        outline.a *= args.m_fAlpha;
        renderer.OutlineRect(filled, outline, m_fOutlineWidth * pixelScale);
    }
}

bool Image::IsRaycastHit(const Vec2& point, const Rect& rect) const
{
    if (m_Shape != eShape::CIRCLE)
    {
        return true;
    }
    // Compares squared lengths to avoid a root; a point exactly on the circle counts as a hit.
    const Vec2 d = point - rect.Center();
    const float radius = std::min(rect.w, rect.h) * 0.5f;
    return d.SqrLength() <= radius * radius;
}
