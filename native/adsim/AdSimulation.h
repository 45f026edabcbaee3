#pragma once
// The simulated advert mediation library behind the "_AdFramework_*" C functions (libadsim.so). It
// lives outside the program, as the real library does: it links nothing of the game or the engine,
// is loaded by name, and answers only through the message function the host hands it (on a phone the
// engine's send-message-to-object call).
//
// What it simulates, per advert kind (interstitial, rewarded video, banner, offer wall): fill or no
// fill, how long an advert covers the game, whether it has sound, the outcome of a rewarded video
// ("watched", "skipped" (closed early), "failed" during play, "fail_to_start", and the faults a game must
// survive: "malformed" reward JSON, "other_currency", "duplicate_keys", "audio_stuck" (no report that
// the sound stopped), "late" (the reward comes late_by seconds after the advert has gone) and "stale"
// (closed early, then a paying message late_by seconds later)), the amount it pays (any JSON number,
// negative and fractional ones included), per-location
// limits, interstitial skip counts and block times, location lists, fallback offers and test answers.
// Everything is set by a JSON configuration merged over the defaults (kDefaultConfig in the .cpp):
// from the environment variable ADSIM_CONFIG when the library is first used, and from
// _AdFramework_SimConfigure. Per-location overrides sit under "<kind>.by_location.<location>".
// The game's advert data (_AdFramework_setNewData, its remote data set "ads") brings settings under
// "adsim", merged value by value: a value of another kind than the setting it would replace (a text
// for a number, a number for a section) is refused and journalled, and the setting keeps its value.
//
// Callbacks: the library queues them, asks the host once for a drain ("DrainMessageQueue" to the
// callback object) and sends them, in order, when the host calls _AdFramework_drainMessageQueue. A
// rewarded video keeps the library "active" until the drain that carried its reward and one moment of
// the host's clock later, so the host reads the outcome in the first frame the advert is gone.
//
// Time is the host's: a clock function handed over with _AdFramework_SimSetClock (seconds; the loader
// passes the engine's unscaled game time), else the process's steady clock. The library is passive:
// adverts end when a call finds their time is up.
//
// Every call is journalled (in memory, and as JSON lines in a file the host names). The library is
// called on one thread; a lock guards it all the same, and callbacks are sent outside the lock.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AdSimulation
{
public:
    using MessageSender = void (*)(const char* object, const char* method, const char* argument);
    using ClockFunction = double (*)();

    // The one library instance of the process.
    static AdSimulation& Get();

    // Host hooks.
    void SetMessageSender(MessageSender sender);
    void SetClock(ClockFunction clock);
    void SetJournalFile(const char* path);
    // Merges a JSON object over the configuration; false (journalled) for text that is not one.
    bool Configure(const char* json);
    // Back to the defaults (and ADSIM_CONFIG): state, queue and journal cleared; hooks kept.
    void Reset();
    // The journal as a JSON array text / the state as a JSON object text.
    std::string JournalText();
    void ClearJournal();
    // The player closes the advert on screen now (a rewarded video then counts as closed early).
    void CloseAdvert();
    std::string StateText();
    // The advert on screen: its kind's name ("interstitial", "rewarded", "offerwall"), its location
    // copied into `location` (cut to fit, always ended) and its seconds left; null when none shows.
    // It writes only into the caller's buffers, so the window can ask every frame.
    const char* ShowingAdvert(char* location, std::size_t capacity, double& endsIn);

    // Launch, data and shutdown.
    void PreInit(const char* gameObjectName);
    void Init(const char* gameObjectName, const char* json, const char* uuid);
    void SetRewardCallbacks(const char* callbackClass, const char* const names[7]);
    void DrainMessageQueue();
    void Kill();
    void SetNewData(const char* data);

    // Consent, network and diagnostics.
    void SetFlag(const char* call, const char* flag, bool value);
    void ShowNetworkStatus();
    bool IsActive();

    // Interstitials.
    bool CanShowInterstitial(const char* location);
    bool ShowInterstitial(const char* location);
    bool HasInterstitialCache();
    int GetInterstitialAvailableTime(const char* location);
    int GetInterstitialsRemaining(const char* location);
    int GetInterstitialSkipCount(const char* location);
    void ResetInterstitialShownCounter(const char* location, bool useRemoteOffset);
    int GetTimeSinceInterstitial();

    // Rewarded videos.
    bool CanShowRewardedVideo(const char* location);
    bool ShowRewardedVideo(const char* location, const char* currency);
    bool HasRewardedVideoCache();
    int GetRewardedVideoAvailableTime(const char* location);
    int GetRewardedVideosRemaining(const char* location);
    int GetTimeSinceRewardedVideo();
    int GetRewardValueForLocation(const char* location);
    const char* GetRewardFallbackForLocation(const char* location);
    const char* GetRewardCurrencyForLocation(const char* location);
    int GetRewardForNonPremiumCurrency(const char* currency);

    // Banners and offer wall.
    bool ShowAdBanner(const char* location);
    void HideAdBanner();
    void CacheAdBanner();
    bool ShowOfferWall(const char* location);
    bool CanShowOfferWall(const char* location);
    void EnableOfferWallVCSCheck(bool enable, float tickTimer);

    // Block times.
    void SetInterstitialBlockTime(int seconds);
    int GetInterstitialBlockTime();
    void SetBannerBlockTime(int seconds);
    int GetBannerBlockTime();
    int GetConfiguredTime(const char* call, const char* key);

    // Location lists, test answers and timer events.
    const char* GetLocations(const char* call, const char* kind);
    const char* TestCanShow(const char* call, const char* kind, const char* location);
    int GetTimerEvent(const char* name);
    void SetTimerEvent(const char* name);

private:
    // One journalled call. Most calls keep their arguments and result as JSON; the calls made every
    // frame keep them as a key with a switch or a text, so that journalling them allocates nothing
    // once the ring has filled.
    struct JournalEntry
    {
        enum class eArgs
        {
            JSON,     // m_Args
            FLAG,     // {m_pszKey: m_bFlag}
            LOCATION, // {m_pszKey: m_sText} (null when m_bNullText), result m_sResult
        };
        std::int64_t m_iSequence = 0;
        double m_fTime = 0.0;
        // Call names are literals of this library (its entry points and its own notes), which lives
        // as long as its journal.
        const char* m_pszCall = "";
        eArgs m_Kind = eArgs::JSON;
        nlohmann::json m_Args;
        nlohmann::json m_Result; // none when null (JSON entries)
        const char* m_pszKey = "";
        bool m_bFlag = false;
        bool m_bNullText = false;
        std::string m_sText;
        std::string m_sResult;

        // The entry as the journal text shows it: {"args", "call", "result" (when there is one),
        // "seq", "time"}.
        nlohmann::json ToJson() const;
    };

    enum class eKind
    {
        INTERSTITIAL,
        REWARDED,
        OFFERWALL,
    };

    struct Showing
    {
        eKind m_Kind = eKind::INTERSTITIAL;
        std::string m_sLocation;
        std::string m_sCurrency;
        double m_fEndTime = 0.0;
        bool m_bAudio = false;
        bool m_bClosedEarly = false; // the player closed it before its end
    };

    // A callback sent later than its advert: queued once the host's clock reaches m_fDue.
    struct Delayed
    {
        double m_fDue = 0.0;
        std::string m_sMember;
        std::string m_sArgument;
    };

    struct Outgoing
    {
        std::string m_sObject;
        std::string m_sMethod;
        std::string m_sArgument;
    };

    AdSimulation();

    // Runs one entry point under the lock, then sends the callbacks it produced outside it.
    template <class F> auto Run(F&& body);

    // All below run with m_Mutex held.
    double Now() const;
    // Queues what has come due and ends the advert whose time is up. Asked on every call about
    // adverts; most find nothing waiting, and so skip the call.
    void Advance(double now)
    {
        if (!m_Delayed.empty() || m_Showing)
        {
            AdvanceWaiting(now);
        }
    }
    void AdvanceWaiting(double now);
    void Finish(const Showing& showing, double now);
    // The reward message a finished rewarded video sends for an outcome.
    std::string RewardText(const Showing& showing, const std::string& outcome) const;
    // Queues a callback by record member; false when it has no receiver or the library is not started.
    bool Queue(const char* member, const std::string& argument);
    void Journal(const char* call, nlohmann::json args, nlohmann::json result = nullptr);
    // The two calls a game makes every frame (a switch set, a question about a location), journalled
    // into a reused entry without building JSON: the journal text is made only when it is read.
    void JournalFlag(const char* call, const char* key, bool value);
    void JournalAtLocation(const char* call, const char* location, const std::string& answer);
    // The next entry of the journal (the oldest tenth is dropped once it is full), numbered and timed.
    JournalEntry& NextEntry(const char* call);
    void WriteToJournalFile(const JournalEntry& entry) const;
    const char* Keep(const char* call, std::string text);
    void LoadDefaults();
    // A setting of a kind, with the location's override when there is one (a member of m_Config, or
    // null: read it before m_Config changes). kind and key are texts that never change while the
    // simulation lives (literals): the settings found are known again by their pointers.
    const nlohmann::json& Setting(const char* kind, const std::string& location, const char* key) const;
    // Why an advert of a kind cannot show now at a location; empty when it can.
    std::string Refusal(const char* kind, const std::string& location, double now) const;
    int Remaining(const char* kind, const std::string& location) const;
    int Seconds(double until, double now) const;
    void Send(const std::vector<Outgoing>& messages);

    mutable std::mutex m_Mutex;
    MessageSender m_Sender = nullptr;
    ClockFunction m_Clock = nullptr;
    std::string m_sJournalFile;
    // Every change to m_Config goes through ChangedConfig, which forgets the settings found in it.
    nlohmann::json m_Config;
    void ChangedConfig()
    {
        m_FoundSettings.clear();
        m_LocationsStrict = nullptr;
    }
    // The "locations_strict" switch as found in m_Config since it last changed (or null until it is
    // read): every refusal reads it.
    mutable const nlohmann::json* m_LocationsStrict = nullptr;
    // The settings Setting has found since m_Config last changed: a game asks the same few every
    // frame (can a video show here), and each would otherwise take four lookups by name.
    struct FoundSetting
    {
        std::string m_sKind;
        std::string m_sLocation;
        std::string m_sKey;
        const char* m_pszKind = nullptr; // the pointers the setting was first asked with
        const char* m_pszKey = nullptr;
        const nlohmann::json* m_Value = nullptr;
    };
    mutable std::vector<FoundSetting> m_FoundSettings;
    // The journal's entries, oldest first, in a ring whose entries (and their texts' buffers) are
    // reused once it has filled: m_iJournalStart is the oldest, m_iJournalCount how many are kept.
    std::vector<JournalEntry> m_Journal;
    std::size_t m_iJournalStart = 0;
    std::size_t m_iJournalCount = 0;
    std::int64_t m_iSequence = 0;

    std::string m_sObject;
    std::map<std::string, std::string> m_Callbacks; // record member -> method name
    bool m_bInitialised = false;
    bool m_bKilled = false;
    std::optional<bool> m_bGdprConsent;
    std::map<std::string, bool, std::less<>> m_Flags;
    // The entry of m_Flags that SetFlag set last: a game sets the same flag every frame, and its
    // name is compared with the entry's own before the map is searched. Clearing m_Flags forgets it.
    std::pair<const std::string, bool>* m_LastFlag = nullptr;
    std::string m_sNewData;

    std::optional<Showing> m_Showing;
    bool m_bRewardAwaitingDrain = false;
    std::optional<double> m_fHoldActiveUntilAfter;
    std::vector<Outgoing> m_Queue;
    std::vector<Delayed> m_Delayed;
    std::vector<Outgoing> m_Outgoing; // sent when the current call ends
    bool m_bDrainRequested = false;

    bool m_bBannerShowing = false;
    std::string m_sBannerLocation;
    double m_fInterstitialBlockUntil = 0.0;
    double m_fBannerBlockUntil = 0.0;
    std::optional<double> m_fLastInterstitial;
    std::optional<double> m_fLastRewarded;
    std::map<std::string, int> m_Shown;             // kind ":" location -> count
    mutable std::string m_sShownKey;                // room for a key of m_Shown looked up
    std::map<std::string, int> m_InterstitialAsked; // location -> requests since the last shown
    std::map<std::string, double> m_TimerEvents;
    std::map<std::string, std::string> m_Returned; // texts handed out, kept until the next call
};
