#pragma once
// The no-video notice (Main.NoAdScreen): its reward button's operation.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cNoAdScreen : public Component
{
public:
    void AttemptToGiveReward() { Log::Info("cNoAdScreen.AttemptToGiveReward: nothing to do"); }

    void Awake() override { Main::NoAdScreen = this; }
    void OnDestroy() override
    {
        if (Main::NoAdScreen == this)
        {
            Main::NoAdScreen = nullptr;
        }
    }
};
