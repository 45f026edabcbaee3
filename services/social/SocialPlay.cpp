/*
 * Keeps the list of social players, their accounts on each service, and their scores per board.
 * The manager owns the players and creates the local one in its constructor; m_Me points to it and
 * it stays for the manager's lifetime. Services are told apart by address and accounts by ID,
 * which is how a sign-in finds the player it belongs to. A score for the local player passes
 * through SetScore, which keeps improvements, and is then forwarded to every service that player
 * is connected to. Components queued before Start are created when Start runs.
 */
#include "services/social/SocialPlay.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace
{
// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The unsigned char parameters matter: std::tolower is undefined for negative values other
// than EOF.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The result points into the given vector and is valid only while that vector is unchanged.
const cLeaderboardModes* FindMode(const std::vector<cLeaderboardModes>& modes, const std::string& name)
{
    auto it = std::find_if(modes.begin(), modes.end(),
                           [&](const cLeaderboardModes& m) { return SameIgnoringCase(m.Name(), name); });
    return it != modes.end() ? &*it : nullptr;
}

// Compares instead of subtracting, because a difference such as INT32_MIN - 1 would overflow.
int Compare(std::int32_t a, std::int32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The tie step of the comparers. Only the local player is ever placed apart, so ties between two
// other players stay ties and the order is consistent for the sort.
int Tie(const SocialPlayer& x, const SocialPlayer& y, SocialPlayEnums::eEqualResult rule)
{
    using eEqualResult = SocialPlayEnums::eEqualResult;
    const AbstractSocialPlayManager* manager = SocialPlay::Manager();
    const SocialPlayer* me = manager != nullptr ? manager->Me() : nullptr;
    if (rule == eEqualResult::FIRST_FOUND || me == nullptr)
    {
        return 0;
    }
    // Negative puts x first. Under ME_FIRST the local player gives -1 as x and 1 as y; the
    // remaining rule flips both signs, which places the local player after those it ties with.
    const int meFirst = &x == me ? -1 : &y == me ? 1 : 0;
    return rule == eEqualResult::ME_FIRST ? meFirst : -meFirst;
}
} // namespace

// Keeps the list free of duplicates and of the account's own ID, so ResolveAdditionalIDs can run
// again without harm.
void cSocialPlayerData::AddAdditionalId(const std::string& id)
{
    if (id != ID && !ContainsAdditionalId(id))
    {
        m_AdditionalIDs.push_back(id);
    }
}

std::string cSocialPlayerData::GetAdditionalId(int index) const
{
    return index >= 0 && index < GetNumberOfAdditionalIds() ? m_AdditionalIDs[static_cast<std::size_t>(index)]
                                                            : std::string();
}

bool cSocialPlayerData::ContainsAdditionalId(const std::string& id) const
{
    return std::find(m_AdditionalIDs.begin(), m_AdditionalIDs.end(), id) != m_AdditionalIDs.end();
}

// With 5 stored, ONLY_IF_LARGER takes 7 but not 3, and ONLY_IF_SMALLER takes 3 but not 7; ALWAYS
// takes either.
void cSocialPlayerGameData::UpdateHighestLevel(std::int32_t value, eUpdateDataRules rule)
{
    if (rule == eUpdateDataRules::ALWAYS ||
        (rule == eUpdateDataRules::ONLY_IF_LARGER && value > m_HighestLevel) ||
        (rule == eUpdateDataRules::ONLY_IF_SMALLER && value < m_HighestLevel))
    {
        m_HighestLevel = value;
    }
}

// Creates every board's history and highscore entry up front. The setters never add a board, so a
// score for a name missing here is dropped.
SocialPlayer::SocialPlayer(const std::vector<cLeaderboardModes>& modes) : m_Modes(modes)
{
    for (const cLeaderboardModes& mode : modes)
    {
        // A second entry would resize the history that the first one set up.
        if (m_PlayerScores.count(mode.Name()) != 0)
        {
            Log::Error("Social play: board {} is listed twice; its second entry is left out", mode.Name());
            continue;
        }
        m_PlayerScores[mode.Name()].resize(static_cast<std::size_t>(mode.HistoryLength()));
        m_PlayerHighscores.try_emplace(mode.Name());
    }
}

// A player holds one account per service. If the service is already connected, the stored account
// stays as it is and null is returned.
cSocialPlayerData* SocialPlayer::AddSocialAccount(IService& service, const std::string& id,
                                                  const std::string& firstName, const std::string& lastName)
{
    if (IsConnectedToSocialService(service))
    {
        return nullptr;
    }
    // The data sits behind a shared pointer, so the address returned stays good when m_PlayerData
    // grows.
    m_PlayerData.emplace_back(&service, std::make_shared<cSocialPlayerData>(id, firstName, lastName));
    cSocialPlayerData* added = m_PlayerData.back().second.get();
    ResolveAdditionalIDs();
    return added;
}

// Gives each account the IDs of the player's other accounts. With accounts "Me" and "42", the
// first gains "42" and the second gains "Me", so a search by additional ID finds the player
// through either.
void SocialPlayer::ResolveAdditionalIDs()
{
    for (const auto& [service, data] : m_PlayerData)
    {
        for (const auto& [otherService, other] : m_PlayerData)
        {
            if (other->ID != data->ID)
            {
                other->AddAdditionalId(data->ID);
            }
        }
    }
}

// The self-service account is permanent, so the local player never runs out of accounts. IDs
// already copied to the player's other accounts stay there after a removal.
void SocialPlayer::RemoveSocialAccount(const IService& service)
{
    if (&service == &SocialPlay::SelfService())
    {
        return;
    }
    std::erase_if(m_PlayerData, [&](const auto& entry) { return entry.first == &service; });
}

bool SocialPlayer::IsConnectedToSocialService(const IService& service) const
{
    return std::any_of(m_PlayerData.begin(), m_PlayerData.end(),
                       [&](const auto& entry) { return entry.first == &service; });
}

// An unconnected service gives the shared empty record, not an error, so callers recognise it by
// its empty ID.
const cSocialPlayerData& SocialPlayer::GetPlayerData(const IService& service) const
{
    for (const auto& [s, data] : m_PlayerData)
    {
        if (s == &service)
        {
            return *data;
        }
    }
    return SocialPlay::NoPlayerData();
}

bool SocialPlayer::CheckForID(const std::string& id) const
{
    return std::any_of(m_PlayerData.begin(), m_PlayerData.end(),
                       [&](const auto& entry) { return entry.second->ID == id; });
}

bool SocialPlayer::CheckForAdditionalID(const std::string& id) const
{
    return std::any_of(m_PlayerData.begin(), m_PlayerData.end(),
                       [&](const auto& entry) { return entry.second->ContainsAdditionalId(id); });
}

// An unknown board or an index outside the history gives 0, which looks the same as a stored score
// of 0.
std::int32_t SocialPlayer::GetScore(const std::string& board, int historyIndex) const
{
    auto it = m_PlayerScores.find(board);
    if (it == m_PlayerScores.end() || historyIndex < 0 || historyIndex >= static_cast<int>(it->second.size()))
    {
        return 0;
    }
    return it->second[static_cast<std::size_t>(historyIndex)].Score;
}

// Here 0 means there is no such entry, while SetScore treats a stored -1 as a rank not yet known.
std::int32_t SocialPlayer::GetRank(const std::string& board, int historyIndex) const
{
    auto it = m_PlayerScores.find(board);
    if (it == m_PlayerScores.end() || historyIndex < 0 || historyIndex >= static_cast<int>(it->second.size()))
    {
        return 0;
    }
    return it->second[static_cast<std::size_t>(historyIndex)].NativeRank;
}

std::int32_t SocialPlayer::GetHighscore(const std::string& board) const
{
    auto it = m_PlayerHighscores.find(board);
    return it != m_PlayerHighscores.end() ? it->second.Score : 0;
}

// Score, additional data and rank are each judged alone, so one call may improve only one of them.
// An unknown board or a history index out of range changes nothing.
SocialPlayer::eSetScoreResult SocialPlayer::SetScore(std::int32_t score, const std::string& board,
                                                     int historyIndex, std::int32_t additionalData,
                                                     std::int32_t nativeRank, bool updateHighscore,
                                                     bool ignoreIfWeeklyLeaderboard)
{
    auto it = m_PlayerScores.find(board);
    if (it == m_PlayerScores.end() || historyIndex < 0 || historyIndex >= static_cast<int>(it->second.size()))
    {
        return eSetScoreResult::NO_CHANGE;
    }
    const cLeaderboardModes* mode = FindMode(m_Modes, board);
    const bool weekly = mode != nullptr && mode->IsWeeklyTournament();
    // A held-back weekly entry is left untouched, but the improvement still counts. With 100
    // stored and 150 offered, the entry stays 100 while the highscore is still tried with 150 and
    // the result reports an update.
    const bool holdBack = weekly && ignoreIfWeeklyLeaderboard;
    cSocialPlayerScores& entry = it->second[static_cast<std::size_t>(historyIndex)];
    const cSocialPlayerScores stored = entry;
    bool changed = false;
    if (score > stored.Score)
    {
        if (!holdBack)
            entry.Score = score;
        changed = true;
    }
    // -1 stands for no data: it is replaced by any other value, even a smaller one such as -5, and
    // never replaces one itself.
    if (additionalData > stored.AdditionalData || (additionalData != -1 && stored.AdditionalData == -1))
    {
        if (!holdBack)
            entry.AdditionalData = additionalData;
        changed = true;
    }
    // A lower rank is better: with 12 stored, 8 is written and 20 is not. An offered -1 means the
    // rank is unknown and is skipped; a stored -1 accepts any known rank.
    if (nativeRank != -1 && (nativeRank < stored.NativeRank || stored.NativeRank == -1))
    {
        if (!holdBack)
            entry.NativeRank = nativeRank;
        changed = true;
    }
    bool highscore = false;
    // The highscore is tried only when the chosen history entry was improved, so a value that
    // improves nothing there ends here.
    if (changed && updateHighscore)
    {
        highscore =
            SetHighscore(score, board, additionalData, nativeRank) == eSetScoreResult::HIGHSCORE_UPDATED;
    }
    // Only the newest history slot of a weekly board is announced, and only when the values were
    // really stored. The callback is optional, hence the test for an empty one.
    if (weekly && !ignoreIfWeeklyLeaderboard && changed && historyIndex == 0 && ReceivedNewWeeklyHighscore)
    {
        ReceivedNewWeeklyHighscore(*this, score);
    }
    return highscore ? eSetScoreResult::HIGHSCORE_UPDATED
           : changed ? eSetScoreResult::SCORE_UPDATED
                     : eSetScoreResult::NO_CHANGE;
}

// Any single field written counts as an updated highscore, so HIGHSCORE_UPDATED does not prove
// that the score itself rose.
SocialPlayer::eSetScoreResult SocialPlayer::SetHighscore(std::int32_t score, const std::string& board,
                                                         std::int32_t additionalData, std::int32_t nativeRank)
{
    auto it = m_PlayerHighscores.find(board);
    if (it == m_PlayerHighscores.end())
    {
        return eSetScoreResult::NO_CHANGE;
    }
    cSocialPlayerScores& entry = it->second;
    bool written = false;
    if (score > entry.Score)
    {
        entry.Score = score;
        written = true;
    }
    // Additional data below 1 is not recorded for a highscore, unlike in SetScore.
    if (additionalData >= 1 && additionalData > entry.AdditionalData)
    {
        entry.AdditionalData = additionalData;
        written = true;
    }
    if (nativeRank != -1 && nativeRank < entry.NativeRank)
    {
        entry.NativeRank = nativeRank;
        written = true;
    }
    return written ? eSetScoreResult::HIGHSCORE_UPDATED : eSetScoreResult::NO_CHANGE;
}

// Overwrites all three values together, even with lower ones. It raises no weekly callback and
// leaves the highscore alone; an unknown board or index is ignored.
void SocialPlayer::ForceScoreUpdate(std::int32_t score, const std::string& board, int historyIndex,
                                    std::int32_t additionalData, std::int32_t nativeRank)
{
    auto it = m_PlayerScores.find(board);
    if (it != m_PlayerScores.end() && historyIndex >= 0 && historyIndex < static_cast<int>(it->second.size()))
    {
        it->second[static_cast<std::size_t>(historyIndex)] = {score, additionalData, nativeRank};
    }
}

// Replaces the record even when the new score is lower, which SetHighscore would refuse.
void SocialPlayer::ForceHighScoreUpdate(std::int32_t score, const std::string& board,
                                        std::int32_t additionalData, std::int32_t nativeRank)
{
    if (auto it = m_PlayerHighscores.find(board); it != m_PlayerHighscores.end())
    {
        it->second = {score, additionalData, nativeRank};
    }
}

// Values are reset in place and the entries kept, because the setters refuse a board without an
// entry. The accounts are not touched.
void SocialPlayer::ResetAllData()
{
    m_PlayerGameData.ClearData();
    for (auto& [board, history] : m_PlayerScores)
    {
        std::fill(history.begin(), history.end(), cSocialPlayerScores{});
    }
    for (auto& [board, best] : m_PlayerHighscores)
    {
        best = cSocialPlayerScores{};
    }
}

// Shifts one board's history by the weeks passed since m_LastProcessedWeek, which is only read
// here, so several boards can be moved for the same week. An earlier or equal week does nothing.
void SocialPlayer::MoveAlongWeeklyScores(const std::string& board, std::int32_t currentWeek)
{
    auto it = m_PlayerScores.find(board);
    if (it == m_PlayerScores.end() || currentWeek <= m_LastProcessedWeek)
    {
        return;
    }
    std::vector<cSocialPlayerScores>& history = it->second;
    // More weeks than the history holds clear it all; a loop per week would change nothing more.
    const std::int64_t weeks =
        std::min<std::int64_t>(static_cast<std::int64_t>(currentWeek) - m_LastProcessedWeek,
                               static_cast<std::int64_t>(history.size()));
    for (std::int64_t w = 0; w < weeks; ++w)
    {
        // Rotating through reverse iterators moves every score one slot later and brings the
        // oldest to the front, where it is cleared. From week 4 to week 6, {10, 20, 30} becomes
        // {empty, 10, 20} and then {empty, empty, 10}. An empty history gives zero passes, so
        // rbegin() + 1 is never formed.
        std::rotate(history.rbegin(), history.rbegin() + 1, history.rend());
        history.front() = cSocialPlayerScores{};
    }
}

// Returns a three-way comparer that owns its copy of the board name, so it may outlive the
// caller's string.
SocialPlayer::Comparer SocialPlayer::SortByLeaderboardScore(std::string board, int historyIndex,
                                                            eEqualResult equalResolver, bool descending)
{
    return [board = std::move(board), historyIndex, equalResolver, descending](const SocialPlayer& x,
                                                                               const SocialPlayer& y)
    {
        // A player must equal itself; otherwise the tie step would place the local player before
        // or after itself and break the ordering that std::sort requires.
        if (&x == &y)
            return 0;
        const std::int32_t a = x.GetScore(board, historyIndex);
        const std::int32_t b = y.GetScore(board, historyIndex);
        const int result = descending ? Compare(b, a) : Compare(a, b);
        return result != 0 ? result : Tie(x, y, equalResolver);
    };
}

// Compares the best score kept for the board instead of one history slot. Players without that
// board count as 0 and are settled by the tie rule.
SocialPlayer::Comparer SocialPlayer::SortByAllTimeHighscore(std::string board, eEqualResult equalResolver,
                                                            bool descending)
{
    return [board = std::move(board), equalResolver, descending](const SocialPlayer& x, const SocialPlayer& y)
    {
        if (&x == &y)
            return 0;
        const std::int32_t a = x.GetHighscore(board);
        const std::int32_t b = y.GetHighscore(board);
        const int result = descending ? Compare(b, a) : Compare(a, b);
        return result != 0 ? result : Tie(x, y, equalResolver);
    };
}

// A missing key and an empty value look the same to the caller.
std::string SelfImplementation::Entry(const SocialDescription& d, const std::string& key)
{
    auto it = d.find(key);
    return it != d.end() ? it->second : std::string();
}

void SelfImplementation::ClearGlobalLoadedLeaderboards()
{
    Log::Warning("Social play: the local service has no global leaderboards to clear");
}

// One shared instance, because accounts are matched by the service's address.
IService& AbstractSocialPlayManager::SelfService()
{
    static SelfImplementation self;
    return self;
}

// The shared record behind failed lookups; its empty ID lets GetSocialPlayerIds skip unconnected
// players.
const cSocialPlayerData& SocialPlay::NoPlayerData()
{
    static const cSocialPlayerData none("", "", "");
    return none;
}

AbstractSocialPlayManager::AbstractSocialPlayManager()
{
    // A second manager is logged but still becomes the one others reach.
    if (s_Instance != nullptr)
    {
        Log::Error("SocialPlayerManager already initialised");
    }
    s_Instance = this;
    m_EncryptAssociatedIDs = false;
    m_SocialPlayers.push_back(std::make_unique<SocialPlayer>(m_LeaderboardModes));
    // m_Me is a plain pointer to a player the list owns. Sorting or growing the list moves the
    // owning pointers and not the players, so it stays valid.
    m_Me = m_SocialPlayers.back().get();
    // This first account gives the local player the ID "Me" and keeps its service count above
    // zero.
    m_Me->AddSocialAccount(SelfService(), "Me", "Me", "Me");
}

// If a later manager has taken over, its registration is left in place.
AbstractSocialPlayManager::~AbstractSocialPlayManager()
{
    // A manager that is gone can answer nothing, so it stops being the one others reach.
    if (s_Instance == this)
    {
        s_Instance = nullptr;
    }
}

// Requests are accepted only before Start, since the queue is run once. An empty child name puts
// the component on the manager's own object.
void AbstractSocialPlayManager::AddComponentOnStart(std::function<void(GameObject&)> addComponent,
                                                    std::string childObjectName)
{
    if (m_bStarted)
    {
        Log::Error("AbstractSocialPlayManager has already started");
        return;
    }
    m_ComponentsToAddOnStart.emplace_back(std::move(addComponent), std::move(childObjectName));
}

void AbstractSocialPlayManager::Start()
{
    // Set before the queue runs, so a component that tries to queue another while being added is
    // refused with an error instead of waiting in a list nobody runs.
    m_bStarted = true;
    auto queued = std::move(m_ComponentsToAddOnStart);
    m_ComponentsToAddOnStart.clear();
    for (auto& [addComponent, childName] : queued)
    {
        GameObject* target = GetGameObject();
        if (!childName.empty())
        {
            target = GetGameObject()->GetScene()->CreateObject(childName);
            target->SetParent(GetGameObject());
        }
        addComponent(*target);
    }
}

const cLeaderboardModes* AbstractSocialPlayManager::GetLeaderboardMode(const std::string& name) const
{
    return FindMode(m_LeaderboardModes, name);
}

bool AbstractSocialPlayManager::IsConnectedToSocialService(const IService& service) const
{
    return m_Me != nullptr && m_Me->IsConnectedToSocialService(service);
}

// Sends no rank (-1), always tries the highscore and stores weekly scores directly.
AbstractSocialPlayManager::eSetScoreResult
AbstractSocialPlayManager::UpdateMyScore(std::int32_t score, const std::string& board, int historyIndex,
                                         std::int32_t additionalData)
{
    if (m_Me == nullptr)
    {
        return eSetScoreResult::NO_CHANGE;
    }
    const eSetScoreResult result =
        m_Me->SetScore(score, board, historyIndex, additionalData, -1, true, false);
    // Services hear only about improvements: with 100 stored and nothing else better, 80 goes no
    // further. The service behind the game-services adapter passes the score to the current agent.
    if (result != eSetScoreResult::NO_CHANGE)
    {
        for (const auto& [service, data] : m_Me->GetAllPlayerData())
        {
            service->OnUpdateMyScore(score, board, additionalData);
        }
    }
    return result;
}

void AbstractSocialPlayManager::ResetAllScores()
{
    if (m_Me != nullptr)
    {
        m_Me->ResetAllData();
    }
}

// A service with no recorded rank answers 1, so 1 does not prove that a rank was received.
std::int32_t AbstractSocialPlayManager::GetMyGlobalRank(const IService& service) const
{
    auto it = m_MyGlobalRanks.find(&service);
    return it != m_MyGlobalRanks.end() ? it->second : 1;
}

SocialPlayer* AbstractSocialPlayManager::GetPlayerAtIndex(int index) const
{
    return index >= 0 && index < GetNumberOfSocialPlayers()
               ? m_SocialPlayers[static_cast<std::size_t>(index)].get()
               : nullptr;
}

int AbstractSocialPlayManager::GetNumberOfSocialPlayersForSocialService(const IService& service) const
{
    return static_cast<int>(std::count_if(m_SocialPlayers.begin(), m_SocialPlayers.end(),
                                          [&](const auto& p)
                                          { return p->IsConnectedToSocialService(service); }));
}

// The main IDs of all players are searched before any additional ID, so an exact account match
// wins over an earlier player that merely lists the same ID.
SocialPlayer* AbstractSocialPlayManager::GetSocialPlayerWithID(const std::string& id,
                                                               bool searchAdditionalIDs) const
{
    for (const auto& player : m_SocialPlayers)
    {
        if (player->CheckForID(id))
            return player.get();
    }
    if (searchAdditionalIDs)
    {
        for (const auto& player : m_SocialPlayers)
        {
            if (player->CheckForAdditionalID(id))
                return player.get();
        }
    }
    return nullptr;
}

// Players not connected to the service have an empty ID there and are skipped. If the local player
// is unconnected, myId is empty and excludeMe filters nobody out.
std::vector<std::string> AbstractSocialPlayManager::GetSocialPlayerIds(const IService& service,
                                                                       bool excludeMe) const
{
    const std::string myId = m_Me != nullptr ? m_Me->GetPlayerData(service).ID : std::string();
    std::vector<std::string> ids;
    for (const auto& player : m_SocialPlayers)
    {
        const std::string& id = player->GetPlayerData(service).ID;
        if (!id.empty() && !(excludeMe && id == myId))
        {
            ids.push_back(id);
        }
    }
    return ids;
}

// Finds or creates the player for an ID and then connects the service. Null is returned only for
// another player the service marks as not installed; that test is skipped for the local player.
SocialPlayer* AbstractSocialPlayManager::AddSocialPlayer(IService& service,
                                                         const SocialDescription& description, bool isMe)
{
    if (!isMe && service.IsMarkedNotInstalled(description))
    {
        return nullptr;
    }
    const std::string id = SelfImplementation::Entry(description, "id");
    // Additional IDs are searched too, so an ID known from another account leads back to its
    // player. This match comes before isMe, which only matters when nobody has the ID.
    SocialPlayer* player = GetSocialPlayerWithID(id, true);
    if (player == nullptr)
    {
        if (isMe && m_Me != nullptr)
        {
            player = m_Me;
        }
        else
        {
            m_SocialPlayers.push_back(std::make_unique<SocialPlayer>(m_LeaderboardModes));
            player = m_SocialPlayers.back().get();
        }
    }
    // A player already connected to the service yields null here, so its stored names and extras
    // are not refreshed.
    if (cSocialPlayerData* data = player->AddSocialAccount(service, id, service.GetFirstName(description),
                                                           service.GetLastName(description)))
    {
        service.UnpackExtras(*data, &description);
    }
    return player;
}

// Erasing the entry destroys the player, so pointers to it obtained earlier become invalid.
void AbstractSocialPlayManager::RemoveSocialPlayer(const SocialPlayer* player)
{
    if (player == nullptr || player == m_Me)
    {
        return; // the local player always stays
    }
    std::erase_if(m_SocialPlayers, [&](const auto& p) { return p.get() == player; });
}

// Disconnects one service and drops the player only when no account is left. The local player
// keeps its self-service account and so remains.
void AbstractSocialPlayManager::RemoveSocialPlayer(const IService& service, const std::string& id)
{
    SocialPlayer* player = GetSocialPlayerWithID(id);
    if (player == nullptr)
    {
        return;
    }
    player->RemoveSocialAccount(service);
    if (player->GetNumberOfSocialServices() == 0)
    {
        RemoveSocialPlayer(player);
    }
}

void AbstractSocialPlayManager::RemoveAllSocialPlayersWithService(const IService& service)
{
    if (&service == &SelfService())
    {
        return;
    }
    // Works on a copied list of IDs, because each removal may erase entries from m_SocialPlayers.
    // The local player is included and loses only this service's account.
    for (const std::string& id : GetSocialPlayerIds(service, false))
    {
        RemoveSocialPlayer(service, id);
    }
}

// Turns the three-way result into the less-than test std::sort expects. Equal players end up in no
// particular order, and indices used with GetPlayerAtIndex refer to different players afterwards.
void AbstractSocialPlayManager::Sort(const SocialPlayer::Comparer& comparer)
{
    std::sort(m_SocialPlayers.begin(), m_SocialPlayers.end(),
              [&](const auto& a, const auto& b) { return comparer(*a, *b) < 0; });
}

void AbstractSocialPlayManager::SortListByScore(const std::string& board, int historyIndex,
                                                eEqualResult equalResolver)
{
    Sort(SocialPlayer::SortByLeaderboardScore(board, historyIndex, equalResolver));
}

// Ranks by the best score on record, so a player with 50 this week and a best of 900 counts as 900
// here but as 50 in SortListByScore for the current slot.
void AbstractSocialPlayManager::SortListByAllTimeHighScore(const std::string& board,
                                                           eEqualResult equalResolver)
{
    Sort(SocialPlayer::SortByAllTimeHighscore(board, equalResolver));
}
