#pragma once
// The XP level table (editor data, data/config/xp.json; remote data may replace its values). The
// list index is the level, from 0; the last level is the list's count - 1.
//
// Rules a table must keep (`--validate-data` rejects one that breaks them; the game plays on with a
// logged error):
// - at least one level;
// - every level needs XP above 0 to leave (at 0 every merge would be a level-up);
// - rewards are finite coins, not negative; every level after the first pays something;
// - merging slots: at least 2 (a board of one slot cannot merge), never fewer than the level
//   before (a closed slot would strand its cake), and with the VIP pass's extra slots no more than
//   the board's 16;
// - tables: at least 1, never fewer than the level before.

#include "features/xp/cXPLevel.h"

#include <cstdint>
#include <string>
#include <vector>

class cXPData
{
public:
    // The table's data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/xp.json";
    // The merge board's slots, the most the merging slots and the VIP slots may open together.
    static constexpr std::int32_t BOARD_SLOTS = 16;

    std::vector<cXPLevel> m_Levels;

    template <class V> void Visit(V& v) { v("m_Levels", m_Levels); }

    // The broken rules, each naming its level and field; vipExtraSlots are the merge slots the VIP
    // pass adds on top of every level's own.
    std::vector<std::string> CheckValues(std::int32_t vipExtraSlots) const;
};
