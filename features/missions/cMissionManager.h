#pragma once
// Missions and daily missions. The class names the mission types, by which the player record keeps
// its mission counters; no mission runs and no mission page exists.

#include "core/savedata/SavedFeatureTypes.h"

class cMissionManager
{
public:
    // The mission types; the value indexes the player's mission arrays.
    using eMissionType = ::eMissionType;

    // ---- Called by the analytics manager ----

    // Reports the mission levels and dailies reached since the last check to analytics (no mission
    // runs, so there is nothing to report).
    void CheckMissionCompleteAnalytics() {}
};
