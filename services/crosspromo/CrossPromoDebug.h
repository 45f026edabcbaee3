#pragma once
// The cross-promotion's developer log lines: each goes to the engine log as an information line
// under the category "CrossPromo" ("$!$CrossPromo$!$Available video : Bakery.mp4").

#include "devtools/DebugExtensions.h"

#include <string_view>

class CrossPromoDebug
{
public:
    static void Log(std::string_view message) { DebugExtensions::LogCrossPromo(message); }
};
