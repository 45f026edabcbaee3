/*
 * Computes one scale and a pair of bar offsets for the canvas, then converts points with them in
 * both directions. Every conversion uses the same rounded offsets, so ReferenceToWindow and the
 * ways back agree.
 */
#include "engine/CanvasFit.h"

#include "engine/Render.h"

#include <algorithm>
#include <cmath>

CanvasFit CanvasFit::Compute(int windowW, int windowH, int outputW, int outputH)
{
    CanvasFit fit;
    // An output without area keeps the default fit, whose scale of 1 keeps the conversions from
    // dividing by zero.
    if (outputW <= 0 || outputH <= 0)
    {
        return fit;
    }
    // The smaller ratio wins, so the tighter side fills the output and the other gets bars.
    fit.m_fScale = std::min(static_cast<float>(outputW) / Render::REFERENCE_WIDTH,
                            static_cast<float>(outputH) / Render::REFERENCE_HEIGHT);
    float barX = (static_cast<float>(outputW) - Render::REFERENCE_WIDTH * fit.m_fScale) * 0.5f;
    float barY = (static_cast<float>(outputH) - Render::REFERENCE_HEIGHT * fit.m_fScale) * 0.5f;
    // Divided by the scale because offsets are in reference pixels: a bar of 100 output pixels at
    // scale 2 is stored as 50.
    fit.m_iOffsetX = static_cast<int>(std::lround(barX / fit.m_fScale));
    fit.m_iOffsetY = static_cast<int>(std::lround(barY / fit.m_fScale));
    if (windowW > 0 && windowH > 0)
    {
        fit.m_fPixelsPerPointX = static_cast<float>(outputW) / static_cast<float>(windowW);
        fit.m_fPixelsPerPointY = static_cast<float>(outputH) / static_cast<float>(windowH);
    }
    return fit;
}

Vec2 CanvasFit::Unclamped(const Vec2& windowPoint) const
{
    return {windowPoint.x * m_fPixelsPerPointX / m_fScale - static_cast<float>(m_iOffsetX),
            windowPoint.y * m_fPixelsPerPointY / m_fScale - static_cast<float>(m_iOffsetY)};
}

std::optional<Vec2> CanvasFit::WindowToReference(const Vec2& windowPoint) const
{
    Vec2 p = Unclamped(windowPoint);
    if (p.x < 0.0f || p.y < 0.0f || p.x >= Render::REFERENCE_WIDTH || p.y >= Render::REFERENCE_HEIGHT)
    {
        return std::nullopt;
    }
    return p;
}

Vec2 CanvasFit::WindowToReferenceClamped(const Vec2& windowPoint) const
{
    Vec2 p = Unclamped(windowPoint);
    // The upper limit is one pixel inside, since WindowToReference counts the full width and
    // height as outside.
    return {std::clamp(p.x, 0.0f, Render::REFERENCE_WIDTH - 1.0f),
            std::clamp(p.y, 0.0f, Render::REFERENCE_HEIGHT - 1.0f)};
}

Vec2 CanvasFit::ReferenceToWindow(const Vec2& reference) const
{
    return {(reference.x + static_cast<float>(m_iOffsetX)) * m_fScale / m_fPixelsPerPointX,
            (reference.y + static_cast<float>(m_iOffsetY)) * m_fScale / m_fPixelsPerPointY};
}
