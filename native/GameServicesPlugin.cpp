/*
 * Answers static field reads and static calls as a Java plugin class would, by one-letter names,
 * and keeps the account in a JSON file. The constructor reads the settings and loads that file.
 * CallStatic journals a call, picks the branch by name and reports results through Answer, as
 * messages to CALLBACK_OBJECT; misuse is thrown as JavaException. m_bSignedIn is the live state,
 * while m_bSignedInBefore is the saved one and lets a later run sign in silently.
 */
#include "native/GameServicesPlugin.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace
{
constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

// The achievements the game reports, by the names it sends.
const std::vector<std::string> kAchievements = {
    "REACH_LEVEL_10", "REACH_LEVEL_25",      "REACH_LEVEL_50",   "UNLOCK_TIER_12", "UNLOCK_TIER_40",
    "VIP_SERVED",     "SERVE_200_CUSTOMERS", "MERGE_1337_CAKES", "TAP_9001_TIMES", "GET_5000_LIKES",
};

// Marked noreturn so that the getters can end with this call and need no return value after it.
[[noreturn]] void NoSuchField(std::string_view field)
{
    throw JavaException(
        fmt::format("java.lang.NoSuchFieldError: {}.{}", GameServicesPlugin::CLASS_PATH, field));
}

// Reads one argument in exactly the type asked for, without conversion: an int32 where a double is
// expected throws, much as a Java signature lookup fails. The reference points into args and lives
// as long as it does.
template <class T>
const T& Argument(const std::vector<JavaValue>& args, std::size_t index, std::string_view method)
{
    if (index >= args.size() || !std::holds_alternative<T>(args[index]))
    {
        throw JavaException(
            fmt::format("java.lang.NoSuchMethodError: no static method {}.{} with these arguments",
                        GameServicesPlugin::CLASS_PATH, method));
    }
    return std::get<T>(args[index]);
}

// Refuses extra arguments as well as missing ones; Argument alone would notice only a missing one.
void RequireCount(const std::vector<JavaValue>& args, std::size_t count, std::string_view method)
{
    if (args.size() != count)
    {
        throw JavaException(
            fmt::format("java.lang.NoSuchMethodError: no static method {}.{} with {} arguments",
                        GameServicesPlugin::CLASS_PATH, method, args.size()));
    }
}
} // namespace

GameServicesPlugin::GameServicesPlugin(std::string path)
    : m_sPath(std::move(path)), m_AchievementNames(kAchievements)
{
    m_Sender = [](const std::string& object, const std::string& method, const std::string& arg)
    { World::Get().SendMessage(object, method, arg); };
    // Only the exact text "0" makes the class unavailable.
    m_bAvailable = Settings::Get("gameservices.available", "1") != "0";
    const std::string outcome = Settings::Get("gameservices.sign_in", "success");
    // Unknown text falls through to SUCCESS, and the warning below reports it.
    m_SignIn = outcome == "fail" ? eSignIn::FAIL : outcome == "cancel" ? eSignIn::CANCEL : eSignIn::SUCCESS;
    if (outcome != "success" && outcome != "fail" && outcome != "cancel")
    {
        Log::Warning("Setting gameservices.sign_in = \"{}\" is not success, fail or cancel; using success",
                     outcome);
    }
    m_sPlayerId = Settings::Get("gameservices.player_id", "g00000000000000000001");
    m_sPlayerName = Settings::Get("gameservices.player_name", "Player");
    m_sPlayerAvatar = Settings::Get("gameservices.player_avatar", "");
    Load();
}

// Runs first in every getter and in CallStatic, so an unavailable plugin reports the missing class
// whatever name was asked for.
void GameServicesPlugin::RequireClass() const
{
    if (!m_bAvailable)
    {
        throw JavaException(fmt::format("java.lang.ClassNotFoundException: {}", CLASS_PATH));
    }
}

std::string GameServicesPlugin::GetStaticString(std::string_view field) const
{
    RequireClass();
    if (field == "a")
    {
        return "GooglePlay";
    }
    if (field == "c")
    {
        return "GameServices_FirstTimeLogin";
    }
    NoSuchField(field);
}

bool GameServicesPlugin::GetStaticBool(std::string_view field) const
{
    RequireClass();
    if (field == "b")
    {
        return true;
    }
    NoSuchField(field);
}

// Positions in these two arrays are the indices that CallStatic takes back: boards for "d" and
// "f", achievements for "g" and "h". Reordering an array changes what an index means to the
// caller.
std::vector<std::string> GameServicesPlugin::GetStaticStringArray(std::string_view field) const
{
    RequireClass();
    if (field == "d")
    {
        return m_Boards;
    }
    if (field == "h")
    {
        return m_AchievementNames;
    }
    NoSuchField(field);
}

std::vector<std::int32_t> GameServicesPlugin::GetStaticIntArray(std::string_view field) const
{
    RequireClass();
    if (field == "e")
    {
        return m_BoardPlayerScopes;
    }
    if (field == "f")
    {
        return m_BoardTimeScopes;
    }
    if (field == "g")
    {
        return m_BoardRefreshSeconds;
    }
    NoSuchField(field);
}

void GameServicesPlugin::Answer(const std::string& method, const std::string& arg)
{
    // Recorded before sending, so calls the receiver makes in response appear after this entry in
    // the journal.
    m_Journal.Record("answer", {{"method", method}, {"arg", arg}});
    if (m_Sender)
    {
        m_Sender(CALLBACK_OBJECT, method, arg);
    }
}

void GameServicesPlugin::SignIn()
{
    switch (m_SignIn)
    {
    case eSignIn::SUCCESS:
        // State is set and saved before the answer goes out, so a receiver that calls back at once
        // finds the player signed in.
        m_bSignedIn = true;
        m_bSignedInBefore = true;
        Save();
        Log::Info("Game services: signed in as {}", m_sPlayerName);
        // The receiver gets id, name and avatar in one string, such as "g1,Player,pic.png"; their
        // order is part of the message format.
        Answer("onAuthenticationSuccess", m_sPlayerId + "," + m_sPlayerName + "," + m_sPlayerAvatar);
        break;
    case eSignIn::FAIL:
    case eSignIn::CANCEL:
        // m_bSignedInBefore is left alone and nothing is saved, so a failed or cancelled attempt
        // does not undo the remembered sign-in.
        m_bSignedIn = false;
        Log::Info("Game services: sign-in {}", m_SignIn == eSignIn::FAIL ? "failed" : "cancelled");
        Answer("onAuthenticationFailed", m_SignIn == eSignIn::FAIL ? "failed" : "cancelled");
        break;
    }
}

void GameServicesPlugin::CallStatic(std::string_view method, const std::vector<JavaValue>& args)
{
    RequireClass();
    nlohmann::json journalArgs = nlohmann::json::array();
    for (const JavaValue& value : args)
    {
        std::visit([&](const auto& v) { journalArgs.push_back(v); }, value);
    }
    // Journaled before the arguments are checked, so a call rejected below still leaves a trace. A
    // call to an unavailable class does not, as RequireClass has thrown by then.
    m_Journal.Record(fmt::format("call {}", method), {{"args", journalArgs}});

    if (method == "a") // awake: a silent sign-in when the player was signed in last time
    {
        RequireCount(args, 0, method);
        // The outcome is tested here too, so this call never sends onAuthenticationFailed: when a
        // silent sign-in cannot succeed, the player is just reported as signed out.
        if (m_bSignedInBefore && m_SignIn == eSignIn::SUCCESS)
        {
            SignIn();
        }
        else
        {
            Answer("refreshSignInState", "0");
        }
    }
    else if (method == "b") // sign in
    {
        RequireCount(args, 0, method);
        SignIn();
    }
    else if (method == "c") // sign out
    {
        RequireCount(args, 0, method);
        m_bSignedIn = false;
        // The remembered sign-in is cleared as well; otherwise the next awake would sign the
        // player straight back in.
        m_bSignedInBefore = false;
        Save();
        Answer("refreshSignInState", "0");
    }
    else if (method == "d") // show boards
    {
        RequireCount(args, 1, method);
        const std::int32_t board = Argument<std::int32_t>(args, 0, method);
        if (!m_bSignedIn)
        {
            SignIn(); // the service asks for a sign-in before it can show anything
        }
        // An index outside the list, such as -1, stands for all boards; the range test also guards
        // the array access.
        Log::Info("Game services: showing {}",
                  board >= 0 && board < static_cast<std::int32_t>(m_Boards.size())
                      ? "board " + m_Boards[board]
                      : std::string("all boards"));
    }
    else if (method == "e") // show achievements
    {
        RequireCount(args, 0, method);
        if (!m_bSignedIn)
        {
            SignIn();
        }
        Log::Info("Game services: showing achievements");
    }
    else if (method == "f") // submit a score
    {
        RequireCount(args, 3, method);
        const std::int32_t board = Argument<std::int32_t>(args, 0, method);
        const std::int32_t score = Argument<std::int32_t>(args, 1, method);
        // Called for its type check alone: a wrong third argument throws before any score changes.
        Argument<std::int32_t>(args, 2, method);
        if (!m_bSignedIn || board < 0 || board >= static_cast<std::int32_t>(m_Boards.size()))
        {
            Answer("onSubmitScoreFailed", m_bSignedIn ? "unknown board" : "not signed in");
            return;
        }
        // Scores are kept by board name, and a new board starts at 0. Submitting 120 and then 90
        // leaves 120, and the second call is still answered as a success.
        std::int32_t& best = m_Scores[m_Boards[board]];
        best = std::max(best, score);
        Save();
        Answer("onSubmitScoreSuccess");
    }
    else if (method == "g" || method == "h") // submit progress, one or a batch
    {
        // A single submission becomes a batch of one, so both calls share the checks and the loop
        // below.
        std::vector<std::int32_t> indices;
        std::vector<double> percents;
        if (method == "g")
        {
            RequireCount(args, 2, method);
            indices.push_back(Argument<std::int32_t>(args, 0, method));
            percents.push_back(Argument<double>(args, 1, method));
        }
        else
        {
            RequireCount(args, 2, method);
            indices = Argument<std::vector<std::int32_t>>(args, 0, method);
            percents = Argument<std::vector<double>>(args, 1, method);
            if (indices.size() != percents.size())
            {
                throw JavaException(
                    "java.lang.IllegalArgumentException: index and percent arrays differ in length");
            }
        }
        if (!m_bSignedIn)
        {
            // Unlike a score, progress sent while signed out gets no answer, only this journal
            // entry.
            m_Journal.Record("ignored", {{"reason", "not signed in"}});
            return;
        }
        bool changed = false;
        for (std::size_t i = 0; i < indices.size(); ++i)
        {
            const std::int32_t index = indices[i];
            // A bad entry is skipped by itself and the rest of the batch still applies. NaN and
            // infinity are refused here, before the clamp and the comparison.
            if (index < 0 || index >= static_cast<std::int32_t>(m_AchievementNames.size()) ||
                !std::isfinite(percents[i]))
            {
                Log::Warning("Game services: achievement {} with {} percent ignored", index, percents[i]);
                continue;
            }
            // The service never lowers progress.
            double& progress = m_Achievements[m_AchievementNames[index]];
            // With 40 stored, 30 changes nothing, 55 raises it to 55 and 130 is stored as 100.
            const double value = std::clamp(percents[i], 0.0, 100.0);
            if (value > progress)
            {
                progress = value;
                changed = true;
            }
        }
        // One save and one answer serve the whole batch, and neither happens when no progress
        // rose.
        if (changed)
        {
            Save();
            Answer("onAchievementProgressChanged");
        }
    }
    else
    {
        throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{}", CLASS_PATH, method));
    }
}

// Restores the remembered sign-in, the scores and the progress, but does not set m_bSignedIn;
// becoming signed in is left to SignIn. Each part is checked separately, so a value of the wrong
// type is skipped and the others are kept.
void GameServicesPlugin::Load()
{
    if (m_sPath.empty() || !Files::Exists(m_sPath))
    {
        return;
    }
    nlohmann::json data;
    std::string error;
    auto text = Files::ReadText(m_sPath, MAX_FILE_BYTES);
    // The order matters: the text is dereferenced only once it is known to have been read.
    if (!text || !Json::Parse(*text, data, error) || !data.is_object())
    {
        Log::Warning("Game services: {} is unreadable ({}); the account starts empty", m_sPath,
                     !text           ? std::string("cannot read")
                     : error.empty() ? std::string("not a JSON object")
                                     : error);
        // Moved aside so that the next Save does not overwrite the unreadable file.
        Files::Move(m_sPath, m_sPath + ".bad");
        return;
    }
    if (auto signedIn = data.find("signed_in"); signedIn != data.end() && signedIn->is_boolean())
    {
        m_bSignedInBefore = signedIn->get<bool>();
    }
    if (auto scores = data.find("scores"); scores != data.end() && scores->is_object())
    {
        for (auto& [board, value] : scores->items())
        {
            // A score that does not fit is skipped instead of wrapped: 3000000000 is above the
            // int32 maximum of 2147483647.
            if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                value.get<std::int64_t>() <= INT32_MAX)
            {
                m_Scores[board] = static_cast<std::int32_t>(value.get<std::int64_t>());
            }
        }
    }
    if (auto achievements = data.find("achievements");
        achievements != data.end() && achievements->is_object())
    {
        for (auto& [name, value] : achievements->items())
        {
            if (value.is_number())
            {
                m_Achievements[name] = value.get<double>();
            }
        }
    }
}

// Writes the whole account each time. Names that Load found in the file but that are in neither
// list stay in the maps, so they are written back.
void GameServicesPlugin::Save() const
{
    if (m_sPath.empty())
    {
        return;
    }
    const nlohmann::json data = {
        {"signed_in", m_bSignedInBefore}, {"scores", m_Scores}, {"achievements", m_Achievements}};
    Files::WriteAtomic(m_sPath, data.dump(2) + "\n");
}
