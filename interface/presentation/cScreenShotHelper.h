#pragma once
// Screenshot sharing, on the interface camera's object. For now only the call of the share buttons;
// the capture and the share sheet join this class with screenshot sharing.

#include "engine/Component.h"
#include "engine/Log.h"

class cScreenShotHelper : public Component
{
public:
    // Takes a screenshot for the share with this number (the pressing command's id).
    void TakeScreenshot(int number)
    {
        Log::Info("cScreenShotHelper.TakeScreenshot {} (not built yet)", number);
    }
};
