/*
 * Passes two button answers to the rate-me manager, looked up in Main at each press; without a
 * manager the press logs an error and does nothing else.
 */
#include "platform/prompts/cRateMeButtonResponder.h"

#include "core/Main.h"
#include "engine/Log.h"
#include "platform/prompts/cRateMeManager.h"

void cRateMeButtonResponder::DoRateMe()
{
    if (Main::RateMeManager == nullptr)
    {
        Log::Error(MISSING_MANAGER);
        return;
    }
    Main::RateMeManager->PlayerResponse_DoRateMe();
}

void cRateMeButtonResponder::DontRateMe()
{
    if (Main::RateMeManager == nullptr)
    {
        Log::Error(MISSING_MANAGER);
        return;
    }
    Main::RateMeManager->PlayerResponse_DontRateMe();
}
