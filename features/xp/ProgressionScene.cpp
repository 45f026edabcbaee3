/*
 * Creates the progression managers, each on its own scene object, and checks the progression data
 * without needing a scene. The check loads the gameplay, XP and unlock files in turn, because each
 * later one is judged by the one before: the VIP slots go into the XP table's check, and the
 * table's size limits the unlock levels.
 */
#include "features/xp/ProgressionScene.h"

#include "core/cGameplayConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "features/chef/cChefManager.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cUnlockingManager.h"
#include "features/xp/cXPData.h"
#include "features/xp/cXPManager.h"

#include <algorithm>
#include <limits>

void AddProgression(Scene& scene)
{
    scene.CreateObject("FTUEManager")->AddComponent<cFTUEManager>()->LoadTutorials();
    scene.CreateObject("ChefManager")->AddComponent<cChefManager>(); // before the chef page registers with it
    scene.CreateObject("XPManager")->AddComponent<cXPManager>();
    scene.CreateObject("UnlockManager")->AddComponent<cUnlockingManager>();
}

void ValidateProgressionData(std::vector<std::string>& problems)
{
    // The VIP slots come from the gameplay file; its own problems are the gameplay check's to report.
    cGameplayConfiguration configuration;
    Json::LoadDataFile(cGameplayConfiguration::DATA_FILE, configuration);
    // A negative number of extra slots counts as none.
    const std::int32_t vipSlots = std::max(configuration.m_iVIPPass_NumberOfExtraSlots, 0);

    // Created after the gameplay file has loaded, so that only the warnings of the next two files
    // are gathered.
    Json::WarningCollector collector;
    cXPData table;
    const bool tableLoaded = Json::LoadDataFile(cXPData::DATA_FILE, table);
    cUnlockingManager::cUnlockLevelsFile unlocks;
    const bool unlocksLoaded = Json::LoadDataFile(cUnlockingManager::DATA_FILE, unlocks);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (tableLoaded)
    {
        // A table that failed to load is skipped here; its load warnings have already been passed
        // on.
        for (const std::string& problem : table.CheckValues(vipSlots))
        {
            problems.push_back(std::string(cXPData::DATA_FILE) + ": " + problem);
        }
    }
    if (unlocksLoaded)
    {
        // Without a usable table only the count of the unlock levels can be checked.
        const std::int32_t maxLevel = tableLoaded && !table.m_Levels.empty()
                                          ? static_cast<std::int32_t>(table.m_Levels.size()) - 1
                                          : std::numeric_limits<std::int32_t>::max();
        for (const std::string& problem : cUnlockingManager::CheckValues(unlocks.Levels(), maxLevel))
        {
            problems.push_back(std::string(cUnlockingManager::DATA_FILE) + ": " + problem);
        }
    }
}
