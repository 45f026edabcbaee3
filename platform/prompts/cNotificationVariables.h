#pragma once
// The tuning of the two player prompts (rate me, notification permission): the session and cake
// tiers from which they may be asked. Read by the prompts and by the new-tier popup, from
// "config/prompt_variables.json".

#include <string>
#include <vector>

class cNotificationVariables
{
public:
    static constexpr const char* DATA_FILE = "config/prompt_variables.json";

    int m_nRateMeMinimumSession = 1;
    int m_nRateMeMinimumCakeTier = 5;
    int m_nNotificationsMinimumCakeTier = 5;
    int m_nNotificationsAskAgainCakeTierDifference = 5;

    template <class V> void Visit(V& v)
    {
        v("m_nRateMeMinimumSession", m_nRateMeMinimumSession);
        v("m_nRateMeMinimumCakeTier", m_nRateMeMinimumCakeTier);
        v("m_nNotificationsMinimumCakeTier", m_nNotificationsMinimumCakeTier);
        v("m_nNotificationsAskAgainCakeTierDifference", m_nNotificationsAskAgainCakeTierDifference);
    }

    // The values of DATA_FILE (the defaults above when it is missing or damaged).
    static cNotificationVariables Load();
    // The data file's problems, for --validate-data.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
