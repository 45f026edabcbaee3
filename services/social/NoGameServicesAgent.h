#pragma once
// The agent in use while the platform has no game services: it accepts everything and does nothing.

#include "services/social/GameServicesAgent.h"

class NoGameServicesAgent : public GameServicesAgent
{
public:
    std::string SocialName() const override { return "(null)"; }
    void SubmitAchievement(const std::string& /*id*/, double /*percent*/, bool /*showNotification*/) override
    {
    }
    void SubmitAchievements(const AchievementProgress& /*progress*/, bool /*showNotification*/) override {}
};
