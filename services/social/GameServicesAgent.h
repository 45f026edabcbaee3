#pragma once
// A platform's game services as the game reaches them: sign-in, leaderboards and achievements. One
// agent is current at a time (GameServices::Agent); every operation but SocialName has a do-nothing
// default, which is what the do-nothing agent answers.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Achievement id → percentage complete (0 to 100), in the order they are to be sent.
using AchievementProgress = std::vector<std::pair<std::string, double>>;

enum class LeaderboardPlayerScope : std::int32_t
{
    CollectionFriendsOnly = 0,
    CollectionGlobal = 1,
};

enum class LeaderboardTimeScope : std::int32_t
{
    ScopeToday = 0,
    ScopeThisWeek = 1,
    ScoreAllTime = 2,
};

// One leaderboard the platform defines, with the throttle on reloading it.
class Leaderboard
{
public:
    using Clock = std::chrono::system_clock;

    Leaderboard(std::string commonName, LeaderboardPlayerScope playerScope, LeaderboardTimeScope timeScope,
                std::int32_t timeBetweenRefreshes)
        : CommonName(std::move(commonName)), PlayerScope(playerScope), TimeScope(timeScope),
          TimeBetweenRefreshes(timeBetweenRefreshes)
    {
    }

    void LeaderboardHasRefreshed(Clock::time_point now = Clock::now())
    {
        m_LastRefreshedTimestamp = now;
        ++m_TimesRefreshed;
    }
    bool CanLeaderboardBeRefreshed(Clock::time_point now = Clock::now()) const
    {
        return m_TimesRefreshed == 0 ||
               std::chrono::duration<double>(now - m_LastRefreshedTimestamp).count() > TimeBetweenRefreshes;
    }
    void ForceAllowRefresh(Clock::time_point now = Clock::now())
    {
        m_LastRefreshedTimestamp = now - std::chrono::seconds(TimeBetweenRefreshes);
    }

    std::string CommonName;
    LeaderboardPlayerScope PlayerScope;
    LeaderboardTimeScope TimeScope;
    std::int32_t TimeBetweenRefreshes;
    std::int32_t m_TimesRefreshed = 0;
    Clock::time_point m_LastRefreshedTimestamp{};
};

class GameServicesAgent
{
public:
    virtual ~GameServicesAgent() = default;

    // The service's name ("GooglePlay", ...).
    virtual std::string SocialName() const = 0;
    virtual bool OfferExplicitSignIn() const { return false; }
    virtual bool IsLoggedIn() const { return false; }
    virtual bool IsBusy() const { return false; }
    // The profile page's sign-in button, and the platform's own board and achievement screens.
    virtual void DoLogInButtonAction() {}
    virtual void DoLogOutButtonAction() {}
    virtual void ShowGame() {}
    // An empty name shows every board.
    virtual void ShowLeaderboard(const std::string& /*leaderboard*/) {}
    virtual void ShowAchievements() {}
    virtual void ClearAllLoadedLeaderboards() {}
    virtual void ClearGlobalLoadedLeaderboards() {}
    virtual void ClearLoadedLeaderboard(const std::string& /*board*/, bool /*reload*/) {}
    virtual const Leaderboard*
    GetLeaderboardWithName(const std::string& /*board*/,
                           std::optional<LeaderboardPlayerScope> /*filter*/ = {}) const
    {
        return nullptr;
    }
    virtual void GetLeaderboardScores(const Leaderboard& /*board*/) {}
    virtual void SubmitScore(const std::string& /*board*/, std::int32_t /*score*/,
                             std::int32_t /*additionalData*/)
    {
    }
    virtual void CreateLeaderboardChallenge(const Leaderboard& /*board*/, const std::string& /*message*/) {}
    // Sends one achievement's progress.
    virtual void SubmitAchievement(const std::string& id, double percent, bool showNotification = false) = 0;
    // Sends several achievements' progress at once.
    virtual void SubmitAchievements(const AchievementProgress& progress, bool showNotification = false) = 0;
    virtual void ResetAchievements() {}
};
