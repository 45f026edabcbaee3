#pragma once
// Keeps the remotely tuned data sets up to date. On its first frame it loads every set's last good
// copy, then fetches a CRC manifest
//     "https://" + root + "/" + game name + "/" + platform + "/" + manifest file (+ "?rnd=N")
// that gives, per set name, the signed 32-bit CRC-32 of the set's current file:
//     { "crcs": { "tweakables": -12345, ... }, "misc": { "v": 0, "vmin": 0, "kmin": 0 } }
// Sets whose CRC changed download one at a time; every listed set then tells its consumers.
//
// Rules:
// - HTTPS only (engine/Http.h). A failed request moves to the next root and retries on the next
//   frame; after a full failed pass the next failure rests until the next timed or forced run.
//   At most 11 manifest requests run between resets (first frame, each timed run).
// - A manifest that is not a JSON object changes nothing; a "crcs" entry that is not a signed
//   32-bit JSON integer is skipped with a warning, so a text or an unsigned form never downloads.
// - Roots named by downloaded data ("cdn", "urls.root") or the stored "main_cdns" preference are
//   taken only when each is host[:port][/path] with no user part, query or fragment, and is one of
//   the built-in roots or listed in the setting "remote.allowed_roots" (comma-separated). After a
//   failed pass over such roots the built-in ones are used again.
// Main thread only; the World (or a test) calls Update every frame and Http::Poll.

#include "core/cEvent.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Http.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class cRemoteAssetData;

class cRemoteDataManager
{
public:
    enum class eState
    {
        STATE_NONE = 0,
        STATE_DOWNLOAD_CRC_REQUEST = 1,
        STATE_DOWNLOAD_CRC_REQUESTED = 2,
        STATE_DOWNLOADED_CRC = 3,
    };

    struct AdditionalSource
    {
        std::string CRCName;
        cRemoteData::eFileType FileType = cRemoteData::eFileType::JSON;
        std::string SaveAsFileName;
    };

    using RemoteDataProcessedHandler = std::function<void(cRemoteData*, const std::string&)>;

    static constexpr std::string_view ALLOWED_ROOTS_SETTING = "remote.allowed_roots";
    // Total time limit in seconds of every remote data request (manifest, sets, assets); the
    // callers' defaults when unset. Tests make it short.
    static constexpr std::string_view TIMEOUT_SETTING = "remote.timeout_seconds";
    static constexpr int MAX_CRC_ATTEMPTS = 10;
    static constexpr std::size_t MAX_MANIFEST_BYTES = 1u << 20;

    static inline cRemoteDataManager* Instance = nullptr;
    // The first registered asset data set, or none.
    static inline cRemoteAssetData* AssetData = nullptr;
    static inline cEvent<> CRCDownloadRequested;
    static inline cEvent<cRemoteData*, const std::string&> RemoteDataProcessed;
    static inline cEvent<bool> VersionUpdateIndicated;

    cRemoteDataManager();
    ~cRemoteDataManager();
    cRemoteDataManager(const cRemoteDataManager&) = delete;
    cRemoteDataManager& operator=(const cRemoteDataManager&) = delete;

    // Creation: false when remote data is off (empty game name; the owner then drops the manager).
    // Otherwise becomes Instance and loads the roots in use.
    bool Awake();
    // First frame: registers the sets, loads their copies and starts the manifest run.
    void Start();
    // Every frame, with the frame time in seconds.
    void Update(float deltaSeconds);
    // The application came back to the foreground.
    void OnApplicationResume();

    // Adds a set as a further component of the manager's object (registered on the first frame).
    cRemoteData* AddRemoteData(std::unique_ptr<cRemoteData> set);
    cRemoteData* AddRemoteDataComponent(const AdditionalSource& source);

    // Subscribes a consumer (owner and tag identify it); told at once when the named set has
    // processed its data already.
    static void RegisterComponent(const void* owner, int tag, RemoteDataProcessedHandler handler,
                                  const std::string& setName);
    static void UnregisterComponent(const void* owner, int tag);
    // Raises RemoteDataProcessed (called by the sets).
    static void NotifyRemoteDataProcessed(cRemoteData* set, const std::string& name);

    cRemoteData* GetRemoteDataSetWithName(const std::string& name) const;
    std::string GetComponentPath() const;
    std::string GetTopLevelPath() const;
    std::string GetDownloadRoot() const;
    std::string GetCRCPath() const;
    std::string GetExternalPath() const;
    // "?rnd=N" when cache busting is on, else empty text; N drawn afresh each call.
    std::string CacheBustingSuffix() const;
    // The request limits of remote data: the size cap, and the time limit of TIMEOUT_SETTING or
    // the default given.
    static Http::Options DownloadOptions(std::size_t maxBytes, double defaultTimeoutSeconds);

    // A manifest as read from its text: the "crcs" entries that are signed 32-bit integers (in the
    // text's order, as decimal texts) and the "misc" value. None when the text is not a JSON object.
    struct Manifest
    {
        std::vector<std::pair<std::string, std::string>> m_Crcs;
        nlohmann::ordered_json m_Misc;
    };
    static std::optional<Manifest> ReadManifest(std::string_view text, std::string& error);
    // The "misc" version limits that are present and signed 32-bit integers, as (key, value).
    static std::vector<std::pair<std::string, std::int32_t>> ReadLimits(const nlohmann::ordered_json& misc);

    bool SetDownloadRoot(const std::vector<std::string>& roots);
    void ForceDownload();
    void StartCRCDownload();
    void StopCRCDownload();
    void SetDownloadState(eState state) { m_State = state; }
    void ProcessKMinVMin();
    void ParseConfigJson(const nlohmann::ordered_json& misc);
    void SetConfigParameter_V(int value);
    void SetConfigParameter_VMin(int value);
    void SetConfigParameter_KMin(int value);

    // Whether a root from outside data may be used (form and allow-list, see above).
    bool IsAllowedRoot(const std::string& root) const;
    // The form check alone: host[:port][/path], no user part, query, fragment or "..".
    static bool IsWellFormedRoot(std::string_view root);

    std::map<std::string, cRemoteData*> m_RemoteDataSources;
    eState m_State = eState::STATE_NONE;
    const std::string m_PrefKey_CRC = "main_cdns";
    int m_FailureCount = 0;
    const int m_FailureMaxLimit = 1;
    std::string m_RemoteGameName;
    std::vector<std::string> m_InitialDownloadRoots;
    std::vector<std::string> m_DownloadRoots;
    int m_CurrentDownloadRoot = 0;
    std::string m_RemotePlatformName;
    std::string m_CrcFileName;
    int m_NextRunTimeInSeconds = 0;
    bool m_ReRunOnAppResume = false;
    float m_MinTimeBetweenForceRequests = 0.0f;
    bool m_ShowVMinMessageWhenResuming = false;
    bool m_AddRandomSeedToAvoidCache = false;
    bool m_AutomaticallyAddConfigAtRunTime = false;
    float m_Timer = 0.0f;
    bool m_HasShownVMinMessage = false;
    const std::string m_ConfigCRCName = "config";
    std::string m_config_v_key = "crc_config_v_key";
    std::string m_config_vmin_key = "crc_config_vmin_key";
    std::string m_config_kmin_key = "crc_config_kmin_key";
    int m_CRCAttempts = 0;
    float m_LastForceTime = -1.0f;
    // The build number the limits compare with (0: not set, no prompts).
    std::int32_t m_BuildNumber = 0;

private:
    enum class eStep
    {
        IDLE,
        WAITING_MANIFEST,
        WAITING_SET,
    };

    void RunManifest();
    void OnManifest(const Http::Result& result);
    void ManifestFailed(bool applyLimits);
    void ContinueSets();
    void FinishRun();
    void ProcessConfigJson(cRemoteData* set, const std::string& name);
    static bool ReadCrc(const nlohmann::ordered_json& value, const std::string& name, std::string& out);

    std::vector<std::unique_ptr<cRemoteData>> m_Components;
    // The sets of m_RemoteDataSources in its order, for the per-frame step.
    std::vector<cRemoteData*> m_SetsInNameOrder;
    eStep m_Step = eStep::IDLE;
    Http::RequestId m_RequestId = 0;
    // Sets still to ask in this run, in the manifest's order, with their CRC texts.
    std::vector<std::pair<std::string, std::string>> m_PendingSets;
    std::size_t m_NextPending = 0;
    cRemoteData* m_pWaitingSet = nullptr;
    bool m_bConfigStarted = false;
    nlohmann::ordered_json m_Misc;
    float m_fEngineTime = 0.0f;
};
