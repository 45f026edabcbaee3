#pragma once
// XP levels (Main.XPManager). Every finished merge adds XP; the player's level rises one step at a
// time against the level table, each level reached pays its coins and asks for the level-up popup,
// and the current level decides how many merge-board slots and restaurant tables are open.
//
// Rules:
// - The level and the XP gathered within it live in the player record; this class keeps only the
//   table (cXPData, data/config/xp.json, read when the manager is created unless given in code).
// - Levels count from 0. Every query uses the record's level held into the table, so a saved level
//   beyond a shorter table reads the last entry.
// - AddXp raises the level at most once per call: XP above the next threshold stays in the record
//   and brings the next level-up with the next AddXp. At the last level XP is discarded and no
//   level-up follows.
// - The new level counts for the rest of the game only when the level-up popup has closed (the game
//   manager then raises cEventManager::OnXPLevelChanged); here it is only paid and announced.
// - A table that breaks its rules is logged and played as well as it can be; an empty table gives
//   neutral answers (level 0, the default slot counts) and AddXp changes nothing, so a bad data
//   file never touches the saved level.

#include "engine/Component.h"
#include "features/xp/cXPData.h"

#include <cstdint>

class cSaveDataPlayer;

class cXPManager : public Component
{
public:
    cXPData m_XPData;

    // Adds XP from a finished merge (the merged tier's XP); at most one level-up per call, which pays
    // the new level's coins and requests the LEVEL_UP popup (queued behind a popup already up).
    // Raises cEventManager::OnXPChanged.
    void AddXp(std::int32_t iValue);

    // Progress through the current level, 0..1 (the XP bar).
    float GetCurrentLevelProgress() const;
    // The current level's merge-board slots, with the VIP pass's extra slots when includeVIP is set.
    std::int32_t GetCurrentMergingSlots(bool includeVIP) const;
    // The current level's tables, never more than the tables in the scene (0 without tables).
    std::int32_t GetCurrentEarningSlots() const;
    // The last level of the table (0 for an empty table).
    std::int32_t GetMaxXPLevel() const;
    // The record's level held into the table (0 without a record).
    std::int32_t GetCurrentLevel() const;
    // The table's entry for a level held into the table; none for an empty table.
    const cXPLevel* GetLevelData(std::int32_t level) const;

    // Developer: adds exactly the XP still missing to the current level's threshold.
    void DebugGoToNextLevel();
    // Developer: one cake of the highest tier merged so far, in a mystery box.
    void DebugSpawnHighestCake();

    void Awake() override;
    void OnDestroy() override;

private:
    // The current level's entry, or the defaults of a level for an empty table.
    const cXPLevel& CurrentLevelData() const;
};
