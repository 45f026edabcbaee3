#pragma once
// The privacy-consent gate: the consent answer of the privacy page's button, which only logs. The
// gate never waits for an answer.

#include "engine/Log.h"

class PrivacyHelper
{
public:
    // True while the player still has to answer the privacy question (never).
    static bool ConsentRequired() { return false; }
    static void SetConsentGiven(bool given)
    {
        Log::Info("PrivacyHelper.SetConsentGiven {}: nothing to do", given);
    }
};
