#pragma once
// The settings page (Main.SettingsScreen). For now only the refresh the settings switches ask for;
// the page itself joins this class with the settings, credits and profile pages.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cSettingsScreen : public Component
{
public:
    // Redraws the switches from the player settings (not built yet).
    void Refresh() { Log::Info("cSettingsScreen.Refresh (not built yet)"); }

    void Awake() override { Main::SettingsScreen = this; }
    void OnDestroy() override
    {
        if (Main::SettingsScreen == this)
        {
            Main::SettingsScreen = nullptr;
        }
    }
};
