#pragma once
// The decor upgrades' object of the "Main" scene and the check of their data file.

#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeData.h"

#include <string>
#include <vector>

class Scene;

// The data file data/config/upgrades.json: the upgrade table, the decor sets of every type, and
// the time a decor swap may wait for its props.
struct cUpgradesFile
{
    cUpgradeData m_UpgradeData;
    std::vector<cUpgrade> m_Upgrades;
    float m_fSwapTimeLimit = 3.0f;

    template <class V> void Visit(V& v)
    {
        v("m_UpgradeData", m_UpgradeData);
        v("m_Upgrades", m_Upgrades);
        v("m_fSwapTimeLimit", m_fSwapTimeLimit);
    }

    // The table's problems, then the decor's: one upgrade per type, each set with one picture per
    // own level from 0 to the type's highest level, links naming another type.
    std::vector<std::string> CheckValues() const;
};

// Adds the upgrade manager with its table and its decor (drawn on the shop floor).
void AddDecorUpgrades(Scene& scene);

// The check of `--validate-data` for data/config/upgrades.json, each problem naming its file and key.
void ValidateUpgradeData(std::vector<std::string>& problems);
