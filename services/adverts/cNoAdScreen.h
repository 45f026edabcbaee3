#pragma once
// The no-video notice (Main.NoAdScreen). For now only its reward button's operation; the notice
// joins this class with the rewarded-video flow.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cNoAdScreen : public Component
{
public:
    void AttemptToGiveReward() { Log::Info("cNoAdScreen.AttemptToGiveReward (not built yet)"); }

    void Awake() override { Main::NoAdScreen = this; }
    void OnDestroy() override
    {
        if (Main::NoAdScreen == this)
        {
            Main::NoAdScreen = nullptr;
        }
    }
};
