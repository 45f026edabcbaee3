#pragma once
// Feature unlocks (Main.UnlockManager): the XP level at which each of five features becomes
// available (the shop, missions, the likes-bought decor upgrades, boosts and the prize wheel), and
// the switching of their buttons and tabs.
//
// Rules:
// - m_UnlockLevels (editor data, data/config/unlocks.json, keyed by the features' names:
//   {"m_UnlockLevels": {"SHOP": 2, ...}}) holds exactly one level per feature once the manager is
//   created: extra entries are cut, missing ones are -1. An unknown name in the file is warned
//   about and skipped. A level at or below 0 means
//   the feature is there from the start; it is never announced as the unlock of a level reached.
// - At start (StartUpUnlockCheck, the title page's first frame) every feature takes its state at
//   once, without animation, and OnUnlock is raised for each one already unlocked.
// - A level counts as reached when the level-up popup has closed (cEventManager::OnXPLevelChanged):
//   the features of that level unlock, lower type first. Every level passed since the last check
//   counts, so a level whose popup never showed (two level-ups behind one popup) still unlocks its
//   features.

#include "core/cEvent.h"
#include "engine/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cUnlockingManager : public Component
{
public:
    enum class eUnlockType : std::int32_t
    {
        NONE = -1,
        SHOP = 0,
        MISSIONS = 1,
        LIKESYSTEM_UPGRADES = 2,
        BOOSTS = 3,
        SPINNER = 4,
        COUNT = 5,
    };
    static constexpr std::int32_t UNLOCK_TYPES = static_cast<std::int32_t>(eUnlockType::COUNT);

    // The unlock levels' data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/unlocks.json";

    // The enumerator name of a type ("SHOP"), or null outside 0 to 4.
    static const char* UnlockTypeName(eUnlockType type);

    // Raised with each feature that has just been unlocked (customers listen).
    inline static cEvent<eUnlockType> OnUnlock;

    // The data file's form: one level per feature, keyed by the feature's name. A name the file
    // leaves out keeps -1.
    struct cUnlockLevelsFile
    {
        struct cByName
        {
            std::array<std::int32_t, UNLOCK_TYPES> m_Levels{-1, -1, -1, -1, -1};

            template <class V> void Visit(V& v)
            {
                for (std::int32_t i = 0; i < UNLOCK_TYPES; ++i)
                {
                    v(UnlockTypeName(static_cast<eUnlockType>(i)), m_Levels[static_cast<std::size_t>(i)]);
                }
            }
        };
        cByName m_UnlockLevels;

        template <class V> void Visit(V& v) { v("m_UnlockLevels", m_UnlockLevels); }

        // The levels indexed by eUnlockType.
        std::vector<std::int32_t> Levels() const
        {
            return {m_UnlockLevels.m_Levels.begin(), m_UnlockLevels.m_Levels.end()};
        }
    };

    // The level (from 0) at which each feature unlocks, indexed by eUnlockType.
    std::vector<std::int32_t> m_UnlockLevels;

    // The rules of the unlock levels (indexed by eUnlockType) for a table whose last level is
    // maxLevel: one level per feature, each from -1 to maxLevel (a later one would never be
    // reached). Each problem names the feature's key in the data file ("m_UnlockLevels.SHOP").
    static std::vector<std::string> CheckValues(const std::vector<std::int32_t>& levels,
                                                std::int32_t maxLevel);

    // True when the player's level has reached the feature's level. Throws std::out_of_range for a
    // type outside 0 to 4.
    bool IsUnlocked(eUnlockType type) const;
    // Shows the feature's entry points as unlocked or locked (instant: without animation); raises
    // OnUnlock when unlocked.
    void Unlock(eUnlockType type, bool unlocked, bool instant);
    // Every feature takes its state at once (the title page's first frame).
    void StartUpUnlockCheck();
    // The lowest type that the current level opens, -1 when none.
    std::int32_t NextUnlockForLevelUpScreen() const;
    // The chef's text for NextUnlockForLevelUpScreen ("UI/Chef/Unlocks/Store", ...); empty for none.
    std::string GetUnlockMessage() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The handler of cEventManager::OnXPLevelChanged.
    void OnXPLevelChanged();
    static std::int32_t RecordLevel();
    // The unlock level of a type; -1 for a position the list does not hold.
    std::int32_t LevelOf(std::int32_t index) const;

    // The level whose unlocks are in force; -1 until the first check.
    std::int32_t m_iCheckedLevel = -1;
};
