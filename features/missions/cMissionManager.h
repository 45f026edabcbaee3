#pragma once
// Missions and daily missions. For now only the mission types, by which the player record keeps
// its mission counters; the manager itself joins with the missions.

#include <cstdint>

class cMissionManager
{
public:
    // The mission types; the value indexes the player's mission arrays.
    enum class eMissionType : std::int32_t
    {
        CAKE_TIER = 0,
        TAPPING = 1,
        BUYING_CAKES = 2,
        MERGING = 3,
        VIP_SUCCESS = 4,
        MYSTERY_BOXES = 5,
        XP_LEVEL = 6,
        WATCH_VIDEOS = 7,
        HAVE_X_OF_TIER = 8,
        ACTIVATE_DOUBLE_INCOME = 9,
        COUNT = 10,
    };
};
