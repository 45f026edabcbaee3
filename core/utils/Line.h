#pragma once
// A line between two points of the scene, drawn by the editor as a guide. It has no behaviour.

#include "engine/Component.h"
#include "engine/Math.h"

class Line : public Component
{
public:
    Vec3 p0;
    Vec3 p1;
};
