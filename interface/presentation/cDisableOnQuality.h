#pragma once
// Lightens an object at creation on the lower quality levels: switches it off on LOW (or on LOW and
// MEDIUM), swaps its shared shader on LOW and drops its shadows below HIGH, then switches itself off.
// It decides once: a later change of level does not restore anything.

#include "engine/Component.h"

#include <string>

class cDisableOnQuality : public Component
{
public:
    bool m_bDisableOnLow = false;
    bool m_bDisableOnMedium = false; // acts on MEDIUM and on LOW
    std::string m_ShaderToSwap;      // empty: unset
    bool m_bDisableShadowsOnLowEnd = false;

    void Awake() override;
};
