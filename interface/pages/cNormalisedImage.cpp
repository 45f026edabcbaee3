/*
 * Turns the image's rectangle into four vertices, then writes each vertex's fraction of the bounds
 * into m_UV1. PopulateMesh replaces the caller's list and leaves it empty when there is no
 * rectangle.
 */
#include "interface/pages/cNormalisedImage.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

void cNormalisedImage::PopulateMesh(std::vector<UIVertex>& vertices) const
{
    vertices.clear();
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
    {
        return;
    }
    const Rect r = rect->GetRect();
    vertices.push_back({{r.x, r.y}, {}});
    vertices.push_back({{r.x, r.y + r.h}, {}});
    vertices.push_back({{r.x + r.w, r.y + r.h}, {}});
    vertices.push_back({{r.x + r.w, r.y}, {}});
    Normalise(vertices);
}

void cNormalisedImage::Normalise(std::vector<UIVertex>& vertices)
{
    if (vertices.empty())
    {
        return;
    }
    // The bounds start inverted, so the first vertex sets both ends on each axis.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const UIVertex& v : vertices)
    {
        lo.x = std::min(lo.x, v.m_Position.x);
        lo.y = std::min(lo.y, v.m_Position.y);
        hi.x = std::max(hi.x, v.m_Position.x);
        hi.y = std::max(hi.y, v.m_Position.y);
    }
    const float width = hi.x - lo.x;
    const float height = hi.y - lo.y;
    for (UIVertex& v : vertices)
    {
        // For x from -50 to 150 the width is 200, so a vertex at x = 0 gets 50 / 200 = 0.25. The
        // test for a positive width prevents a division by zero.
        const float u = width > 0.0f ? (v.m_Position.x - lo.x) / width : 0.0f;
        const float w = height > 0.0f ? (v.m_Position.y - lo.y) / height : 0.0f;
        v.m_UV1 = {u, w, 0.0f, 0.0f};
    }
}
