#pragma once
// The feature-unlock banner (Main.BannerScreen). For now only its tap-to-continue operation; the
// banner joins this class with the feature-unlock popups.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cBannerScreen : public Component
{
public:
    void OnTapToContinue() { Log::Info("cBannerScreen.OnTapToContinue (not built yet)"); }

    void Awake() override { Main::BannerScreen = this; }
    void OnDestroy() override
    {
        if (Main::BannerScreen == this)
        {
            Main::BannerScreen = nullptr;
        }
    }
};
