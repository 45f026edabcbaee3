#pragma once
// The advert-location test page (Main.AdLocationsScreen): its toggle button, which does nothing
// (the page has no rows).

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cDebugAdLocationScreen : public Component
{
public:
    void Toggle() { Log::Info("cDebugAdLocationScreen.Toggle: nothing to do"); }

    void Awake() override { Main::AdLocationsScreen = this; }
    void OnDestroy() override
    {
        if (Main::AdLocationsScreen == this)
        {
            Main::AdLocationsScreen = nullptr;
        }
    }
};
