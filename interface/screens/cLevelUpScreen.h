#pragma once
// The level-up popup (Main.LevelUpScreen). For now only the banner choice its close button reads;
// the popup joins this class with the level-up and new-tier popups.

#include "core/Main.h"
#include "engine/Component.h"

class cLevelUpScreen : public Component
{
public:
    // The feature-unlock banner to show when the popup closes; -1 for none.
    int m_UnlockBannerStyleOnClose = -1;

    void Awake() override { Main::LevelUpScreen = this; }
    void OnDestroy() override
    {
        if (Main::LevelUpScreen == this)
        {
            Main::LevelUpScreen = nullptr;
        }
    }
};
