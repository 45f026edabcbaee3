#pragma once
// The remotely tuned values. For now only the two device-score bounds that the quality manager reads;
// the manager itself (the "tweakables" data set and its overrides) joins with remote tuning.

#include "engine/Component.h"

class cTweakablesManager : public Component
{
public:
    // A device score below the low bound selects the low quality level, above the high one the high
    // level (remote keys "AndroidLowDeviceScore" and "AndroidHighDeviceScore").
    float m_fAndroidLowDeviceScore = 17.0f;
    float m_fAndroidHighDeviceScore = 19.5f;
};
