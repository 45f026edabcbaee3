#pragma once
// The feature kinds the player record keeps one entry of each: the tutorial types (completed flags)
// and the mission types (mission counters). They live here, beside the record, so the record needs no
// feature header; the features name them as cFTUEManager::eType and cMissionManager::eMissionType.

#include "engine/EnumNames.h"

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

// The enumerator names of the tutorial types.
inline constexpr EnumName<eTutorialType> TUTORIAL_TYPE_NAMES[] = {
    {eTutorialType::FIRST_BOOT, "FIRST_BOOT"},
    {eTutorialType::MERGING, "MERGING"},
    {eTutorialType::NOT_NEEDED_PUTTING_IN_RESUTRANT, "NOT_NEEDED_PUTTING_IN_RESUTRANT"},
    {eTutorialType::NOT_NEEDED_OPENING_BOX, "NOT_NEEDED_OPENING_BOX"},
    {eTutorialType::NOT_NEEDED_LIKES, "NOT_NEEDED_LIKES"},
    {eTutorialType::MISSIONS, "MISSIONS"},
    {eTutorialType::BOOSTS, "BOOSTS"},
    {eTutorialType::NOT_NEEDED_RECALL, "NOT_NEEDED_RECALL"},
    {eTutorialType::STORE, "STORE"},
    {eTutorialType::FEED_CUSTOMER, "FEED_CUSTOMER"},
    {eTutorialType::NEW_LIKES, "NEW_LIKES"},
    {eTutorialType::NEW_TAPPING, "NEW_TAPPING"},
    {eTutorialType::UPGRADES, "UPGRADES"},
    {eTutorialType::CANT_AFFORD_QB, "CANT_AFFORD_QB"},
};

// The enumerator name of a tutorial type ("MERGING"), or null for a value outside 0 to 13.
constexpr const char* TutorialTypeName(eTutorialType type)
{
    return EnumNames::Name(TUTORIAL_TYPE_NAMES, type, nullptr);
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
