#pragma once
// The band of the screen a camera draws its shop into: a top edge and a bottom edge, each
// registered by the interface rectangle that bounds the view there (a scissor component). Heights
// are screen pixels measured from the bottom of the screen. One record per camera, kept by the
// camera's render data (AdditionalCameraData).
//
// An edge stays until its rectangle unregisters or another rectangle registers the same edge; the
// rectangles are only compared, never read, so a rectangle that has gone cannot be touched here.

#include "engine/Render.h"

class RectTransform;

class VerticalClipping
{
public:
    // A top or a bottom edge is registered.
    bool m_Any = false;
    const RectTransform* m_TopTransform = nullptr;
    const RectTransform* m_BottomTransform = nullptr;
    float m_TopHeight = 0.0f;
    float m_BottomHeight = 0.0f;

    // Stores tx and its height as the top edge (bClipTop) or the bottom edge, replacing the one before.
    void Register(const RectTransform* tx, float fClipHeight, bool bClipTop);
    // Clears whichever edge tx holds (the heights stay).
    void Unregister(const RectTransform* tx);
    // The band in screen pixels, y up from the bottom of the screen: x 0, the screen's width, from the
    // bottom edge (else 0) to the top edge (else the screen's height), all times the render scale.
    void GetScissorRect(float renderScale, Rect& r) const;
};
