#pragma once
// The Android game-services plug-in on a desktop: a Java class reached through the bridge by its
// static fields and static methods, named "a" to "h", answering by messages to the scene object
// "GameServicesManager". The game's Android agent reads and calls it exactly as on a phone.
//
// Static fields:  "a" social name (text), "b" offer explicit sign-in (boolean), "c" preference key of
//                 the first-sign-in flag (text), "d" board names, "e" player scopes, "f" time scopes,
//                 "g" seconds between refreshes (arrays, one entry per board), "h" achievement names.
// Static methods: "a" awake, "b" sign in, "c" sign out, "d"(board index or -1) show boards,
//                 "e" show achievements, "f"(board, score, extra) submit a score,
//                 "g"(achievement, percent) submit progress, "h"(indices, percents) submit a batch.
// Answers (World::SendMessage to "GameServicesManager", delivered on a later frame):
//   onAuthenticationSuccess "id,name,picture", onAuthenticationFailed, refreshSignInState "1"/"0",
//   onSubmitScoreSuccess, onSubmitScoreFailed, onAchievementProgressChanged.
//
// Settings, read when the plug-in is made:
//   "gameservices.available"  "1"        "0": the class is missing; every access throws JavaException
//   "gameservices.sign_in"    "success"  outcome of a sign-in: "success", "fail" or "cancel"
//   "gameservices.player_id"  "g00000000000000000001", "gameservices.player_name" "Player",
//   "gameservices.player_avatar" ""      Base64 picture text sent with a sign-in
// The service's side (signed in before, best scores, achievement progress) is kept in
// Paths::Persistent() + "/gameservices.json", written atomically, so a restart finds the account as a
// phone would: awake signs in silently when the player was signed in when the game last ran.
//
// Main thread only.

#include "native/JavaBridge.h"
#include "native/Journal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An argument of a Java static call.
using JavaValue =
    std::variant<bool, std::int32_t, double, std::string, std::vector<std::int32_t>, std::vector<double>>;

class GameServicesPlugin
{
public:
    static constexpr const char* CLASS_PATH = "com.trevalk.gameservices.GameServicesPlugin";
    static constexpr const char* CALLBACK_OBJECT = "GameServicesManager";
    static constexpr const char* FILE_NAME = "gameservices.json";

    // How a sign-in ends.
    enum class eSignIn
    {
        SUCCESS,
        FAIL,
        CANCEL,
    };

    using Sender =
        std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;

    // Keeps the service's side in the file at this path (empty: memory only).
    explicit GameServicesPlugin(std::string path);

    // Static fields, by name; JavaException for an unknown field or one of another type.
    std::string GetStaticString(std::string_view field) const;
    bool GetStaticBool(std::string_view field) const;
    std::vector<std::string> GetStaticStringArray(std::string_view field) const;
    std::vector<std::int32_t> GetStaticIntArray(std::string_view field) const;
    // Calls a static method; JavaException for an unknown method or arguments of the wrong types.
    void CallStatic(std::string_view method, const std::vector<JavaValue>& args = {});

    // Stand-in controls and views.
    void SetSignInOutcome(eSignIn outcome) { m_SignIn = outcome; }
    void SetAvailable(bool available) { m_bAvailable = available; }
    // Where answers go (default World::SendMessage).
    void SetSender(Sender sender) { m_Sender = std::move(sender); }
    bool IsSignedIn() const { return m_bSignedIn; }
    // Best score per board name, and progress per achievement name, as the service holds them.
    const std::map<std::string, std::int32_t>& Scores() const { return m_Scores; }
    const std::map<std::string, double>& Achievements() const { return m_Achievements; }
    const std::vector<std::string>& LeaderboardNames() const { return m_Boards; }
    const std::vector<std::string>& AchievementNames() const { return m_AchievementNames; }
    Journal& GetJournal() { return m_Journal; }
    const Journal& GetJournal() const { return m_Journal; }

private:
    void RequireClass() const;
    void Answer(const std::string& method, const std::string& arg = {});
    void SignIn();
    void Load();
    void Save() const;

    std::string m_sPath;
    Journal m_Journal{"gameservices"};
    Sender m_Sender;
    bool m_bAvailable = true;
    eSignIn m_SignIn = eSignIn::SUCCESS;
    std::string m_sPlayerId;
    std::string m_sPlayerName;
    std::string m_sPlayerAvatar;

    std::vector<std::string> m_Boards{"Main"};
    std::vector<std::int32_t> m_BoardPlayerScopes{1}; // global
    std::vector<std::int32_t> m_BoardTimeScopes{2};   // all time
    std::vector<std::int32_t> m_BoardRefreshSeconds{60};
    std::vector<std::string> m_AchievementNames;

    bool m_bSignedIn = false;
    bool m_bSignedInBefore = false;
    std::map<std::string, std::int32_t> m_Scores;
    std::map<std::string, double> m_Achievements;
};
