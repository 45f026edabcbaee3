#pragma once
// Social play: the players the game knows, kept in memory only. The local player "Me" is always
// there, connected to the built-in service "Self"; a platform sign-in connects it to the game
// services too. For each player and board it keeps a short history of period scores (index 0 the
// current period) and an all-time high score, and it passes the local player's new scores on to every
// service the local player is connected to. Nothing here is saved.
//
// Main thread only.

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IService;
class SocialPlayer;

// A service's description of a player ("id", "username", "firstname", ...).
using SocialDescription = std::map<std::string, std::string>;

// One leaderboard the game keeps scores for.
struct cLeaderboardModes
{
    std::string m_LeaderboardName;
    bool m_IsWeeklyTournament = false;
    // At least 1: how many periods of the board are kept.
    std::int32_t m_HistoryLength = 1;
    std::int32_t ShowWeeklyLeaderboardIndex = -1;

    const std::string& Name() const { return m_LeaderboardName; }
    bool IsWeeklyTournament() const { return m_IsWeeklyTournament; }
    std::int32_t HistoryLength() const { return m_HistoryLength < 2 ? 1 : m_HistoryLength; }
};

// One score entry; -1 in AdditionalData or NativeRank means "not set".
struct cSocialPlayerScores
{
    std::int32_t Score = 0;
    std::int32_t AdditionalData = -1;
    std::int32_t NativeRank = -1;
};

// A player's identity on one service.
class cSocialPlayerData
{
public:
    cSocialPlayerData(std::string id, std::string firstName, std::string lastName)
        : ID(std::move(id)), FirstName(std::move(firstName)), LastName(std::move(lastName))
    {
    }

    std::string ID;
    std::string FirstName;
    std::string LastName;
    // The picture's file bytes (PNG or JPEG) the service sent; empty when it sent none.
    std::string m_AvatarBytes;

    std::string FullName() const { return FirstName == LastName ? FirstName : FirstName + " " + LastName; }
    const std::vector<std::string>& AdditionalIDs() const { return m_AdditionalIDs; }
    void AddAdditionalId(const std::string& id);
    std::string GetAdditionalId(int index) const;
    int GetNumberOfAdditionalIds() const { return static_cast<int>(m_AdditionalIDs.size()); }
    bool ContainsAdditionalId(const std::string& id) const;

private:
    std::vector<std::string> m_AdditionalIDs;
};

// Game data of a player that a service could synchronise.
class cSocialPlayerGameData
{
public:
    enum class eUpdateDataRules : std::int32_t
    {
        ALWAYS = 0,
        ONLY_IF_LARGER = 1,
        ONLY_IF_SMALLER = 2,
    };
    static constexpr const char* m_HighestLevelKey = "HighestLevel";

    void ClearData() { m_HighestLevel = 0; }
    std::int32_t GetHighestLevel() const { return m_HighestLevel; }
    void UpdateHighestLevel(std::int32_t value, eUpdateDataRules rule);

private:
    std::int32_t m_HighestLevel = 0;
};

// The adapter of one service.
class IService
{
public:
    virtual ~IService() = default;
    virtual std::string Name() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool IsMarkedNotInstalled(const SocialDescription& description) const = 0;
    virtual std::string GetNameForLog(const SocialDescription& description) const = 0;
    virtual std::string GetFirstName(const SocialDescription& description) const = 0;
    virtual std::string GetLastName(const SocialDescription& description) const = 0;
    virtual void UnpackExtras(cSocialPlayerData& data, const SocialDescription* description) = 0;
    virtual void UpdateAvatar(cSocialPlayerData& data) = 0;
    virtual void OnUpdateMyScore(std::int32_t score, const std::string& board,
                                 std::int32_t additionalData) = 0;
    virtual void ClearGlobalLoadedLeaderboards() = 0;
};

// Answers of the score comparers and setters, and the tie rules of the sorts.
struct SocialPlayEnums
{
    enum class eEqualResult : std::int32_t
    {
        FIRST_FOUND = 0,
        ME_FIRST = 1,
        ME_LAST = 2,
    };
    enum class eSortResult : std::int32_t
    {
        RETURN_X = -1,
        RETURN_EQUAL = 0,
        RETURN_Y = 1,
    };
    enum class eSetScoreResult : std::int32_t
    {
        NO_CHANGE = 0,
        SCORE_UPDATED = 1,
        HIGHSCORE_UPDATED = 2,
    };
};

// One person across services.
class SocialPlayer
{
public:
    using eSetScoreResult = SocialPlayEnums::eSetScoreResult;
    using eEqualResult = SocialPlayEnums::eEqualResult;
    using ScoreTable = std::map<std::string, std::vector<cSocialPlayerScores>>;
    using HighscoreTable = std::map<std::string, cSocialPlayerScores>;
    // Compares two players: -1 the first goes first, 1 the second, 0 either.
    using Comparer = std::function<int(const SocialPlayer&, const SocialPlayer&)>;

    // Score tables follow these boards.
    explicit SocialPlayer(const std::vector<cLeaderboardModes>& modes);

    // Identity. AddSocialAccount gives null when the player is already connected to the service.
    cSocialPlayerData* AddSocialAccount(IService& service, const std::string& id,
                                        const std::string& firstName, const std::string& lastName);
    // Every service but the local one can be removed.
    void RemoveSocialAccount(const IService& service);
    bool IsConnectedToSocialService(const IService& service) const;
    int GetNumberOfSocialServices() const { return static_cast<int>(m_PlayerData.size()); }
    // The identity on the service, or the shared empty one when not connected.
    const cSocialPlayerData& GetPlayerData(const IService& service) const;
    const std::vector<std::pair<IService*, std::shared_ptr<cSocialPlayerData>>>& GetAllPlayerData() const
    {
        return m_PlayerData;
    }
    bool CheckForID(const std::string& id) const;
    bool CheckForAdditionalID(const std::string& id) const;

    // Scores; unknown boards and history indices read 0 and change nothing.
    std::int32_t GetScore(const std::string& board, int historyIndex = 0) const;
    std::int32_t GetRank(const std::string& board, int historyIndex = 0) const;
    std::int32_t GetHighscore(const std::string& board) const;
    eSetScoreResult SetScore(std::int32_t score, const std::string& board, int historyIndex = 0,
                             std::int32_t additionalData = -1, std::int32_t nativeRank = -1,
                             bool updateHighscore = true, bool ignoreIfWeeklyLeaderboard = false);
    eSetScoreResult SetHighscore(std::int32_t score, const std::string& board,
                                 std::int32_t additionalData = -1, std::int32_t nativeRank = -1);
    void ForceScoreUpdate(std::int32_t score, const std::string& board, int historyIndex = 0,
                          std::int32_t additionalData = -1, std::int32_t nativeRank = -1);
    void ForceHighScoreUpdate(std::int32_t score, const std::string& board, std::int32_t additionalData = -1,
                              std::int32_t nativeRank = -1);
    // Clears the game data and every score; identities stay.
    void ResetAllData();
    // Moves the board's history along by the weeks since the last processed one.
    void MoveAlongWeeklyScores(const std::string& board, std::int32_t currentWeek);
    std::int32_t GetLastProcessedWeek() const { return m_LastProcessedWeek; }
    void SetLastProcessedWeek(std::int32_t week) { m_LastProcessedWeek = week; }
    cSocialPlayerGameData& GetPlayerGameData() { return m_PlayerGameData; }

    // Comparers for the sorts, descending by default. Each is a strict weak order: players with equal
    // scores compare equal, except that the local player goes before (ME_FIRST) or after (ME_LAST)
    // everyone it ties with.
    static Comparer SortByLeaderboardScore(std::string board, int historyIndex = 0,
                                           eEqualResult equalResolver = eEqualResult::ME_FIRST,
                                           bool descending = true);
    static Comparer SortByAllTimeHighscore(std::string board,
                                           eEqualResult equalResolver = eEqualResult::ME_FIRST,
                                           bool descending = true);

    // Raised by SetScore for a change of the current period of a weekly tournament.
    static inline std::function<void(SocialPlayer&, std::int32_t)> ReceivedNewWeeklyHighscore;

private:
    void ResolveAdditionalIDs();

    std::vector<std::pair<IService*, std::shared_ptr<cSocialPlayerData>>> m_PlayerData;
    ScoreTable m_PlayerScores;
    HighscoreTable m_PlayerHighscores;
    std::vector<cLeaderboardModes> m_Modes;
    std::int32_t m_LastProcessedWeek = 0;
    cSocialPlayerGameData m_PlayerGameData;
};

// The built-in local service; the local player is always connected to it.
class SelfImplementation : public IService
{
public:
    std::string Name() const override { return "Self"; }
    bool IsBusy() const override { return false; }
    bool IsMarkedNotInstalled(const SocialDescription&) const override { return false; }
    std::string GetNameForLog(const SocialDescription& d) const override { return Entry(d, "firstname"); }
    std::string GetFirstName(const SocialDescription& d) const override { return Entry(d, "firstname"); }
    std::string GetLastName(const SocialDescription& d) const override { return Entry(d, "lastname"); }
    void UnpackExtras(cSocialPlayerData&, const SocialDescription*) override {}
    void UpdateAvatar(cSocialPlayerData&) override {}
    void OnUpdateMyScore(std::int32_t, const std::string&, std::int32_t) override {}
    // The local service has no global boards to drop.
    void ClearGlobalLoadedLeaderboards() override;

    static std::string Entry(const SocialDescription& d, const std::string& key);
};

// The social-play manager: a scene component holding every known player, the local player first.
class AbstractSocialPlayManager : public Component
{
public:
    using eSetScoreResult = SocialPlayEnums::eSetScoreResult;
    using eEqualResult = SocialPlayEnums::eEqualResult;

    AbstractSocialPlayManager();
    ~AbstractSocialPlayManager() override;

    static AbstractSocialPlayManager* Instance() { return s_Instance; }

    // Queues a component for the manager's first frame, on a new child object when a name is given.
    void AddComponentOnStart(std::function<void(GameObject&)> addComponent, std::string childObjectName);

    void Start() override;

    // Boards.
    int GetNumberOfLeaderboardModes() const { return static_cast<int>(m_LeaderboardModes.size()); }
    const cLeaderboardModes* GetLeaderboardMode(const std::string& name) const;
    const std::vector<cLeaderboardModes>& LeaderboardModes() const { return m_LeaderboardModes; }

    // The local player.
    SocialPlayer* Me() const { return m_Me; }
    bool IsConnectedToSocialService(const IService& service) const;
    eSetScoreResult UpdateMyScore(std::int32_t score, const std::string& board, int historyIndex = 0,
                                  std::int32_t additionalData = 0);
    void ResetAllScores();
    void SetMyGlobalRank(const IService& service, std::int32_t rank) { m_MyGlobalRanks[&service] = rank; }
    std::int32_t GetMyGlobalRank(const IService& service) const;

    // Players.
    SocialPlayer* GetPlayerAtIndex(int index) const;
    int GetNumberOfSocialPlayers() const { return static_cast<int>(m_SocialPlayers.size()); }
    int GetNumberOfSocialPlayersForSocialService(const IService& service) const;
    SocialPlayer* GetSocialPlayerWithID(const std::string& id, bool searchAdditionalIDs = false) const;
    std::vector<std::string> GetSocialPlayerIds(const IService& service, bool excludeMe) const;
    SocialPlayer* AddSocialPlayer(IService& service, const SocialDescription& description, bool isMe);
    void RemoveSocialPlayer(const SocialPlayer* player);
    void RemoveSocialPlayer(const IService& service, const std::string& id);
    void RemoveAllSocialPlayersWithService(const IService& service);

    // Sorts the players by descending score.
    void SortListByScore(const std::string& board, int historyIndex = 0,
                         eEqualResult equalResolver = eEqualResult::ME_FIRST);
    void SortListByAllTimeHighScore(const std::string& board,
                                    eEqualResult equalResolver = eEqualResult::ME_FIRST);

    static IService& SelfService();

    // Editor data: the boards ("Main" by default).
    std::vector<cLeaderboardModes> m_LeaderboardModes{{"Main", false, 1}};
    bool m_EncryptAssociatedIDs = false;

private:
    void Sort(const SocialPlayer::Comparer& comparer);

    static inline AbstractSocialPlayManager* s_Instance = nullptr;
    std::vector<std::unique_ptr<SocialPlayer>> m_SocialPlayers;
    SocialPlayer* m_Me = nullptr;
    std::map<const IService*, std::int32_t> m_MyGlobalRanks;
    std::vector<std::pair<std::function<void(GameObject&)>, std::string>> m_ComponentsToAddOnStart;
    bool m_bStarted = false;
};

// The concrete manager placed in the scene.
class DefaultSocialPlayManager : public AbstractSocialPlayManager
{
};

// Static access.
namespace SocialPlay
{
inline AbstractSocialPlayManager* Manager()
{
    return AbstractSocialPlayManager::Instance();
}
inline IService& SelfService()
{
    return AbstractSocialPlayManager::SelfService();
}
const cSocialPlayerData& NoPlayerData();
} // namespace SocialPlay
