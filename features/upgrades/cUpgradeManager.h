#pragma once
// The shop's decor upgrades (Main.UpgradeManager): the data asset that the interface's likes bar
// reads, the enumerations the upgrade levels use, and the calls the reward and profile pages make.
// Nothing can be bought: no upgrade is owned, unlocks or has an effect.

#include "engine/Component.h"
#include "engine/Log.h"
#include "features/upgrades/cUpgradeData.h"

#include <cstdint>
#include <string>
#include <vector>

class cUpgradeManager : public Component
{
public:
    // The decor types.
    enum class eUpgradeTypes : std::int32_t
    {
        NONE = -1,
        COUNTERS = 0,
        BOOTHS = 1,
        CLOCK = 2,
        CLUTTER = 3,
        JUKEBOX = 4,
        WINDOW = 5,
        REGISTER = 6,
        WALLS = 7,
        WAITER = 8,
        STOOLS = 9,
        COUNT = 10,
    };
    // What an upgrade level's effect applies to.
    enum class eUpgradeCategory : std::int32_t
    {
        EARNINGS = 0,
        COST_REDUCTION = 1,
        TAPPING = 2,
    };
    // The saved state of one upgrade level.
    enum class eState : std::int32_t
    {
        LOCKED = 0,
        UNLOCKING = 1,
        UNLOCKED = 2,
    };

    cUpgradeData m_UpgradeData;
    // The largest effect of the owned levels, per category (empty until calculated).
    std::vector<float> m_CategoryEffects;

    // The largest effect among the owned levels of the category; 0 outside the list.
    float GetCategoryEffect(eUpgradeCategory category) const
    {
        const auto index = static_cast<std::size_t>(category);
        return index < m_CategoryEffects.size() ? m_CategoryEffects[index] : 0.0f;
    }
    // The owned level of the upgrade of that type (GetUpgrade(type) then cUpgrade.GetLevel), or -1
    // when the decor data has no upgrade of that type (there is none). The customers
    // ask it which waiter comes and whether a special customer may come.
    std::int32_t GetUpgradeLevel(eUpgradeTypes /*type*/) const { return -1; }
    // The number of owned levels of the category (none is owned).
    int GetCategoryEffectCount(eUpgradeCategory /*category*/) const { return 0; }
    // Tells the top bar whether a locked upgrade level's likes price is covered
    // (cTopBarScreen.SetCTAActive; nothing is told, so the call-to-action stays off).
    void CheckUpgradeReached() {}
    // True while a decor upgrade's unlock animation runs (never).
    bool IsBusy() const { return false; }
    // Re-applies the owned levels' scene objects and recalculates the effects (does nothing).
    void Refresh() { Log::Info("cUpgradeManager.Refresh: nothing to do"); }
    // Starts the scene change of a just-unlocked upgrade type (does nothing).
    void PlayUnlock(eUpgradeTypes type)
    {
        Log::Info("cUpgradeManager.PlayUnlock {}: nothing to do", static_cast<int>(type));
    }

    // ---- Asked by the notification scheduler (cUserNotificationManager) at every pause ----
    // One upgrade level in state UNLOCKING: its shown name and the seconds left of its unlock.
    struct sUnlockingLevel
    {
        std::string m_sName;
        double m_dSecondsLeft = 0.0;
    };
    // The levels that are unlocking, in the upgrade data's order (none unlocks).
    std::vector<sUnlockingLevel> GetUnlockingLevels() const { return {}; }
};
