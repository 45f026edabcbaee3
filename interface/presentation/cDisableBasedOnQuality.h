#pragma once
// Switches a script, or its own object, off at creation when the quality level is below a bound.
// It decides once: a later change of level does not restore anything.

#include "engine/Component.h"
#include "interface/presentation/cQualityManager.h"

class cDisableBasedOnQuality : public Component
{
public:
    Component* m_ScriptToDisable = nullptr; // none: the object itself is switched off
    cQualityManager::eQuality m_DisableBelow = cQualityManager::eQuality::LOW;

    void Awake() override;
};
