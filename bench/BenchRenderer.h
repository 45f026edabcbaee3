#pragma once
// A renderer that shows nothing yet asks every drawer for its full work, so a benchmark measures
// the drawing code as a window would run it (the plain headless renderer lets drawers skip it).

#include "engine/Render.h"

class DrawingNullRenderer : public HeadlessRenderer
{
public:
    bool KeepsDrawing() const override { return true; }
};
