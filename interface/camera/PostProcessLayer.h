#pragma once
// The render pipeline's post-processing on a camera's object. This game's shapes have no
// post-processing pass to run; the component is only switched on and off, and the camera manager
// keeps it off at every quality level.

#include "engine/Component.h"

class PostProcessLayer : public Component
{
};
