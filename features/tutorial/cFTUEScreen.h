#pragma once
// The tutorial overlay (Main.FTUEScreen). For now only hiding its pointing finger; the overlay
// joins this class with the tutorial.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cFTUEScreen : public Component
{
public:
    void HideFinger() { Log::Info("cFTUEScreen.HideFinger (not built yet)"); }

    void Awake() override { Main::FTUEScreen = this; }
    void OnDestroy() override
    {
        if (Main::FTUEScreen == this)
        {
            Main::FTUEScreen = nullptr;
        }
    }
};
