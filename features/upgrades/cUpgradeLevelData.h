#pragma once
// One level of one decor type, as the upgrade table holds it, and the state of that level in the
// player record (item m_ID of its upgrade items).
//
// Rules:
// - The saved item is fetched from the record on every call (the load replaces the record once).
// - An id outside 0..31 has no saved item: the level reads LOCKED, its remaining time is the
//   largest span, CanUnlock is false, and SetState, Purchased and VideoWatched change nothing.
// - The timed unlock runs on the device's local clock from the saved start stamp, so it goes on
//   across restarts and counts the time the game was closed.

#include "core/currency/cCurrencyTier.h"
#include "engine/SpriteRenderer.h"
#include "features/upgrades/cUpgradeManager.h"

#include <array>
#include <limits>
#include <string>

class cUpgradeLevelData
{
public:
    // The remaining time of a level without a saved item.
    static constexpr double NO_ITEM_TIME_REMAINING = std::numeric_limits<double>::max();

    int m_ID = 0;
    cUpgradeManager::eUpgradeTypes m_Type = cUpgradeManager::eUpgradeTypes::NONE;
    int m_Level = 1;
    std::string m_Name;        // localisation term of the display name
    std::string m_Description; // localisation term of the effect text ({0}: the effect in percent)
    cUpgradeManager::eUpgradeCategory m_Category = cUpgradeManager::eUpgradeCategory::EARNINGS;
    float m_Effect = 0.0f;        // fraction: 0.1 is 10 %
    cCurrencyTier m_Price;        // likes
    int m_SkipCost = 0;           // gems that finish the timed unlock at once
    int m_UnlockTime = 0;         // seconds
    int m_VideoTimeReduction = 0; // hours one rewarded video takes off
    // The icon on cards and popups, drawn from a shape and a colour.
    std::string m_sIconShape = "rounded";
    std::array<float, 4> m_IconColor{1.0f, 1.0f, 1.0f, 1.0f};
    Sprite m_Icon;

    template <class V> void Visit(V& v)
    {
        v("m_ID", m_ID);
        v("m_Type", m_Type);
        v("m_Level", m_Level);
        v("m_Name", m_Name);
        v("m_Description", m_Description);
        v("m_Category", m_Category);
        v("m_Effect", m_Effect);
        v("m_Price", m_Price);
        v("m_SkipCost", m_SkipCost);
        v("m_UnlockTime", m_UnlockTime);
        v("m_VideoTimeReduction", m_VideoTimeReduction);
        v("m_sIconShape", m_sIconShape);
        v("m_IconColor", m_IconColor);
    }

    // The state of the saved item; LOCKED without one.
    cUpgradeManager::eState GetState() const;
    // The state a saved item's value stands for (a foreign value reads as not bought, LOCKED).
    static cUpgradeManager::eState StateOf(std::int32_t saved)
    {
        using eState = cUpgradeManager::eState;
        switch (saved)
        {
        case static_cast<std::int32_t>(eState::UNLOCKING):
            return eState::UNLOCKING;
        case static_cast<std::int32_t>(eState::UNLOCKED):
            return eState::UNLOCKED;
        default:
            return eState::LOCKED;
        }
    }
    // Writes the saved state; UNLOCKING also stamps the unlock start with the local time now.
    void SetState(cUpgradeManager::eState state);
    // Seconds of the timed unlock: 0 while the VIP pass skips upgrade timers.
    int GetUnlockTime() const;
    // Seconds left of the timed unlock (negative once it is up); the largest span without an item.
    double GetTimeRemaining() const;
    // Moves the start back so that no time remains (the gem skip, the skipped-timer purchase).
    void Purchased();
    // Moves the start back by the video's hours.
    void VideoWatched();
    // The item exists, is LOCKED and the likes balance covers the price.
    bool CanUnlock() const;
    // The display name in the current language (or in forceLanguage); "error" without a text.
    std::string GetLocalizedName(const std::string& forceLanguage = {}) const;
    // The effect text with its number filled in (the effect in percent); empty without a term.
    std::string GetLocalizedDescription() const;
    // The finish test of this level: a timed unlock whose time is up shows its reward popup.
    void FinishTest();
    // Builds m_Icon from the icon shape and colour.
    void BuildIcon();
};
