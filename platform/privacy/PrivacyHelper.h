#pragma once
// The privacy-consent gate. For now only the consent answer of the privacy page's button; the gate
// itself joins this class with the consent part.

#include "engine/Log.h"

class PrivacyHelper
{
public:
    // True while the player still has to answer the privacy question (not built yet: never).
    static bool ConsentRequired() { return false; }
    static void SetConsentGiven(bool given)
    {
        Log::Info("PrivacyHelper.SetConsentGiven {} (not built yet)", given);
    }
};
