#pragma once
// A walking character of the shop floor (customers, the waitress). For now only the exit depth that
// the footstep sounds read; walking, seating and requests join this class with the customers.

#include "engine/Component.h"

class cCharacter : public Component
{
public:
    // Depth (z) of the shop exit; a customer at or behind it is outside the shop.
    float m_ExitPosition = 0.0f;
};
