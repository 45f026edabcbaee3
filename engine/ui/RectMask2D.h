#pragma once
// Clips the elements below it to its own rectangle (a scroll view's viewport): they draw only
// inside it, and ray casts outside it do not reach them. Masks nest by intersection.

#include "engine/Component.h"

class RectMask2D : public Component
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_RECT_MASK;
    using LookupKindClass = RectMask2D;
};
