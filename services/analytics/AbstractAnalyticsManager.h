#pragma once
// The base library's analytics sender: one scene component per run (Instance) that
// - sends design, resource, business and progression events to the game-analytics SDK, and the
//   tracking-permission event to the second service, only while the consent gate allows it: before
//   the gate answers, and after a refusal, every event is dropped (nothing is queued except the
//   tracking-permission answer, which waits for its service);
// - initialises the SDK on the first consent, never before and never twice;
// - keeps the play-time sessions: each resume opens one, each pause closes one and adds its whole
//   seconds to the preference "PLAY_TIME" (a pause shorter than a minute counts as play);
// - names play times by bucket ("1-2 hours") and reachabilities by status ("Wifi").
//
// The consent gate is met in one place, ListenToConsentGate (its first frame); the gate then calls
// the three listener operations below.
//
// Main thread only.

#include "engine/Clock.h"
#include "engine/Component.h"
#include "native/AnalyticsSdk.h"
#include "platform/privacy/IPrivacyListener.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Plinthar::Analytics
{
class AbstractAnalyticsManager : public Component, public IPrivacyListener
{
public:
    using eFlowType = AnalyticsSdk::eFlowType;
    using eProgressionStatus = AnalyticsSdk::eProgressionStatus;

    enum class ATTrackingResolution : std::int32_t
    {
        Restricted = 0,
        Authorized = 1,
        Denied = 2,
    };

    // What the consent gate last said (for the dump; sending follows GameAnalyticsEnabled).
    enum class eConsent
    {
        UNDECIDED,
        WAITING,
        GIVEN,
        DENIED,
        BYPASSED,
    };

    static constexpr const char* ATTrackingGameAnalyticsEventOnceKey = "ATTRACKING_EVENT_ONCE";
    static constexpr const char* ATTrackingFirebaseEventOnceKey = "ATTRACKING_FIREBASE_EVENT_ONCE";
    static constexpr const char* PlayTimeBackupKey = "PLAY_TIME";
    static constexpr const char* ALREADY_INITIALISED = "AnalyticsManager already initialised";
    // A pause shorter than this counts as play.
    static constexpr double MINIMUM_STOP_INTERVAL_SECONDS = 60.0;

    // Bucket bounds in seconds; each bound belongs to the bucket that starts at it.
    static constexpr std::array<std::int64_t, 23> TIME_BOUNDARIES = {
        15,   30,   60,    120,   180,   240,   300,   600,   900,   1200,   1800,  2700,
        3600, 7200, 14400, 21600, 28800, 36000, 54000, 72000, 86400, 172800, 259200};
    static constexpr std::array<const char*, 24> TIME_RANGE_NAMES = {
        "< 15 seconds", "15-30 seconds", "30-60 seconds", "1-2 mins",   "2-3 mins",   "3-4 mins",
        "4-5 mins",     "5-10 mins",     "10-15 mins",    "15-20 mins", "20-30 mins", "30-45 mins",
        "45-60 mins",   "1-2 hours",     "2-4 hours",     "4-6 hours",  "6-8 hours",  "8-10 hours",
        "10-15 hours",  "15-20 hours",   "20-24 hours",   "1-2 days",   "2-3 days",   "3+ days"};

    // The live manager: set on creation, cleared when that manager is destroyed.
    static inline AbstractAnalyticsManager* Instance = nullptr;

    ~AbstractAnalyticsManager() override;

    // ---- The consent gate's listener ----

    void OnConsentWaiting() override;
    void OnConsentGiven(bool bConsented) override;
    void OnConsentBypassed() override;
    // Switches sending on or off; the first switch on initialises the SDK.
    void SetConsented(bool bConsented);
    // The second service's collection was switched on: it may hear its events for the rest of the run.
    void OnFirebaseAnalyticsCollectionEnabled();

    bool GameAnalyticsEnabled() const { return m_bGameAnalyticsEnabled; }
    bool FirebaseAnalyticsEnabled() const { return m_bFirebaseAnalyticsEnabled; }
    eConsent Consent() const { return m_Consent; }
    static const char* ConsentName(eConsent consent);

    // ---- Sending (each does nothing while GameAnalyticsEnabled is false) ----

    void NewDesignEvent(const std::string& eventName, const AnalyticsFields& fields = {});
    void NewDesignEvent(const std::string& eventName, float eventValue, const AnalyticsFields& fields = {});
    void NewResourceEvent(eFlowType flowType, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId,
                          const AnalyticsFields& fields = {});
    void NewBusinessEvent(const std::string& currency, std::int32_t amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType,
                          const AnalyticsFields& fields = {});
    // progression02 and progression03 may be empty (not given); the score is optional.
    void NewProgressionEvent(eProgressionStatus progressionStatus, const std::string& progression01,
                             const std::string& progression02 = {}, const std::string& progression03 = {},
                             std::optional<std::int32_t> score = std::nullopt,
                             const AnalyticsFields& fields = {});

    // ---- Remote configuration ----

    // The SDK's remote configuration can be read once it is started and sending is on.
    bool RemoteConfigsReady() const { return m_bGameAnalyticsEnabled; }
    // A remote-configuration value; the default while it cannot be read.
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);

    // ---- Ready-made events ----

    // "Notification:Choice:Ignored" when not enabled, else "Enabled" or "Disabled" by the outcome.
    void LogNotificationsAllowed(bool bEnabled, bool bFollowedThrough);
    // The tracking-permission answer, once per install in each service (held until it may be sent).
    void LogATTrackingResolutionOnce(ATTrackingResolution resolution);
    // "SelectLanguage:" + the device language + ":" + the game language.
    void LogSetLanguageChange();

    // ---- Play time ----

    // Opens a session (nothing when one is open); a pause under a minute joins the last one.
    void StartSession();
    // Closes the open session and adds its whole seconds to "PLAY_TIME".
    void EndSession();
    // Whole seconds of the open session; 0 when none is open.
    std::int64_t SessionPlayTime() const;
    // "PLAY_TIME" + SessionPlayTime.
    std::int64_t TotalPlayTime() const;
    std::string TimePlayedCategory() const;
    // The stored "PLAY_TIME": plain decimal digits only, else 0.
    static std::int64_t StoredPlayTime();
    // The bucket name of a number of seconds (the first bucket whose bound is above it).
    static const char* GetTimeRangeName(std::int64_t time);
    // 1 "3G", 2 "Wifi", anything else "Offline".
    static const char* GetOnlineStatusString(int onlineStatus);
    // Every character outside a-z, A-Z and 0-9 replaced, then lower case.
    static std::string SanitiseName(std::string_view strName, std::string_view strReplacement);

    // ---- What was sent (the dump) ----

    // Events handed to the SDKs this run, and those dropped because sending was off.
    int EventsSent() const { return m_iEventsSent; }
    int EventsDropped() const { return m_iEventsDropped; }
    // The name of the last event sent ("LevelUp:3", "Resource:Source:Coins:Reward:LevelUp"); empty
    // before the first.
    const std::string& LastEvent() const { return m_sLastEvent; }
    // Events sent by kind: the part of the name before its first ':' ("LevelUp", "Video", "Resource").
    const std::map<std::string, int>& SentByKind() const { return m_SentByKind; }

    // The SDK the events go to: the native stand-in unless a test hands its own.
    void SetSdk(AnalyticsSdk* sdk) { m_Sdk = sdk; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

protected:
    // Sending turned on: the held tracking answer goes to the game-analytics service.
    virtual void OnGameAnalyticsEnabled();
    // The second service turned on: the held tracking answer goes to it.
    virtual void OnFirebaseAnalyticsEnabled();

    AnalyticsSdk& Sdk();

private:
    // The one place the manager meets the consent gate (see the header comment).
    void ListenToConsentGate();
    void StopListeningToConsentGate();
    // False (and counted as dropped) while sending is off.
    bool MaySend();
    void Sent(std::string name);
    void SendGameAnalyticsTracking(ATTrackingResolution resolution);
    void SendFirebaseTracking(ATTrackingResolution resolution);

    AnalyticsSdk* m_Sdk = nullptr;
    bool m_bGameAnalyticsInitialised = false;
    bool m_bGameAnalyticsEnabled = false;
    bool m_bFirebaseAnalyticsEnabled = false;
    eConsent m_Consent = eConsent::UNDECIDED;
    std::optional<ATTrackingResolution> m_GameAnalyticsWaitingATTrackingResolution;
    std::optional<ATTrackingResolution> m_FirebaseWaitingATTrackingResolution;
    bool m_bSessionInProgress = false;
    DateTime m_StartSessionTime;
    DateTime m_StopSessionTime;
    int m_iEventsSent = 0;
    int m_iEventsDropped = 0;
    std::string m_sLastEvent;
    std::map<std::string, int> m_SentByKind;
};
} // namespace Plinthar::Analytics
