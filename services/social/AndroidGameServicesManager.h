#pragma once
// The game-services agent on Android: a scene component on the object "GameServicesManager" that
// reads the game-services plug-in's static fields when it is made, calls its static methods, and
// takes its answers as messages to that object. It registers itself as the current agent.
//
// Main thread only.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "native/GameServicesPlugin.h"
#include "services/social/GameServicesAgent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the platform agents share: the boards and achievements the platform defines, in its order
// (the order gives each one's index), and the events of its answers.
class AbstractGameServicesManager : public Component
{
public:
    const Leaderboard*
    InternalGetLeaderboardWithName(const std::string& board,
                                   std::optional<LeaderboardPlayerScope> scopeFilter = {}) const;
    int IndexOfLeaderboard(const Leaderboard* board) const;
    int IndexOfLeaderboardWithName(const std::string& board,
                                   std::optional<LeaderboardPlayerScope> scopeFilter = {}) const;
    int IndexOfAchievementWithName(const std::string& name) const;
    // The indices and percentages of the entries whose names the platform lists, in the entries'
    // order; returns their count.
    int AchievementProgressToArrays(const AchievementProgress& progress, std::vector<std::int32_t>& indices,
                                    std::vector<double>& percentages) const;

    // Clears every handler of the events below (a new game session).
    static void ResetEvents();

    static inline cEvent<> AuthenticatedSuccess;
    static inline cEvent<> AuthenticatedFailed;
    static inline cEvent<> FirstEverAuthenticatedSuccess;
    static inline cEvent<> SubmitScoreSuccess;
    static inline cEvent<> SubmitScoreFailed;
    static inline cEvent<> AchievementProgressChanged;
    static inline cEvent<> AchievementsResetSuccess;
    static inline cEvent<> AchievementsResetFailed;

    std::vector<Leaderboard> m_LeaderboardDefinitions;
    std::vector<std::string> m_AchievementCommonNames;
};

// The fields of a sign-in answer "id,user name,picture".
struct SignInPayload
{
    std::string m_sId;
    std::string m_sUserName;
    std::string m_sPicture;

    // The id ends at the first comma and the picture (Base64, which has no commas) starts after the
    // last one, so a user name holding commas stays whole. Fewer than two commas: nothing.
    static std::optional<SignInPayload> Parse(const std::string& payload);
};

class AndroidGameServicesManager : public AbstractGameServicesManager, public GameServicesAgent
{
public:
    static constexpr const char* OBJECT_NAME = "GameServicesManager";

    // Queues the agent for the social-play manager's first frame, on a child object named
    // "GameServicesManager" (the address the plug-in answers to).
    static void AddToSocialPlayManager();

    // The plug-in reached; null: the one NativeServices holds.
    explicit AndroidGameServicesManager(GameServicesPlugin* plugin = nullptr);

    void Awake() override;
    void OnDestroy() override;

    // GameServicesAgent.
    std::string SocialName() const override { return m_SocialName; }
    bool OfferExplicitSignIn() const override { return m_bOfferExplicitSignIn; }
    bool IsLoggedIn() const override { return m_IsSignedIn; }
    void DoLogInButtonAction() override;
    void DoLogOutButtonAction() override;
    void ShowLeaderboard(const std::string& board) override;
    void ShowAchievements() override;
    const Leaderboard*
    GetLeaderboardWithName(const std::string& board,
                           std::optional<LeaderboardPlayerScope> filter = {}) const override
    {
        return InternalGetLeaderboardWithName(board, filter);
    }
    void SubmitScore(const std::string& board, std::int32_t score, std::int32_t additionalData) override;
    void SubmitAchievement(const std::string& id, double percent, bool showNotification = false) override;
    void SubmitAchievements(const AchievementProgress& progress, bool showNotification = false) override;

    // The plug-in's answers (also reached as messages by these names).
    void onAuthenticationSuccess(const std::string& payload);
    void onAuthenticationFailed(const std::string& payload);
    void refreshSignInState(const std::string& payload);
    void ResetToDefault();

    // For the dump: the last batch or single report sent to the plug-in.
    struct AchievementReport
    {
        std::vector<std::int32_t> m_Indices;
        std::vector<double> m_Percentages;
    };
    const std::optional<AchievementReport>& LastAchievementReport() const { return m_LastAchievementReport; }
    const std::vector<std::string>& Players() const { return m_Players; }
    // True once the plug-in's fields were read and the agent is current.
    bool IsRegistered() const { return m_bRegistered; }

private:
    GameServicesPlugin& Plugin() const;
    // Calls a plug-in method; a bridge failure is logged and ends only that call.
    void Call(const char* method, const std::vector<JavaValue>& args = {});

    GameServicesPlugin* m_Plugin;
    std::string m_SocialName = "(null)";
    bool m_bOfferExplicitSignIn = false;
    std::string m_sFirstTimeLoginKey;
    bool m_IsSignedIn = false;
    bool m_bRegistered = false;
    std::vector<std::string> m_Players;
    std::optional<AchievementReport> m_LastAchievementReport;
};
