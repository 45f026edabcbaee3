#pragma once
// The prize-wheel page (Main.SpinnerScreen). For now only its gem-paid spin button; the wheel joins
// this class with the prize wheel.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cSpinnerScreen : public Component
{
public:
    void OnGemButtonPressed() { Log::Info("cSpinnerScreen.OnGemButtonPressed (not built yet)"); }

    void Awake() override { Main::SpinnerScreen = this; }
    void OnDestroy() override
    {
        if (Main::SpinnerScreen == this)
        {
            Main::SpinnerScreen = nullptr;
        }
    }
};
