/*
 * Creates the object that carries the badge manager, and collects problems in the wheel and
 * balloon data as lines of text. The checks here append to the caller's list.
 */
#include "features/spinner/SpinnerScene.h"

#include "core/cGameplayConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "features/badges/cCTAManager.h"
#include "features/spinner/cBalloonFlight.h"
#include "features/spinner/cSpinnerData.h"

void AddBadges(Scene& scene)
{
    scene.CreateObject("CTAManager")->AddComponent<cCTAManager>();
}

void ValidateWheelData(std::vector<std::string>& problems)
{
    ValidateSpinnerData(problems);

    // The balloon's passes come from the gameplay file; its own problems are the gameplay check's.
    cGameplayConfiguration configuration;
    Json::LoadDataFile(cGameplayConfiguration::DATA_FILE, configuration);
    // Created after the gameplay file has been read, which keeps that file's warnings out of this
    // list.
    Json::WarningCollector collector;
    cBalloonFlightData flight;
    const bool loaded = Json::LoadDataFile(cBalloonFlightData::DATA_FILE, flight);
    // Copied before the load result is tested, so a file that fails still reports its warnings.
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        problems.push_back(std::string(cBalloonFlightData::DATA_FILE) + ": cannot be read");
        // Without a loaded file, CheckValues would only judge default values.
        return;
    }
    for (const std::string& problem : flight.CheckValues(configuration.m_iBalloonLoops))
    {
        problems.push_back(std::string(cBalloonFlightData::DATA_FILE) + ": " + problem);
    }
}
