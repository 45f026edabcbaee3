#pragma once
// The tutorial overlay (Main.FTUEScreen): hiding its pointing finger, which only logs; the overlay
// shows nothing.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cFTUEScreen : public Component
{
public:
    void HideFinger() { Log::Info("cFTUEScreen.HideFinger: nothing to do"); }

    void Awake() override { Main::FTUEScreen = this; }
    void OnDestroy() override
    {
        if (Main::FTUEScreen == this)
        {
            Main::FTUEScreen = nullptr;
        }
    }
};
