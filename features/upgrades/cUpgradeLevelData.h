#pragma once
// One level of one decor type, as the upgrade table holds it: what the reward popup reads and sets.
// The level has no saved state and no timed unlock.

#include "core/utils/cLocalization.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "features/upgrades/cUpgradeManager.h"

#include <string>

class cUpgradeLevelData
{
public:
    int m_ID = 0;
    cUpgradeManager::eUpgradeTypes m_Type = cUpgradeManager::eUpgradeTypes::NONE;
    int m_Level = 1;
    std::string m_Name;        // localisation term of the display name
    std::string m_Description; // localisation term of the effect text ({0}: the effect in percent)
    cUpgradeManager::eUpgradeCategory m_Category = cUpgradeManager::eUpgradeCategory::EARNINGS;
    float m_Effect = 0.0f; // fraction: 0.1 is 10 %
    Sprite m_Icon;

    // The display name in the current language; "error" when the term has no translation.
    std::string GetLocalizedName() const
    {
        return cLocalization::HasTranslation(m_Name) ? std::string(cLocalization::GetTranslation(m_Name))
                                                     : std::string("error");
    }
    // Writes the level's saved state (does nothing).
    void SetState(cUpgradeManager::eState state)
    {
        Log::Info("cUpgradeLevelData.SetState {} {}: nothing to do", m_ID, static_cast<int>(state));
    }
};
