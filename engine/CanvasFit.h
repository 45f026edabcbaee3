#pragma once
// Where the reference canvas sits in a window of any size or shape: scaled to fit whole, centred,
// with black bars on the long side. The window draws through this fit and maps pointer positions
// back through it, so a press lands on what is drawn under the pointer whatever the window size,
// aspect or display scale. Pure arithmetic: tests cover it without a display.

#include "engine/Math.h"

#include <optional>

struct CanvasFit
{
    // Output pixels per reference pixel.
    float m_fScale = 1.0f;
    // Top-left corner of the canvas in the output, in reference pixels (whole: SDL viewports are).
    int m_iOffsetX = 0;
    int m_iOffsetY = 0;
    // Output pixels per window point (above 1 on a high-density display).
    float m_fPixelsPerPointX = 1.0f;
    float m_fPixelsPerPointY = 1.0f;

    // The fit for a window of windowW × windowH points whose drawable is outputW × outputH pixels.
    static CanvasFit Compute(int windowW, int windowH, int outputW, int outputH);

    // A point of the window (in points, as mouse events give it) on the canvas; none in the bars.
    std::optional<Vec2> WindowToReference(const Vec2& windowPoint) const;
    // The same point clamped onto the canvas (for a finger already down that slides into a bar).
    Vec2 WindowToReferenceClamped(const Vec2& windowPoint) const;
    // The window point a reference point is drawn at (tests and the pointer scripts).
    Vec2 ReferenceToWindow(const Vec2& reference) const;

private:
    Vec2 Unclamped(const Vec2& windowPoint) const;
};
