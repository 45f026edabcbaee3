#pragma once
// A platform's game services as the game reaches them: achievements for now (sign-in and
// leaderboards join when their screens do). One agent is current at a time (GameServices::Agent).

#include <string>
#include <utility>
#include <vector>

// Achievement id → percentage complete (0 to 100), in the order they are to be sent.
using AchievementProgress = std::vector<std::pair<std::string, double>>;

class GameServicesAgent
{
public:
    virtual ~GameServicesAgent() = default;

    // The service's name ("GooglePlay", ...).
    virtual std::string SocialName() const = 0;
    // Sends one achievement's progress.
    virtual void SubmitAchievement(const std::string& id, double percent, bool showNotification = false) = 0;
    // Sends several achievements' progress at once.
    virtual void SubmitAchievements(const AchievementProgress& progress, bool showNotification = false) = 0;

    // Sign-in and the platform's own leaderboard and achievement screens, from the profile page's
    // buttons. Agents without them (the do-nothing agent) keep these defaults.
    virtual bool IsLoggedIn() const { return false; }
    virtual void DoLogInButtonAction() {}
    virtual void DoLogOutButtonAction() {}
    virtual void ShowLeaderboard(const std::string& /*leaderboard*/) {}
    virtual void ShowAchievements() {}
};
