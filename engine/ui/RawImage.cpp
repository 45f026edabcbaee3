/*
 * Draws the texture over the rectangle, skipping the call when nothing would show.
 */
#include "engine/ui/RawImage.h"

void RawImage::OnDraw(IRenderer& renderer, const DrawArgs& args)
{
    if (m_TextureId == 0 || args.m_Rect.w <= 0.0f || args.m_Rect.h <= 0.0f || args.m_Color.a <= 0.0f)
    {
        return;
    }
    renderer.DrawTexture(m_TextureId, args.m_Rect, args.m_Color);
}
