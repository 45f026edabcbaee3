/*
 * Reads the prompts' thresholds from their data file, and separately checks that file on a fresh
 * copy, so that validation leaves the values in use alone.
 */
#include "platform/prompts/cNotificationVariables.h"

#include "engine/Json.h"

cNotificationVariables cNotificationVariables::Load()
{
    cNotificationVariables values;
    Json::LoadDataFile(DATA_FILE, values);
    return values;
}

void cNotificationVariables::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created ahead of the load, so that it is in place to gather the warnings the load raises.
    Json::WarningCollector collector;
    cNotificationVariables values;
    const bool loaded = Json::LoadDataFile(DATA_FILE, values);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The values would now be the defaults, which meet each minimum below and say nothing about
    // the file.
    if (!loaded)
    {
        return;
    }
    const auto atLeast = [&](const char* key, int value, int bottom)
    {
        if (value < bottom)
        {
            problems.push_back(std::string(DATA_FILE) + ": " + key + ": must be at least " +
                               std::to_string(bottom));
        }
    };
    atLeast("m_nRateMeMinimumSession", values.m_nRateMeMinimumSession, 1);
    atLeast("m_nRateMeMinimumCakeTier", values.m_nRateMeMinimumCakeTier, 1);
    atLeast("m_nNotificationsMinimumCakeTier", values.m_nNotificationsMinimumCakeTier, 1);
    atLeast("m_nNotificationsAskAgainCakeTierDifference", values.m_nNotificationsAskAgainCakeTierDifference,
            1);
}
