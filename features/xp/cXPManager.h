#pragma once
// XP levels (Main.XPManager). For now only what the interface's XP bar reads; the XP table, the
// level-ups and their rewards join this class with progression.

#include "engine/Component.h"

class cXPManager : public Component
{
public:
    // Progress through the current level, 0..1.
    float GetCurrentLevelProgress() const { return m_fCurrentLevelProgress; }

    float m_fCurrentLevelProgress = 0.0f;
};
