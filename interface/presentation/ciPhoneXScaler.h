#pragma once
// Shrinks an interface element on tall or notched screens (taller than 16:9, or with a top border):
// when enabled it sets the element's scale to m_iPhoneScale (0.83 when that is left at zero).

#include "engine/Component.h"
#include "engine/Math.h"

class ciPhoneXScaler : public Component
{
public:
    static constexpr float DEFAULT_SCALE = 0.83f;

    Vec2 m_iPhoneScale;

    void OnEnable() override;
};
