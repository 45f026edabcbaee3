#pragma once
// An image whose vertices carry, in their second texture channel, 0..1 coordinates across the
// image's own rectangle, so an effect can address the rectangle whatever part of a sprite it shows.

#include "engine/Math.h"
#include "engine/ui/Image.h"

#include <array>
#include <vector>

class cNormalisedImage : public Image
{
public:
    struct UIVertex
    {
        Vec2 m_Position;              // in the rectangle's own units
        std::array<float, 4> m_UV1{}; // the second texture channel: (u, v, 0, 0)
    };

    // Builds the image's mesh (a quad over its rectangle: lower left, upper left, upper right, lower
    // right), then normalises it.
    void PopulateMesh(std::vector<UIVertex>& vertices) const;
    // Sets each vertex's (u, v) to its position across the vertices' bounds; a side of no length
    // gives 0 on that axis.
    static void Normalise(std::vector<UIVertex>& vertices);
};
