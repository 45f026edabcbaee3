#pragma once
// The tuning of the two player prompts (rate me, notification permission): the session and cake
// tiers from which they may be asked. Read by the prompts and by the new-tier popup.

class cNotificationVariables
{
public:
    int m_nRateMeMinimumSession = 1;
    int m_nRateMeMinimumCakeTier = 5;
    int m_nNotificationsMinimumCakeTier = 5;
    int m_nNotificationsAskAgainCakeTierDifference = 5;
};
