#pragma once
// Missions and daily missions. The class names the mission types, by which the player record keeps
// its mission counters; no mission runs and no mission page exists.

#include "core/savedata/SavedFeatureTypes.h"

class cMissionManager
{
public:
    // The mission types; the value indexes the player's mission arrays.
    using eMissionType = ::eMissionType;
};
