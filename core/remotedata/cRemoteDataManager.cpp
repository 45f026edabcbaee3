/*
 * Keeps the game's remote data sets up to date by fetching a manifest of checksums and asking each
 * registered set named there to refresh itself. Awake picks the download roots, then Start
 * registers the sets and begins the first run; Update has to be called regularly after that, since
 * it drives the timer, the retries and the step from one set to the next. A run goes from
 * RunManifest through OnManifest to ContinueSets, one set at a time, and ends in FinishRun.
 * m_State and m_Step hold its progress, and a consumer may stop or restart it midway by changing
 * them. Version limits are kept in Prefs, so they outlast a failed run.
 */
#include "core/remotedata/cRemoteDataManager.h"

#include "core/remotedata/cRemoteAssetData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

namespace
{
constexpr int CONSUMER_TAG_CONFIG = 1;

// Splits at commas, trims blanks and tabs, and drops empty items, so " a, ,b," gives "a" and "b".
// The loop runs while start is at most the size, which lets the text after a trailing comma be
// looked at as an empty item and dropped. An item of blanks alone is emptied by the first erase;
// the second then erases from position 0, because npos + 1 wraps to 0.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string item = text.substr(start, end - start);
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty())
        {
            out.push_back(item);
        }
        start = end + 1;
    }
    return out;
}

// Accepts whole numbers within the signed 32-bit range and leaves out untouched otherwise. A value
// written as 12.0 is a float to the JSON library and is refused.
bool ReadInt32(const nlohmann::ordered_json& value, std::int32_t& out)
{
    if (!value.is_number_integer())
    {
        return false;
    }
    // Unsigned values need their own branch: reading a huge one as int64 would wrap it to a
    // negative number that could pass the range test. 2147483647 is accepted here and 2147483648
    // is refused.
    if (value.is_number_unsigned())
    {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        {
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    const auto v = value.get<std::int64_t>();
    if (!std::in_range<std::int32_t>(v))
    {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}
} // namespace

cRemoteDataManager::cRemoteDataManager() = default;

cRemoteDataManager::~cRemoteDataManager()
{
    // The manifest request's callback captures this, so the request is cancelled before the object
    // goes away. Stopping the run leaves a set's own transfer going, hence the separate
    // CancelDownload loop.
    StopCRCDownload();
    for (auto& set : m_Components)
    {
        set->CancelDownload();
    }
    RemoteDataProcessed.RemoveAll(this);
    if (Instance == this)
    {
        Instance = nullptr;
    }
    // AssetData is static state that may point into m_Components, so it is cleared while the sets
    // still exist; the members are destroyed after this body.
    for (auto& set : m_Components)
    {
        if (AssetData == set.get())
        {
            AssetData = nullptr;
        }
    }
}

// Returns false on an empty game name, before Instance is set. Stored roots are checked again on
// each start, so a root that is no longer allowed is dropped even though an earlier session saved
// it. Here the allowed ones of a mixed list are kept, and the built-in roots step in if none is
// left.
bool cRemoteDataManager::Awake()
{
    if (m_RemoteGameName.empty())
    {
        return false;
    }
    Instance = this;
    m_DownloadRoots.clear();
    if (Prefs::HasKey(m_PrefKey_CRC))
    {
        nlohmann::ordered_json stored;
        std::string error;
        if (Json::Parse(Prefs::GetString(m_PrefKey_CRC), stored, error) && stored.is_array())
        {
            for (const auto& element : stored)
            {
                if (element.is_string() && IsAllowedRoot(element.get<std::string>()))
                {
                    m_DownloadRoots.push_back(element.get<std::string>());
                }
                else
                {
                    Log::Warning("Stored download root {} is not allowed; ignored", element.dump());
                }
            }
        }
        else
        {
            Log::Warning("Stored download roots are not a JSON array; using the built-in ones");
        }
    }
    if (m_DownloadRoots.empty())
    {
        m_DownloadRoots = m_InitialDownloadRoots;
    }
    return true;
}

// Takes ownership and returns a plain pointer that stays valid while the manager lives: growing
// m_Components moves the unique_ptrs, not the sets. Start registers the names, so sets belong here
// before it runs.
cRemoteData* cRemoteDataManager::AddRemoteData(std::unique_ptr<cRemoteData> set)
{
    set->SetManager(this);
    m_Components.push_back(std::move(set));
    return m_Components.back().get();
}

cRemoteData* cRemoteDataManager::AddRemoteDataComponent(const AdditionalSource& source)
{
    return AddRemoteData(
        std::make_unique<cRemoteData>(source.CRCName, source.FileType, source.SaveAsFileName));
}

void cRemoteDataManager::Start()
{
    // The configuration set is added before the loop below so that it passes the same name checks
    // and is registered like the others. The handler is in place before any Init runs, so data
    // processed that early still reaches ProcessConfigJson.
    if (m_AutomaticallyAddConfigAtRunTime)
    {
        AddRemoteDataComponent({m_ConfigCRCName, cRemoteData::eFileType::JSON, "qvconf01.dat"});
        RemoteDataProcessed.Add(this, CONSUMER_TAG_CONFIG,
                                [this](cRemoteData* set, const std::string& name)
                                { ProcessConfigJson(set, name); });
    }
    // 0 stands for "no limit" in ProcessKMinVMin, so a fresh install starts without limits while
    // stored ones are kept.
    for (const std::string* key : {&m_config_v_key, &m_config_vmin_key, &m_config_kmin_key})
    {
        if (!Prefs::HasKey(*key))
        {
            Prefs::SetInt(*key, 0);
        }
    }
    // The first set in m_Components wins a clash of names; later ones stay owned but are not
    // registered, initialised or updated. A set refused for its CRC name does not reach the
    // insert, so it does not take up a save name.
    std::set<std::string> saveNames;
    std::vector<cRemoteData*> registered;
    for (auto& set : m_Components)
    {
        if (set->m_CRCName.empty())
        {
            Log::Error("Remote Data Name can not be empty");
            continue;
        }
        if (m_RemoteDataSources.count(set->m_CRCName) != 0)
        {
            Log::Error("Remote Data Names must be unique. At least two occurrences of " + set->m_CRCName +
                       " have been found");
            continue;
        }
        if (!saveNames.insert(set->m_SaveAsFileName).second)
        {
            Log::Error("Remote Data Save Names must be unique. At least two occurrences of " +
                       set->m_SaveAsFileName + " have been found");
            continue;
        }
        if (AssetData == nullptr)
        {
            AssetData = dynamic_cast<cRemoteAssetData*>(set.get());
        }
        m_RemoteDataSources[set->m_CRCName] = set.get();
        registered.push_back(set.get());
    }
    m_SetsInNameOrder.clear();
    for (const auto& [name, set] : m_RemoteDataSources)
    {
        m_SetsInNameOrder.push_back(set);
    }
    // Init runs in the order the sets were added and after all names are registered, so a lookup
    // by name made during one set's Init already finds the others.
    for (cRemoteData* set : registered)
    {
        set->Init();
    }
    m_CRCAttempts = 0;
    m_LastForceTime = -1.0f;
    StartCRCDownload();
}

// Advances the run by polling. A due timer is held back while a manifest is requested or in
// flight, and OnManifest sets it back to 0, so the interval counts from the last manifest answer.
// With m_NextRunTimeInSeconds at 0 or below this timed restart is off.
void cRemoteDataManager::Update(float deltaSeconds)
{
    m_fEngineTime += deltaSeconds;
    if (m_NextRunTimeInSeconds > 0)
    {
        m_Timer += deltaSeconds;
        if (m_Timer >= static_cast<float>(m_NextRunTimeInSeconds) &&
            (m_State == eState::STATE_NONE || m_State == eState::STATE_DOWNLOADED_CRC))
        {
            m_CRCAttempts = 0;
            StartCRCDownload();
            m_Timer = 0.0f;
        }
    }
    // This state is left by a failed manifest that should be tried at the next root, or by a
    // configuration that changed the roots. m_CRCAttempts is not reset here, so such restarts
    // count against the same limit.
    if (m_State == eState::STATE_DOWNLOAD_CRC_REQUEST)
    {
        StartCRCDownload();
    }
    if (m_Step == eStep::WAITING_SET && m_pWaitingSet != nullptr && !m_pWaitingSet->IsDownloading())
    {
        // Cleared before ContinueSets, which may store the next set to wait for in the same field.
        m_pWaitingSet = nullptr;
        ContinueSets();
    }
    for (cRemoteData* set : m_SetsInNameOrder)
    {
        set->Update();
    }
}

void cRemoteDataManager::OnApplicationResume()
{
    ProcessKMinVMin();
    if (m_ReRunOnAppResume)
    {
        ForceDownload();
    }
}

// Subscribes the handler and, if the named set already has processed data, calls it at once, so a
// consumer that registers late doesn't miss that data. setName selects just this immediate call;
// the subscription is not filtered by it, so a handler should check the name it receives, as
// ProcessConfigJson does.
void cRemoteDataManager::RegisterComponent(const void* owner, int tag, RemoteDataProcessedHandler handler,
                                           const std::string& setName)
{
    RemoteDataProcessed.Add(owner, tag, handler);
    if (Instance != nullptr)
    {
        cRemoteData* set = Instance->GetRemoteDataSetWithName(setName);
        if (set != nullptr && set->m_HaveProcessedData)
        {
            handler(set, setName);
        }
    }
}

void cRemoteDataManager::UnregisterComponent(const void* owner, int tag)
{
    RemoteDataProcessed.Remove(owner, tag);
}

void cRemoteDataManager::NotifyRemoteDataProcessed(cRemoteData* set, const std::string& name)
{
    RemoteDataProcessed.Raise(set, name);
}

cRemoteData* cRemoteDataManager::GetRemoteDataSetWithName(const std::string& name) const
{
    const auto it = m_RemoteDataSources.find(name);
    return it == m_RemoteDataSources.end() ? nullptr : it->second;
}

// Clamps the index into the list, because m_DownloadRoots can be replaced by a shorter one. With
// two roots, index 5 gives the second and -1 the first; an empty list gives an empty string, a
// case RunManifest rules out before building an address.
std::string cRemoteDataManager::GetDownloadRoot() const
{
    if (m_DownloadRoots.empty())
    {
        return std::string();
    }
    const std::size_t index = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(m_CurrentDownloadRoot, 0)), m_DownloadRoots.size() - 1);
    return m_DownloadRoots[index];
}

std::string cRemoteDataManager::GetComponentPath() const
{
    return "https://" + GetDownloadRoot() + "/" + m_RemoteGameName + "/" + m_RemotePlatformName + "/";
}

std::string cRemoteDataManager::GetTopLevelPath() const
{
    return "https://" + GetDownloadRoot() + "/";
}

std::string cRemoteDataManager::GetCRCPath() const
{
    return GetComponentPath() + m_CrcFileName;
}

std::string cRemoteDataManager::GetExternalPath() const
{
    return "https://" + GetDownloadRoot() + "/" + m_RemoteGameName + "/external/";
}

// The timeout setting replaces the default only if the whole text is a number above 0 and at most
// 600: "15" is taken, while "15s" and "0" are logged and ignored. A short setting also lowers the
// connect timeout to match, but a long one does not raise it.
Http::Options cRemoteDataManager::DownloadOptions(std::size_t maxBytes, double defaultTimeoutSeconds)
{
    Http::Options options;
    options.m_iMaxBytes = maxBytes;
    options.m_fTimeoutSeconds = defaultTimeoutSeconds;
    const std::string text = Settings::Get(TIMEOUT_SETTING);
    if (!text.empty())
    {
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        if (end != nullptr && *end == '\0' && seconds > 0.0 && seconds <= 600.0)
        {
            options.m_fTimeoutSeconds = seconds;
            options.m_fConnectTimeoutSeconds = std::min(options.m_fConnectTimeoutSeconds, seconds);
        }
        else
        {
            Log::Warning("Setting {}={} is not a time in seconds (0 to 600); using {}", TIMEOUT_SETTING, text,
                         defaultTimeoutSeconds);
        }
    }
    return options;
}

// Makes the address differ from one request to the next, so that a cache between server and game
// doesn't answer with an old manifest.
std::string cRemoteDataManager::CacheBustingSuffix() const
{
    if (!m_AddRandomSeedToAvoidCache)
    {
        return std::string();
    }
    return "?rnd=" + std::to_string(Random::Shared().Range(10000000, 999999999));
}

bool cRemoteDataManager::IsWellFormedRoot(std::string_view root)
{
    if (root.empty() || root.size() > 253 || root.find("..") != std::string_view::npos)
    {
        return false;
    }
    const std::size_t slash = root.find('/');
    const std::string_view authority = root.substr(0, slash);
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-')
    {
        return false;
    }
    for (char c : host)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-';
        if (!ok)
        {
            return false; // "@" (a user part), "?", "#", blanks and the rest end here
        }
    }
    if (colon != std::string_view::npos)
    {
        const std::string_view port = authority.substr(colon + 1);
        // The limit of five digits also bounds the sum below: 99999 is the largest value it can
        // reach, so the int cannot overflow before the range test.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        {
            return false;
        }
        int number = 0;
        for (char c : port)
        {
            number = number * 10 + (c - '0');
        }
        if (number < 1 || number > 65535)
        {
            return false; // no such port
        }
    }
    if (slash != std::string_view::npos)
    {
        const std::string_view path = root.substr(slash + 1);
        // A trailing slash is refused because the path builders add their own, which would double
        // it.
        if (path.empty() || path.back() == '/')
        {
            return false;
        }
        for (char c : path)
        {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '.' || c == '-' || c == '_' || c == '/';
            if (!ok)
            {
                return false;
            }
        }
        if (path.find("//") != std::string_view::npos)
        {
            return false;
        }
    }
    return true;
}

// A root must be well formed and also equal a built-in root or an entry of the allowed-roots
// setting. The comparison is exact, so a different letter case or an added port makes it another
// root. The setting is read on each call.
bool cRemoteDataManager::IsAllowedRoot(const std::string& root) const
{
    if (!IsWellFormedRoot(root))
    {
        return false;
    }
    if (std::find(m_InitialDownloadRoots.begin(), m_InitialDownloadRoots.end(), root) !=
        m_InitialDownloadRoots.end())
    {
        return true;
    }
    const std::vector<std::string> allowed = SplitList(Settings::Get(ALLOWED_ROOTS_SETTING));
    return std::find(allowed.begin(), allowed.end(), root) != allowed.end();
}

// Puts the roots into use and returns true only when the stored list changed. ProcessConfigJson
// restarts the run on true, so returning true for an unchanged list would restart it each time the
// configuration is processed. On a first start nothing is stored yet, so even the built-in roots
// count as a change once.
bool cRemoteDataManager::SetDownloadRoot(const std::vector<std::string>& roots)
{
    if (roots.empty())
    {
        return false;
    }
    m_DownloadRoots = roots;
    if (m_CurrentDownloadRoot >= static_cast<int>(m_DownloadRoots.size()))
    {
        m_CurrentDownloadRoot = 0;
    }
    const std::string text = nlohmann::ordered_json(roots).dump();
    if (Prefs::HasKey(m_PrefKey_CRC) && Prefs::GetString(m_PrefKey_CRC) == text)
    {
        return false;
    }
    Prefs::SetString(m_PrefKey_CRC, text);
    return true;
}

// Starts nothing itself: it makes the timer due, and Update begins the run when the state permits.
// With a minimum gap of 300 seconds, a request at 10 blocks further ones up to and including 310.
// The value -1 marks that none has been made yet.
void cRemoteDataManager::ForceDownload()
{
    if (m_LastForceTime != -1.0f && m_fEngineTime - m_LastForceTime <= m_MinTimeBetweenForceRequests)
    {
        return;
    }
    m_LastForceTime = m_fEngineTime;
    m_Timer = static_cast<float>(m_NextRunTimeInSeconds);
}

void cRemoteDataManager::StartCRCDownload()
{
    if (m_CRCAttempts > MAX_CRC_ATTEMPTS)
    {
        return;
    }
    // Ends the previous request and queue first, so that at most one manifest is in flight and no
    // leftover set continues the old run. m_State is set afterwards because StopCRCDownload leaves
    // it alone.
    StopCRCDownload();
    m_State = eState::STATE_DOWNLOAD_CRC_REQUESTED;
    CRCDownloadRequested.Raise();
    RunManifest();
}

// Clears the step, the awaited set and the queue, but neither m_State nor a transfer a set has
// begun. Callers choose the state that follows.
void cRemoteDataManager::StopCRCDownload()
{
    if (m_RequestId != 0)
    {
        Http::Cancel(m_RequestId);
        m_RequestId = 0;
    }
    m_Step = eStep::IDLE;
    m_pWaitingSet = nullptr;
    m_PendingSets.clear();
    m_NextPending = 0;
}

void cRemoteDataManager::RunManifest()
{
    if (m_CRCAttempts > MAX_CRC_ATTEMPTS)
    {
        m_State = eState::STATE_NONE;
        ProcessKMinVMin();
        return;
    }
    // Counted before the request, so failed tries use up the limit too. The tests compare with
    // ">", which allows MAX_CRC_ATTEMPTS + 1 requests after a reset to 0.
    ++m_CRCAttempts;
    if (m_DownloadRoots.empty())
    {
        Log::Warning("Remote data has no download roots");
        m_State = eState::STATE_NONE;
        ProcessKMinVMin();
        return;
    }
    m_Step = eStep::WAITING_MANIFEST;
    m_RequestId = Http::Get(GetCRCPath() + CacheBustingSuffix(), DownloadOptions(MAX_MANIFEST_BYTES, 20.0),
                            [this](Http::Result result)
                            {
                                // The finished request's id is forgotten first, so a stop
                                // triggered inside OnManifest does not try to cancel it.
                                m_RequestId = 0;
                                OnManifest(result);
                            });
}

// Moves on to the next root and decides whether to retry soon or wait for the timer. With two
// roots and no earlier failures, the first two failures both ask for a retry; the second also
// wraps the index to 0 and sets m_FailureCount to 1. The third failure then gives STATE_NONE,
// which waits for the timer. The count stays above 0 until a run finishes, so until then a timed
// run stops after one failed try. applyLimits is true for a failed transfer and false for an
// unreadable manifest.
void cRemoteDataManager::ManifestFailed(bool applyLimits)
{
    m_Step = eStep::IDLE;
    if (m_FailureCount > 0)
    {
        m_State = eState::STATE_NONE;
        if (applyLimits)
        {
            ProcessKMinVMin();
        }
    }
    else
    {
        m_State = eState::STATE_DOWNLOAD_CRC_REQUEST;
    }
    ++m_CurrentDownloadRoot;
    if (m_CurrentDownloadRoot >= static_cast<int>(m_DownloadRoots.size()))
    {
        m_CurrentDownloadRoot = 0;
        ++m_FailureCount;
        // Roots from downloaded data that failed a whole pass give way to the built-in ones.
        if (m_DownloadRoots != m_InitialDownloadRoots && !m_InitialDownloadRoots.empty())
        {
            Log::Warning("Downloaded roots failed; going back to the built-in roots");
            m_DownloadRoots = m_InitialDownloadRoots;
        }
    }
}

void cRemoteDataManager::OnManifest(const Http::Result& result)
{
    m_Timer = 0.0f;
    if (!result.m_bOk)
    {
        Log::Warning("Remote data manifest failed: {}", result.m_sError);
        ManifestFailed(true);
        return;
    }
    std::string error;
    std::optional<Manifest> manifest = ReadManifest(result.Text(), error);
    if (!manifest)
    {
        Log::Warning("Remote data manifest is not a JSON object{}{}", error.empty() ? "" : ": ", error);
        ManifestFailed(false);
        return;
    }
    m_State = eState::STATE_DOWNLOADED_CRC;
    m_PendingSets.clear();
    m_NextPending = 0;
    m_Misc = std::move(manifest->m_Misc);

    // The configuration set first: it may change the roots the others come from.
    if (GetRemoteDataSetWithName(m_ConfigCRCName) != nullptr)
    {
        for (const auto& entry : manifest->m_Crcs)
        {
            if (entry.first == m_ConfigCRCName)
            {
                m_PendingSets.push_back(entry);
                break;
            }
        }
    }
    // This pass adds the configuration set a second time at its manifest position; ContinueSets
    // skips that entry if the first request was started. Names without a registered set are
    // dropped.
    for (const auto& entry : manifest->m_Crcs)
    {
        if (GetRemoteDataSetWithName(entry.first) != nullptr)
        {
            m_PendingSets.push_back(entry);
        }
    }
    ContinueSets();
}

// Gives nullopt only when the text doesn't parse or isn't an object, which counts as a failed
// root. A missing or malformed "crcs" still yields a manifest, so the run finishes with no sets to
// ask for, and one bad checksum costs just its own entry.
std::optional<cRemoteDataManager::Manifest> cRemoteDataManager::ReadManifest(std::string_view text,
                                                                             std::string& error)
{
    nlohmann::ordered_json json;
    if (!Json::Parse(text, json, error, MAX_MANIFEST_BYTES) || !json.is_object())
    {
        return std::nullopt;
    }
    Manifest manifest;
    if (const auto misc = json.find("misc"); misc != json.end())
    {
        manifest.m_Misc = std::move(*misc);
    }
    const auto crcs = json.find("crcs");
    if (crcs == json.end())
    {
        return manifest;
    }
    if (!crcs->is_object())
    {
        Log::Warning("Remote data manifest \"crcs\" is not an object; nothing downloaded");
        return manifest;
    }
    for (auto it = crcs->begin(); it != crcs->end(); ++it)
    {
        std::string crc;
        if (ReadCrc(it.value(), it.key(), crc))
        {
            manifest.m_Crcs.emplace_back(it.key(), std::move(crc));
        }
    }
    return manifest;
}

// Returns the limits that are present and valid, in the order v, vmin, kmin. Anything but an
// object gives an empty list, which covers a manifest without "misc", where the value is null.
std::vector<std::pair<std::string, std::int32_t>>
cRemoteDataManager::ReadLimits(const nlohmann::ordered_json& misc)
{
    std::vector<std::pair<std::string, std::int32_t>> limits;
    if (!misc.is_object())
    {
        return limits;
    }
    for (const char* key : {"v", "vmin", "kmin"})
    {
        std::int32_t value = 0;
        const auto it = misc.find(key);
        if (it == misc.end())
        {
            continue;
        }
        if (ReadInt32(*it, value))
        {
            limits.emplace_back(key, value);
        }
        else
        {
            Log::Warning("Remote version limit \"{}\" is not a whole number: {}", key, it->dump());
        }
    }
    return limits;
}

// Turns the checksum into decimal text, the form RequestDownload takes. It has to be written as a
// signed number: -1 becomes "-1", while 4294967295, the same 32 bits unsigned, is refused.
bool cRemoteDataManager::ReadCrc(const nlohmann::ordered_json& value, const std::string& name,
                                 std::string& out)
{
    std::int32_t crc = 0;
    if (!ReadInt32(value, crc))
    {
        Log::Warning("Remote data manifest CRC of {} is not a signed 32-bit integer: {}", name, value.dump());
        return false;
    }
    out = std::to_string(crc);
    return true;
}

// Asks the queued sets in turn until one is still downloading, then returns; Update calls it again
// when that set is done. A set that has nothing to fetch, or has finished already, lets the loop
// go straight on.
void cRemoteDataManager::ContinueSets()
{
    m_Step = eStep::IDLE;
    while (m_NextPending < m_PendingSets.size())
    {
        // The entry is copied, not referenced, because RequestDownload can lead to a consumer
        // calling StopCRCDownload, which clears m_PendingSets while name is still needed below.
        const auto [name, crc] = m_PendingSets[m_NextPending];
        ++m_NextPending;
        // A configuration set downloaded first is not asked again in the same run.
        if (m_NextPending > 1 && name == m_ConfigCRCName && m_PendingSets.front().first == m_ConfigCRCName &&
            m_bConfigStarted)
        {
            continue;
        }
        cRemoteData* set = GetRemoteDataSetWithName(name);
        if (set == nullptr)
        {
            continue;
        }
        const bool started = set->RequestDownload(crc);
        if (m_NextPending == 1 && name == m_ConfigCRCName)
        {
            m_bConfigStarted = started;
        }
        if (m_Step != eStep::IDLE || m_State != eState::STATE_DOWNLOADED_CRC)
        {
            return; // a consumer restarted or stopped the run
        }
        if (started && set->IsDownloading())
        {
            m_pWaitingSet = set;
            m_Step = eStep::WAITING_SET;
            return;
        }
    }
    FinishRun();
}

void cRemoteDataManager::FinishRun()
{
    // The manifest's own limits apply only when no configuration set is added automatically;
    // otherwise they come from that set through ParseConfigJson. A limit missing from the manifest
    // keeps its stored value.
    if (!m_AutomaticallyAddConfigAtRunTime)
    {
        const auto limits = ReadLimits(m_Misc);
        for (const auto& [key, value] : limits)
        {
            Prefs::SetInt(key == "v"      ? m_config_v_key
                          : key == "vmin" ? m_config_vmin_key
                                          : m_config_kmin_key,
                          value);
        }
        if (!limits.empty())
        {
            ProcessKMinVMin();
        }
    }
    // Going back to root 0 with no failures gives the next run a full pass over the roots again.
    m_FailureCount = 0;
    m_CurrentDownloadRoot = 0;
    m_PendingSets.clear();
    m_NextPending = 0;
    m_Step = eStep::IDLE;
}

// Compares the build number with the stored limits and raises true below kmin, else false below v.
// Build 40 with kmin 50 raises true; with kmin 30 and v 45 it raises false, once per manager
// unless m_ShowVMinMessageWhenResuming is set. A build equal to a limit passes. Without a listener
// it returns early, so the one-time message is not used up unseen.
void cRemoteDataManager::ProcessKMinVMin()
{
    if (m_BuildNumber == 0 || VersionUpdateIndicated.Count() == 0)
    {
        return;
    }
    const std::int32_t v = Prefs::GetInt(m_config_v_key);
    const std::int32_t kmin = Prefs::GetInt(m_config_kmin_key);
    if (kmin != 0 && m_BuildNumber < kmin)
    {
        VersionUpdateIndicated.Raise(true);
        return;
    }
    if (v != 0 && m_BuildNumber < v && (m_ShowVMinMessageWhenResuming || !m_HasShownVMinMessage))
    {
        m_HasShownVMinMessage = true;
        VersionUpdateIndicated.Raise(false);
    }
}

void cRemoteDataManager::ParseConfigJson(const nlohmann::ordered_json& misc)
{
    for (const auto& [key, value] : ReadLimits(misc))
    {
        if (key == "v")
        {
            SetConfigParameter_V(value);
        }
        else if (key == "vmin")
        {
            SetConfigParameter_VMin(value);
        }
        else
        {
            SetConfigParameter_KMin(value);
        }
    }
    ProcessKMinVMin();
}

void cRemoteDataManager::SetConfigParameter_V(int value)
{
    Prefs::SetInt(m_config_v_key, value);
}

void cRemoteDataManager::SetConfigParameter_VMin(int value)
{
    Prefs::SetInt(m_config_vmin_key, value);
}

void cRemoteDataManager::SetConfigParameter_KMin(int value)
{
    Prefs::SetInt(m_config_kmin_key, value);
}

// Receives the notification for whichever set was processed, hence the name test. With a "config"
// object, both roots and "misc" are read from inside it; without one, the roots stay as they are
// and "misc" is read from the top level.
void cRemoteDataManager::ProcessConfigJson(cRemoteData* set, const std::string& name)
{
    if (name != m_ConfigCRCName || set == nullptr)
    {
        return;
    }
    const std::optional<nlohmann::ordered_json> json = set->ParseJsonString();
    if (!json)
    {
        return;
    }
    const nlohmann::ordered_json* looked = &*json;
    const auto config = json->find("config");
    if (config != json->end())
    {
        if (!config->is_object())
        {
            Log::Warning("Remote config \"config\" is not an object; ignored");
            return;
        }
        looked = &*config;
        // The built-in roots are the starting value, so a "config" that offers no roots takes the
        // game back to them.
        std::vector<std::string> roots = m_InitialDownloadRoots;
        const auto cdn = looked->find("cdn");
        const auto urls = looked->find("urls");
        std::vector<std::string> offered;
        // "cdn" takes precedence: if it is present but not an array, "urls" is not consulted.
        // Elements that are not strings enter the list as their JSON text, so they face the allow
        // check instead of silently dropping out.
        if (cdn != looked->end())
        {
            if (cdn->is_array())
            {
                for (const auto& element : *cdn)
                {
                    offered.push_back(element.is_string() ? element.get<std::string>() : element.dump());
                }
            }
            else
            {
                Log::Warning("Remote config \"cdn\" is not an array; ignored");
            }
        }
        else if (urls != looked->end() && urls->is_object() && urls->contains("root"))
        {
            const auto& root = (*urls)["root"];
            offered.push_back(root.is_string() ? root.get<std::string>() : root.dump());
        }
        if (!offered.empty())
        {
            // One root that is not allowed discards the whole list: a partial list is not what was meant.
            bool allAllowed = true;
            for (const std::string& root : offered)
            {
                if (!IsAllowedRoot(root))
                {
                    Log::Warning("Remote config root {} is not allowed; keeping the current roots", root);
                    allAllowed = false;
                }
            }
            if (allAllowed)
            {
                roots = offered;
            }
            else
            {
                roots = m_DownloadRoots;
            }
        }
        if (SetDownloadRoot(roots))
        {
            // The old run is dropped and the state asks for a new one, which the next Update
            // starts from the changed roots. If this happens inside RequestDownload, ContinueSets
            // sees the changed state and returns.
            StopCRCDownload();
            m_State = eState::STATE_DOWNLOAD_CRC_REQUEST;
        }
    }
    const auto misc = looked->find("misc");
    if (misc != looked->end() && misc->is_object())
    {
        ParseConfigJson(*misc);
    }
}
