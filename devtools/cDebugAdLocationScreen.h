#pragma once
// The advert-location test page (Main.AdLocationsScreen). For now only its toggle button; the page
// joins this class with the advert test screens.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cDebugAdLocationScreen : public Component
{
public:
    void Toggle() { Log::Info("cDebugAdLocationScreen.Toggle (not built yet)"); }

    void Awake() override { Main::AdLocationsScreen = this; }
    void OnDestroy() override
    {
        if (Main::AdLocationsScreen == this)
        {
            Main::AdLocationsScreen = nullptr;
        }
    }
};
