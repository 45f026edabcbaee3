#pragma once
// An image of a texture the renderer keeps (a video frame): the whole texture stretched over the
// rectangle, multiplied by the colour. With no texture it draws nothing, so a video panel shows
// what lies under it until its first frame arrives.

#include "engine/ui/Graphic.h"

#include <cstdint>

class RawImage : public Graphic
{
public:
    // The renderer's texture id (0 for none), usually copied from a VideoPlayer every frame.
    std::uint32_t m_TextureId = 0;

    void OnDraw(IRenderer& renderer, const DrawArgs& args) override;
};
