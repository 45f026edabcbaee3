#pragma once
// The two main answers of the rate-me prompt for buttons bound in the editor.

#include "engine/Component.h"

class cRateMeButtonResponder : public Component
{
public:
    static constexpr const char* MISSING_MANAGER =
        "[cRateMeButtonResponder] Trying to access cRateMeManager, but it's null!";

    void DoRateMe();
    void DontRateMe();
};
