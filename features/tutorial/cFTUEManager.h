#pragma once
// The first-time tutorial. For now only the tutorial types, which the player record keeps its
// completed flags by; the manager itself joins with the tutorial.

#include <cstdint>

class cFTUEManager
{
public:
    // The tutorial types; the value indexes the tutorial list and the player's completed flags.
    enum class eType : std::int32_t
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

    // The enumerator name of a type ("MERGING"), or null for a value outside 0 to 13.
    static constexpr const char* TypeName(eType type)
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
        return index >= 0 && index < static_cast<std::int32_t>(eType::COUNT) ? names[index] : nullptr;
    }
};
