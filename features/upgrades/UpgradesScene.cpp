/*
 * Loads the decor upgrade table and either builds the upgrade manager from it or reports what is
 * wrong with it. AddDecorUpgrades serves the running scene, while ValidateUpgradeData gathers load
 * warnings and the results of CheckValues into one list.
 */
#include "features/upgrades/UpgradesScene.h"

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"

#include <set>

std::vector<std::string> cUpgradesFile::CheckValues() const
{
    std::vector<std::string> problems = m_UpgradeData.CheckValues();
    std::set<std::int32_t> types;
    for (std::size_t i = 0; i < m_Upgrades.size(); ++i)
    {
        const cUpgrade& upgrade = m_Upgrades[i];
        const std::string at = "m_Upgrades[" + std::to_string(i) + "].";
        const auto type = static_cast<std::int32_t>(upgrade.m_Type);
        // insert reports false when the type is already in the set, which exposes a second entry
        // for it. The same set serves the reverse check at the end.
        if (!types.insert(type).second)
        {
            problems.push_back(at + "m_Type: one upgrade per decor type");
        }
        if (upgrade.m_Link == upgrade.m_Type)
        {
            problems.push_back(at + "m_Link: a type cannot choose its own set");
        }
        // One picture for owning nothing plus one for each level: a highest level of 3 needs 4
        // templates in every set.
        const std::size_t looks = static_cast<std::size_t>(m_UpgradeData.GetHighestLevel(type)) + 1;
        if (upgrade.m_Objects.empty())
        {
            problems.push_back(at + "m_Objects: needs at least one set of decor");
        }
        for (std::size_t s = 0; s < upgrade.m_Objects.size(); ++s)
        {
            if (upgrade.m_Objects[s].m_ObjectTemplates.size() != looks)
            {
                problems.push_back(at + "m_Objects[" + std::to_string(s) + "].m_ObjectTemplates: needs " +
                                   std::to_string(looks) + " pictures (nothing owned, then each level)");
            }
        }
    }
    // Checks the other direction: a type that has levels but no entry in m_Upgrades is not met by
    // the loop above.
    for (int type = 0; type < static_cast<int>(cUpgradeManager::eUpgradeTypes::COUNT); ++type)
    {
        if (m_UpgradeData.GetHighestLevel(type) > 0 && types.count(type) == 0)
        {
            problems.push_back("m_Upgrades: type " + std::to_string(type) + " has levels but no decor");
        }
    }
    return problems;
}

void AddDecorUpgrades(Scene& scene)
{
    cUpgradesFile file;
    if (!Json::LoadDataFile(cUpgradeManager::DATA_FILE, file))
    {
        Log::Error("The decor upgrades have no table: nothing can be bought with likes");
    }
    // The manager is filled before it wakes.
    GameObject* object = scene.CreateObject("UpgradeManager", false);
    // The object is created switched off, and a failed load does not stop the setup: the manager
    // is still made, from whatever the file object holds.
    auto* manager = object->AddComponent<cUpgradeManager>();
    manager->m_UpgradeData = file.m_UpgradeData;
    manager->m_Upgrades = file.m_Upgrades;
    manager->m_fSwapTimeLimit = file.m_fSwapTimeLimit;
    manager->m_UpgradesHolder = scene.CreateObject("Decor");
    // Comes last, so the data and the "Decor" holder are in place when the manager starts.
    object->SetActive(true);
}

void ValidateUpgradeData(std::vector<std::string>& problems)
{
    // Has to exist before the load in order to gather its warnings, which are passed on whether or
    // not the load succeeds.
    Json::WarningCollector collector;
    cUpgradesFile file;
    const bool loaded = Json::LoadDataFile(cUpgradeManager::DATA_FILE, file);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The value checks are skipped after a failed load, as they would only complain about a table
    // that was not properly filled.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : file.CheckValues())
    {
        problems.push_back(std::string(cUpgradeManager::DATA_FILE) + ": " + problem);
    }
}
