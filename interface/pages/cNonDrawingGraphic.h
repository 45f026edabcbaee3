#pragma once
// An invisible touch target: it takes part in the event system's ray casts and draws nothing, so a
// touch area costs no drawing.

#include "engine/ui/Graphic.h"

class cNonDrawingGraphic : public Graphic
{
public:
    void OnDraw(IRenderer& /*renderer*/, const DrawArgs& /*args*/) override {}
};
