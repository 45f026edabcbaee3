#pragma once
// The new-tier popup (Main.NewTierScreen). For now only the flag its share button reads; the popup
// joins this class with the level-up and new-tier popups.

#include "core/Main.h"
#include "engine/Component.h"

class cNewTierScreen : public Component
{
public:
    // The share reward of the tier shown was already given.
    bool m_bReceivedShareReward = false;

    void Awake() override { Main::NewTierScreen = this; }
    void OnDestroy() override
    {
        if (Main::NewTierScreen == this)
        {
            Main::NewTierScreen = nullptr;
        }
    }
};
