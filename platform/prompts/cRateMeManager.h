#pragma once
// The rate-me prompt (Main.RateMeManager). For now only the answers of the rate-me pages' buttons;
// the prompt's rules and the store link join this class with the prompt.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cRateMeManager : public Component
{
public:
    void PlayerResponse_DoRateMe() { Log::Info("cRateMeManager.PlayerResponse_DoRateMe (not built yet)"); }
    void PlayerResponse_Later() { Log::Info("cRateMeManager.PlayerResponse_Later (not built yet)"); }
    void PlayerResponse_DontRateMe()
    {
        Log::Info("cRateMeManager.PlayerResponse_DontRateMe (not built yet)");
    }
    void PlayerResponse_DidNotLike()
    {
        Log::Info("cRateMeManager.PlayerResponse_DidNotLike (not built yet)");
    }

    void Awake() override { Main::RateMeManager = this; }
    void OnDestroy() override
    {
        if (Main::RateMeManager == this)
        {
            Main::RateMeManager = nullptr;
        }
    }
};
