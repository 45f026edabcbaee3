#pragma once
// The prize-wheel page (Main.SpinnerScreen): its gem-paid spin button, which only logs; there is no
// wheel to spin.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cSpinnerScreen : public Component
{
public:
    void OnGemButtonPressed() { Log::Info("cSpinnerScreen.OnGemButtonPressed: nothing to do"); }

    void Awake() override { Main::SpinnerScreen = this; }
    void OnDestroy() override
    {
        if (Main::SpinnerScreen == this)
        {
            Main::SpinnerScreen = nullptr;
        }
    }
};
