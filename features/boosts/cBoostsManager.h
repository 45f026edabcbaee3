#pragma once
// Instant earnings (Main.BoostsManager): pays the coins the tables would earn in a number of
// seconds. Declared here with the one operation the prize wheel's time warp calls; the class holds
// no boosts and pays nothing.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cBoostsManager : public Component
{
public:
    // Credits the income of `seconds` seconds as coins (logs only).
    void GiveEarningForTime(int seconds)
    {
        Log::Info("cBoostsManager.GiveEarningForTime: nothing to do for {} seconds", seconds);
    }

    void Awake() override { Main::BoostsManager = this; }
    void OnDestroy() override
    {
        if (Main::BoostsManager == this)
        {
            Main::BoostsManager = nullptr;
        }
    }
};
