/*
 * Builds the mission and reward objects of a scene and checks the data those managers read. The
 * check needs none of the objects: it loads the files into local structures, runs the managers'
 * own value checks on them, then looks up the localisation terms and the card templates. Its
 * result goes to the caller's list, one line per problem.
 */
#include "features/missions/MissionsScene.h"

#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "features/missions/cMissionManager.h"
#include "features/missions/cMissionScreen.h"
#include "features/rewards/cFreeCoinsManager.h"
#include "features/rewards/cRewardManager.h"

#include <nlohmann/json.hpp>

void AddMissions(Scene& scene)
{
    scene.CreateObject("MissionManager")->AddComponent<cMissionManager>();
    GameObject* rewards = scene.CreateObject("RewardManager");
    rewards->AddComponent<cRewardManager>();
    rewards->AddComponent<cFreeCoinsManager>();
}

void ValidateMissionsData(std::vector<std::string>& problems)
{
    // Created ahead of the loads, so that their warnings are in its lines when these are copied
    // out below.
    Json::WarningCollector collector;
    cMissionManager::cMissionsFile missions;
    const bool missionsLoaded = Json::LoadDataFile(cMissionManager::DATA_FILE, missions);
    cRewardManager::cRewardDelays delays;
    const bool delaysLoaded = Json::LoadDataFile(cRewardManager::DATA_FILE, delays);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    const std::string missionsFile = cMissionManager::DATA_FILE;
    // A file that failed to load is not checked further, which spares the list a trail of
    // follow-on problems from empty structures.
    if (missionsLoaded)
    {
        for (const std::string& problem : cMissionManager::CheckValues(missions.m_AllMissions))
        {
            problems.push_back(missionsFile + ": " + problem);
        }
        // Every term the cards show has its text.
        auto needTerm = [&](const std::string& term, const std::string& where)
        {
            // An empty term passes here; CheckValues already reports the empty mission terms that
            // are required.
            if (!term.empty() && !cLocalization::HasTranslation(term))
            {
                problems.push_back(missionsFile + ": " + where + ": no text for the term \"" + term + "\"");
            }
        };
        needTerm(missions.m_ProgressText, "m_ProgressText");
        for (std::size_t i = 0; i < missions.m_AllMissions.size(); ++i)
        {
            const cMissionData& mission = missions.m_AllMissions[i];
            // Gives each problem its place in the file: the third level of the second mission
            // reads m_AllMissions[1].m_LevelInfos[2].m_Title.
            const std::string at = "m_AllMissions[" + std::to_string(i) + "].";
            needTerm(mission.m_MissionDescriptionText, at + "m_MissionDescriptionText");
            needTerm(mission.m_MissionDescriptionSingularText, at + "m_MissionDescriptionSingularText");
            needTerm(mission.m_MissionDailyTitleText, at + "m_MissionDailyTitleText");
            for (std::size_t j = 0; j < mission.m_LevelInfos.size(); ++j)
            {
                needTerm(mission.m_LevelInfos[j].m_Title,
                         at + "m_LevelInfos[" + std::to_string(j) + "].m_Title");
            }
        }
    }
    if (delaysLoaded)
    {
        for (const std::string& problem : cRewardManager::CheckValues(delays.m_RewardDelays))
        {
            problems.push_back(std::string(cRewardManager::DATA_FILE) + ": " + problem);
        }
    }
    nlohmann::json cards;
    // The tests run left to right, so the keys are looked up only in an object that was read.
    if (!Json::Detail::ReadDataFile(cMissionScreen::CARDS_FILE, cards) || !cards.is_object() ||
        !cards.contains("standard") || !cards.contains("daily"))
    {
        problems.push_back(std::string(cMissionScreen::CARDS_FILE) +
                           ": needs the \"standard\" and \"daily\" card "
                           "templates");
    }
}
