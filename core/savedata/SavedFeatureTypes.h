#pragma once
// The feature kinds the player record keeps one entry of each: the tutorial types (completed flags)
// and the mission types (mission counters). They live here, beside the record, so the record needs no
// feature header; the features name them as cFTUEManager::eType and cMissionManager::eMissionType.

#include <cstdint>

// The tutorial types; the value indexes the tutorial list and the player's completed flags.
enum class eTutorialType : std::int32_t
{
    FIRST_BOOT = 0,
    MERGING = 1,
    NOT_NEEDED_PUTTING_IN_RESUTRANT = 2,
    NOT_NEEDED_OPENING_BOX = 3,
    NOT_NEEDED_LIKES = 4,
    MISSIONS = 5,
    BOOSTS = 6,
    NOT_NEEDED_RECALL = 7,
    STORE = 8,
    FEED_CUSTOMER = 9,
    NEW_LIKES = 10,
    NEW_TAPPING = 11,
    UPGRADES = 12,
    CANT_AFFORD_QB = 13,
    COUNT = 14,
};

// The enumerator name of a tutorial type ("MERGING"), or null for a value outside 0 to 13.
constexpr const char* TutorialTypeName(eTutorialType type)
{
    constexpr const char* names[] = {
        "FIRST_BOOT",
        "MERGING",
        "NOT_NEEDED_PUTTING_IN_RESUTRANT",
        "NOT_NEEDED_OPENING_BOX",
        "NOT_NEEDED_LIKES",
        "MISSIONS",
        "BOOSTS",
        "NOT_NEEDED_RECALL",
        "STORE",
        "FEED_CUSTOMER",
        "NEW_LIKES",
        "NEW_TAPPING",
        "UPGRADES",
        "CANT_AFFORD_QB",
    };
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < static_cast<std::int32_t>(eTutorialType::COUNT) ? names[index] : nullptr;
}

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
