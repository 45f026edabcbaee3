#pragma once
// The rate-me prompt (Main.RateMeManager): the answers of the rate-me pages' buttons, which only
// log. The prompt is never asked.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cRateMeManager : public Component
{
public:
    void PlayerResponse_DoRateMe() { Log::Info("cRateMeManager.PlayerResponse_DoRateMe: nothing to do"); }
    void PlayerResponse_Later() { Log::Info("cRateMeManager.PlayerResponse_Later: nothing to do"); }
    void PlayerResponse_DontRateMe() { Log::Info("cRateMeManager.PlayerResponse_DontRateMe: nothing to do"); }
    void PlayerResponse_DidNotLike() { Log::Info("cRateMeManager.PlayerResponse_DidNotLike: nothing to do"); }

    void Awake() override { Main::RateMeManager = this; }
    void OnDestroy() override
    {
        if (Main::RateMeManager == this)
        {
            Main::RateMeManager = nullptr;
        }
    }
};
