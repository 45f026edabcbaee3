/*
 * Records which rectangle holds each edge of the band and turns the two heights into a scaled
 * rectangle.
 */
#include "interface/presentation/VerticalClipping.h"

void VerticalClipping::Register(const RectTransform* tx, float fClipHeight, bool bClipTop)
{
    if (bClipTop)
    {
        m_TopTransform = tx;
        m_TopHeight = fClipHeight;
    }
    else
    {
        m_BottomTransform = tx;
        m_BottomHeight = fClipHeight;
    }
    m_Any = m_TopTransform != nullptr || m_BottomTransform != nullptr;
}

void VerticalClipping::Unregister(const RectTransform* tx)
{
    // One rectangle may hold both edges, so both are tested.
    if (tx != nullptr && m_TopTransform == tx)
    {
        m_TopTransform = nullptr;
    }
    if (tx != nullptr && m_BottomTransform == tx)
    {
        m_BottomTransform = nullptr;
    }
    m_Any = m_TopTransform != nullptr || m_BottomTransform != nullptr;
}

void VerticalClipping::GetScissorRect(float renderScale, Rect& r) const
{
    // The pointer decides, because a released edge keeps its old height. With edges at 1000 and
    // 200 and scale 0.5, y is 100 and h is 400.
    const float top = m_TopTransform != nullptr ? m_TopHeight : Render::REFERENCE_HEIGHT;
    const float bottom = m_BottomTransform != nullptr ? m_BottomHeight : 0.0f;
    r.x = 0.0f;
    r.w = Render::REFERENCE_WIDTH * renderScale + 0.5f;
    r.y = bottom * renderScale;
    r.h = (top - bottom) * renderScale;
}
