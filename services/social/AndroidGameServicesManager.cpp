/*
 * Connects the game's social layer to a Java plug-in through static fields, static calls and
 * string messages. Awake registers the message handlers, copies the boards and achievements out of
 * the plug-in's fields, then makes the component the current GameServices agent. Game calls go out
 * through Call with a name turned into its position in those copied lists, so the lists must keep
 * the plug-in's order. Answers arrive later through the handlers, which update the sign-in state
 * and the social-play accounts and raise the static events.
 */
#include "services/social/AndroidGameServicesManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "native/NativeServices.h"
#include "services/social/GameServices.h"
#include "services/social/SocialPlay.h"

#include <algorithm>

// The events are static, so their handlers outlive any one manager component; an event added to
// the class needs its own line here or old handlers survive into the next session.
void AbstractGameServicesManager::ResetEvents()
{
    AuthenticatedSuccess.Clear();
    AuthenticatedFailed.Clear();
    FirstEverAuthenticatedSuccess.Clear();
    SubmitScoreSuccess.Clear();
    SubmitScoreFailed.Clear();
    AchievementProgressChanged.Clear();
    AchievementsResetSuccess.Clear();
    AchievementsResetFailed.Clear();
}

// Without a filter the first definition with the name wins, whatever its player scope. The result
// points into m_LeaderboardDefinitions, so it is valid only until Awake refills that list.
const Leaderboard* AbstractGameServicesManager::InternalGetLeaderboardWithName(
    const std::string& board, std::optional<LeaderboardPlayerScope> scopeFilter) const
{
    for (const Leaderboard& definition : m_LeaderboardDefinitions)
    {
        if (definition.CommonName == board && (!scopeFilter || definition.PlayerScope == *scopeFilter))
        {
            return &definition;
        }
    }
    return nullptr;
}

// Matches by address, not by name: a copy of a definition, or null, gives -1.
int AbstractGameServicesManager::IndexOfLeaderboard(const Leaderboard* board) const
{
    for (std::size_t i = 0; i < m_LeaderboardDefinitions.size(); ++i)
    {
        if (&m_LeaderboardDefinitions[i] == board)
            return static_cast<int>(i);
    }
    return -1;
}

int AbstractGameServicesManager::IndexOfLeaderboardWithName(
    const std::string& board, std::optional<LeaderboardPlayerScope> scopeFilter) const
{
    return IndexOfLeaderboard(InternalGetLeaderboardWithName(board, scopeFilter));
}

int AbstractGameServicesManager::IndexOfAchievementWithName(const std::string& name) const
{
    auto it = std::find(m_AchievementCommonNames.begin(), m_AchievementCommonNames.end(), name);
    return it != m_AchievementCommonNames.end() ? static_cast<int>(it - m_AchievementCommonNames.begin())
                                                : -1;
}

// The two outputs are parallel and lose their earlier contents. With achievements A, B, C listed,
// progress {C 50, X 10, A 100} gives indices {2, 0}, percentages {50, 100} and returns 2.
int AbstractGameServicesManager::AchievementProgressToArrays(const AchievementProgress& progress,
                                                             std::vector<std::int32_t>& indices,
                                                             std::vector<double>& percentages) const
{
    indices.clear();
    percentages.clear();
    for (const auto& [name, percent] : progress)
    {
        const int index = IndexOfAchievementWithName(name);
        if (index >= 0)
        {
            indices.push_back(index);
            percentages.push_back(percent);
        }
    }
    return static_cast<int>(indices.size());
}

std::optional<SignInPayload> SignInPayload::Parse(const std::string& payload)
{
    const std::size_t first = payload.find(',');
    const std::size_t last = payload.rfind(',');
    // No comma gives npos, and a single comma makes both searches meet at the same place. "42,Red,
    // Blue,QUJD" has its outer commas at 2 and 12, so the name is the 9 characters from 3, "Red,
    // Blue". Empty fields still parse.
    if (first == std::string::npos || last == first)
    {
        return std::nullopt;
    }
    return SignInPayload{payload.substr(0, first), payload.substr(first + 1, last - first - 1),
                         payload.substr(last + 1)};
}

// Needs a manager that exists but has not started: without one nothing is queued, and after its
// Start the request is refused with an error in the log.
void AndroidGameServicesManager::AddToSocialPlayManager()
{
    if (AbstractSocialPlayManager* manager = SocialPlay::Manager())
    {
        manager->AddComponentOnStart(
            [](GameObject& object) { object.AddComponent<AndroidGameServicesManager>(); }, OBJECT_NAME);
    }
}

AndroidGameServicesManager::AndroidGameServicesManager(GameServicesPlugin* plugin) : m_Plugin(plugin) {}

// The fallback is looked up at each use, so constructing the component does not touch
// NativeServices.
GameServicesPlugin& AndroidGameServicesManager::Plugin() const
{
    return m_Plugin != nullptr ? *m_Plugin : NativeServices::GameServices();
}

void AndroidGameServicesManager::Awake()
{
    // The handlers are registered before any plug-in method is called, so an answer to that call
    // finds its receiver.
    RegisterMessage("onAuthenticationSuccess", [this](const std::string& p) { onAuthenticationSuccess(p); });
    RegisterMessage("onAuthenticationFailed", [this](const std::string& p) { onAuthenticationFailed(p); });
    RegisterMessage("refreshSignInState", [this](const std::string& p) { refreshSignInState(p); });
    RegisterMessage("onSubmitScoreSuccess", [](const std::string&) { SubmitScoreSuccess.Raise(); });
    RegisterMessage("onSubmitScoreFailed", [](const std::string&) { SubmitScoreFailed.Raise(); });
    RegisterMessage("onAchievementProgressChanged",
                    [](const std::string&) { AchievementProgressChanged.Raise(); });
    RegisterMessage("onAchievementsReset", [](const std::string&) { AchievementsResetSuccess.Raise(); });
    RegisterMessage("onAchievementsResetFailed", [](const std::string&) { AchievementsResetFailed.Raise(); });
    RegisterMessage("ResetToDefault", [this](const std::string&) { ResetToDefault(); });

    // Without the plug-in's fields the agent stays unregistered and the do-nothing agent answers.
    try
    {
        GameServicesPlugin& plugin = Plugin();
        m_SocialName = plugin.GetStaticString("a");
        m_bOfferExplicitSignIn = plugin.GetStaticBool("b");
        m_sFirstTimeLoginKey = plugin.GetStaticString("c");
        const std::vector<std::string> names = plugin.GetStaticStringArray("d");
        const std::vector<std::int32_t> playerScopes = plugin.GetStaticIntArray("e");
        const std::vector<std::int32_t> timeScopes = plugin.GetStaticIntArray("f");
        const std::vector<std::int32_t> refreshSeconds = plugin.GetStaticIntArray("g");
        m_LeaderboardDefinitions.clear();
        // The four arrays are parallel, and a board's position here is the index sent back to the
        // plug-in. With 3 names but 2 refresh times, boards 0 and 1 are kept and the loop stops at
        // 2, since every later name would lack a value too.
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (i >= playerScopes.size() || i >= timeScopes.size() || i >= refreshSeconds.size())
            {
                Log::Warning("Game services: board {} has no scope or refresh time; it is left out",
                             names[i]);
                break;
            }
            m_LeaderboardDefinitions.emplace_back(
                names[i], static_cast<LeaderboardPlayerScope>(playerScopes[i]),
                static_cast<LeaderboardTimeScope>(timeScopes[i]), refreshSeconds[i]);
        }
        m_AchievementCommonNames = plugin.GetStaticStringArray("h");
    }
    catch (const JavaException& e)
    {
        Log::Error("Game services: the plug-in cannot be read ({}); the game plays without game services",
                   e.what());
        // The name may already have been read when a later field throws, so it goes back to its
        // default.
        m_SocialName = "(null)";
        return;
    }
    // SetAgent runs the actions waiting for an agent before it returns, so the boards and
    // achievements must be complete by now.
    GameServices::SetAgent(this);
    // SetAgent refuses a second agent without telling the caller, so success is checked by
    // identity.
    m_bRegistered = &GameServices::Agent() == this;
    Call("a");
}

void AndroidGameServicesManager::OnDestroy()
{
    // An instance whose registration was refused must not unregister the agent that is current.
    if (&GameServices::Agent() == this)
    {
        GameServices::SetAgent(nullptr);
    }
}

// Callers get no sign of failure. Only JavaException is caught; other exceptions pass through.
void AndroidGameServicesManager::Call(const char* method, const std::vector<JavaValue>& args)
{
    try
    {
        Plugin().CallStatic(method, args);
    }
    catch (const JavaException& e)
    {
        Log::Error("Game services: plug-in method {} failed ({})", method, e.what());
    }
}

void AndroidGameServicesManager::DoLogInButtonAction()
{
    // The signed-in state does not change here; it waits for one of the authentication messages.
    Call("b");
}

void AndroidGameServicesManager::DoLogOutButtonAction()
{
    // The signed-in state follows the plug-in's answer.
    Call("c");
}

void AndroidGameServicesManager::ShowLeaderboard(const std::string& board)
{
    if (board.empty())
    {
        Call("d", {std::int32_t{-1}});
        return;
    }
    // An unknown name also gives -1, the number that stands for every board above, so it has to
    // stop here instead of being sent.
    const int index = IndexOfLeaderboardWithName(board);
    if (index >= 0)
    {
        Call("d", {std::int32_t{index}});
    }
}

void AndroidGameServicesManager::ShowAchievements()
{
    Call("e");
}

void AndroidGameServicesManager::SubmitScore(const std::string& board, std::int32_t score,
                                             std::int32_t additionalData)
{
    // No scope filter is given, so of several boards sharing a name the first one defined receives
    // the score.
    const int index = IndexOfLeaderboardWithName(board);
    if (index >= 0)
    {
        Call("f", {std::int32_t{index}, score, additionalData});
    }
}

void AndroidGameServicesManager::SubmitAchievement(const std::string& id, double percent,
                                                   bool /*showNotification*/)
{
    const int index = IndexOfAchievementWithName(id);
    if (index >= 0)
    {
        // Stored before the call, so the report shows what was last attempted even if the plug-in
        // throws.
        m_LastAchievementReport = AchievementReport{{index}, {percent}};
        Call("g", {std::int32_t{index}, percent});
    }
}

void AndroidGameServicesManager::SubmitAchievements(const AchievementProgress& progress,
                                                    bool /*showNotification*/)
{
    AchievementReport report;
    // When no name is known, nothing is sent and the previous report stays.
    if (AchievementProgressToArrays(progress, report.m_Indices, report.m_Percentages) > 0)
    {
        m_LastAchievementReport = report;
        Call("h", {report.m_Indices, report.m_Percentages});
    }
}

void AndroidGameServicesManager::onAuthenticationSuccess(const std::string& payload)
{
    const std::optional<SignInPayload> fields = SignInPayload::Parse(payload);
    // A rejected answer leaves the signed-in state as it was and raises no event.
    if (!fields || fields->m_sId.empty())
    {
        Log::Warning("Game services: sign-in answer \"{}\" is not \"id,name,picture\"; it is ignored",
                     payload);
        return;
    }
    // Repeated sign-ins with the same id keep one entry, so ResetToDefault removes each account
    // once.
    if (std::find(m_Players.begin(), m_Players.end(), fields->m_sId) == m_Players.end())
    {
        m_Players.push_back(fields->m_sId);
    }
    if (AbstractSocialPlayManager* manager = SocialPlay::Manager())
    {
        // The keys must match those read by AddSocialPlayer ("id") and by the GameServices adapter
        // ("username", "avatar").
        const SocialDescription description = {{"id", fields->m_sId},
                                               {"username", fields->m_sUserName},
                                               {"underage", "FALSE"},
                                               {"avatar", fields->m_sPicture}};
        manager->AddSocialPlayer(GameServices::SocialPlayAdapter(), description, true);
    }
    // An empty key turns the first-time event off. The preference is written before the event is
    // raised, so a second sign-in answer finds 1 and skips it.
    if (!m_sFirstTimeLoginKey.empty() && Prefs::GetInt(m_sFirstTimeLoginKey, 0) == 0)
    {
        Prefs::SetInt(m_sFirstTimeLoginKey, 1);
        FirstEverAuthenticatedSuccess.Raise();
    }
    // Set before AuthenticatedSuccess so that its handlers see IsLoggedIn() as true; the
    // first-time handlers have already run with the previous value.
    m_IsSignedIn = true;
    AuthenticatedSuccess.Raise();
}

void AndroidGameServicesManager::onAuthenticationFailed(const std::string& /*payload*/)
{
    m_IsSignedIn = false;
    AuthenticatedFailed.Raise();
}

void AndroidGameServicesManager::refreshSignInState(const std::string& payload)
{
    // Any payload other than exactly "1", the empty one included, means signed out. No event is
    // raised.
    m_IsSignedIn = payload == "1";
}

// Takes the game-services accounts off the players but leaves the signed-in state alone. The local
// player survives because its self-service account cannot be removed.
void AndroidGameServicesManager::ResetToDefault()
{
    if (AbstractSocialPlayManager* manager = SocialPlay::Manager())
    {
        for (const std::string& id : m_Players)
        {
            manager->RemoveSocialPlayer(GameServices::SocialPlayAdapter(), id);
        }
    }
    m_Players.clear();
}
