/*
 * Guards the way from game events to the analytics SDKs and keeps the play-time total. Start
 * registers with the consent gate and opens a session; the gate's answers reach SetConsented,
 * which sets the flag that MaySend checks. The New...Event methods share one path: MaySend, then
 * the SDK call, then Sent for the tallies. The tracking-permission answer is held per service
 * until that service is on. Pause and resume drive EndSession and StartSession, and the stored
 * total survives between runs in Prefs.
 */
#include "services/analytics/AbstractAnalyticsManager.h"

#include "core/utils/cLocalization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "native/NativeServices.h"
#include "platform/privacy/PrivacyHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Plinthar::Analytics
{
namespace
{
// The device's language as the engine names it; the desktop device reports its setting.
std::string DeviceLanguage()
{
    return Settings::Get("device.language", "English");
}

// Whole seconds of a span, cut toward zero and held into 64 bits.
std::int64_t WholeSeconds(double seconds)
{
    // NaN passes through clamp unchanged, and casting NaN or an infinity to an integer is
    // undefined, so both become 0 here.
    if (!std::isfinite(seconds))
    {
        return 0;
    }
    // Just under the 64-bit maximum of about 9.22e18, so the cast stays in range after clamping.
    constexpr double LIMIT = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(seconds), -LIMIT, LIMIT));
}
} // namespace

AbstractAnalyticsManager::~AbstractAnalyticsManager()
{
    // Only the manager that Instance points to clears it; one that has been replaced leaves its
    // successor in place.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

const char* AbstractAnalyticsManager::ConsentName(eConsent consent)
{
    switch (consent)
    {
    case eConsent::UNDECIDED:
        return "UNDECIDED";
    case eConsent::WAITING:
        return "WAITING";
    case eConsent::GIVEN:
        return "GIVEN";
    case eConsent::DENIED:
        return "DENIED";
    case eConsent::BYPASSED:
        return "BYPASSED";
    }
    return "UNDECIDED";
}

void AbstractAnalyticsManager::Awake()
{
    if (Instance != nullptr && Instance != this)
    {
        Log::Error(ALREADY_INITIALISED);
    }
    // A second manager is reported as an error but still takes over Instance, so the latest one
    // created is the one callers reach.
    Instance = this;
    m_StartSessionTime = Clock::UtcNow();
    // With both times equal, a first StartSession within a minute of Awake is treated as a short
    // pause and counts from this moment.
    m_StopSessionTime = m_StartSessionTime;
}

void AbstractAnalyticsManager::Start()
{
    ListenToConsentGate();
    // The desktop platform reports no resume when the app starts, so the first session opens here,
    // as that resume would open it.
    StartSession();
}

void AbstractAnalyticsManager::OnDestroy()
{
    // The gate was given a pointer to this object, so it has to be withdrawn before the object
    // goes.
    StopListeningToConsentGate();
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void AbstractAnalyticsManager::OnApplicationPause(bool paused)
{
    if (paused)
    {
        EndSession();
    }
    else
    {
        StartSession();
    }
}

// ---- Consent ----

void AbstractAnalyticsManager::ListenToConsentGate()
{
    // The gate says whether the player still has to be asked. When not, sending may start now;
    // while the question waits, nothing is sent until the gate reports the answer through
    // OnConsentGiven.
    PrivacyHelper::RegisterListener(this);
}

void AbstractAnalyticsManager::StopListeningToConsentGate()
{
    PrivacyHelper::UnregisterListener(this);
}

void AbstractAnalyticsManager::OnConsentWaiting()
{
    // Only the recorded state changes; the sending flag keeps its value until an answer arrives
    // through SetConsented.
    m_Consent = eConsent::WAITING;
}

void AbstractAnalyticsManager::OnConsentGiven(bool bConsented)
{
    m_Consent = bConsented ? eConsent::GIVEN : eConsent::DENIED;
    SetConsented(bConsented);
}

void AbstractAnalyticsManager::OnConsentBypassed()
{
    m_Consent = eConsent::BYPASSED;
    SetConsented(true);
}

void AbstractAnalyticsManager::SetConsented(bool bConsented)
{
    // A later refusal leaves the initialised flag set, so consent given again switches sending
    // back on without a second Initialize.
    if (bConsented && !m_bGameAnalyticsInitialised)
    {
        m_bGameAnalyticsInitialised = true;
        Sdk().Initialize();
    }
    // Worked out before the flag is overwritten, so a repeated consent does not count as turning
    // on again.
    const bool turnedOn = bConsented && !m_bGameAnalyticsEnabled;
    m_bGameAnalyticsEnabled = bConsented;
    if (m_bGameAnalyticsInitialised)
    {
        // Before the first consent the SDK has not been started, so nothing is told to it.
        Sdk().SetEnabledErrorReporting(bConsented);
        Sdk().SetEnabledFpsAverage(bConsented);
        Sdk().SetEnabledFpsCritical(bConsented);
    }
    if (turnedOn)
    {
        // Comes last because the hook may send the held tracking answer, which needs the SDK
        // started and the flag already on.
        OnGameAnalyticsEnabled();
    }
}

void AbstractAnalyticsManager::OnFirebaseAnalyticsCollectionEnabled()
{
    if (m_bFirebaseAnalyticsEnabled)
    {
        return;
    }
    // Set before the hook runs; otherwise SendFirebaseTracking would find the service off and hold
    // the answer again.
    m_bFirebaseAnalyticsEnabled = true;
    OnFirebaseAnalyticsEnabled();
}

void AbstractAnalyticsManager::OnGameAnalyticsEnabled()
{
    if (m_GameAnalyticsWaitingATTrackingResolution)
    {
        const ATTrackingResolution held = *m_GameAnalyticsWaitingATTrackingResolution;
        m_GameAnalyticsWaitingATTrackingResolution.reset();
        SendGameAnalyticsTracking(held);
    }
}

void AbstractAnalyticsManager::OnFirebaseAnalyticsEnabled()
{
    if (m_FirebaseWaitingATTrackingResolution)
    {
        const ATTrackingResolution held = *m_FirebaseWaitingATTrackingResolution;
        m_FirebaseWaitingATTrackingResolution.reset();
        SendFirebaseTracking(held);
    }
}

AnalyticsSdk& AbstractAnalyticsManager::Sdk()
{
    // Looked up on each call, so an SDK handed to SetSdk takes effect from the next event. The
    // pointer is borrowed: nothing here deletes it.
    return m_Sdk != nullptr ? *m_Sdk : NativeServices::Analytics();
}

// ---- Sending ----

bool AbstractAnalyticsManager::MaySend()
{
    // Asking has a side effect: a refusal counts as one dropped event, so call this once per
    // event.
    if (!m_bGameAnalyticsEnabled)
    {
        ++m_iEventsDropped;
        return false;
    }
    return true;
}

void AbstractAnalyticsManager::Sent(std::string name)
{
    ++m_iEventsSent;
    // Without a colon find returns npos and the whole name is the kind: "LevelUp:3" counts under
    // "LevelUp", "BalloonTapped" under itself. The name is moved away on the next line, so this
    // has to come first.
    ++m_SentByKind[name.substr(0, name.find(':'))];
    m_sLastEvent = std::move(name);
}

void AbstractAnalyticsManager::NewDesignEvent(const std::string& eventName, const AnalyticsFields& fields)
{
    if (MaySend())
    {
        Sdk().NewDesignEvent(eventName, std::nullopt, fields);
        Sent(eventName);
    }
}

void AbstractAnalyticsManager::NewDesignEvent(const std::string& eventName, float eventValue,
                                              const AnalyticsFields& fields)
{
    if (MaySend())
    {
        Sdk().NewDesignEvent(eventName, eventValue, fields);
        Sent(eventName);
    }
}

void AbstractAnalyticsManager::NewResourceEvent(eFlowType flowType, const std::string& currency, float amount,
                                                const std::string& itemType, const std::string& itemId,
                                                const AnalyticsFields& fields)
{
    if (MaySend())
    {
        Sdk().NewResourceEvent(flowType, currency, amount, itemType, itemId, fields);
        // The amount and the fields go to the SDK only; the name kept for the tallies holds the
        // direction, currency and item.
        Sent(std::string(flowType == eFlowType::SOURCE ? "Resource:Source:" : "Resource:Sink:") + currency +
             ":" + itemType + ":" + itemId);
    }
}

void AbstractAnalyticsManager::NewBusinessEvent(const std::string& currency, std::int32_t amount,
                                                const std::string& itemType, const std::string& itemId,
                                                const std::string& cartType, const AnalyticsFields& fields)
{
    if (MaySend())
    {
        Sdk().NewBusinessEvent(currency, amount, itemType, itemId, cartType, fields);
        Sent("Business:" + currency + ":" + itemType + ":" + itemId);
    }
}

void AbstractAnalyticsManager::NewProgressionEvent(
    eProgressionStatus progressionStatus, const std::string& progression01, const std::string& progression02,
    const std::string& progression03, std::optional<std::int32_t> score, const AnalyticsFields& fields)
{
    if (MaySend())
    {
        Sdk().NewProgressionEvent(progressionStatus, progression01, progression02, progression03, score,
                                  fields);
        // The tallied name carries just the first progression part; the status, the deeper parts
        // and the score are left out of it.
        Sent("Progression:" + progression01);
    }
}

// ---- Remote configuration ----

std::string AbstractAnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key,
                                                                    const std::string& defaultValue)
{
    return RemoteConfigsReady() ? Sdk().GetRemoteConfigsValueAsString(key, defaultValue) : defaultValue;
}

// ---- Ready-made events ----

void AbstractAnalyticsManager::LogNotificationsAllowed(bool bEnabled, bool bFollowedThrough)
{
    if (!bEnabled)
    {
        NewDesignEvent("Notification:Choice:Ignored");
    }
    else
    {
        NewDesignEvent(bFollowedThrough ? "Notification:Choice:Enabled" : "Notification:Choice:Disabled");
    }
}

void AbstractAnalyticsManager::LogATTrackingResolutionOnce(ATTrackingResolution resolution)
{
    SendGameAnalyticsTracking(resolution);
    SendFirebaseTracking(resolution);
}

void AbstractAnalyticsManager::SendGameAnalyticsTracking(ATTrackingResolution resolution)
{
    if (Prefs::HasKey(ATTrackingGameAnalyticsEventOnceKey))
    {
        return;
    }
    if (!m_bGameAnalyticsEnabled)
    {
        // Held in memory only, and a newer answer replaces an older one. The once-key is not
        // written yet, so if the run ends first, the answer has to be logged again in a later run.
        m_GameAnalyticsWaitingATTrackingResolution = resolution;
        return;
    }
    // Reached only with sending on, so MaySend lets the event below through and the key is not
    // spent on a dropped event.
    Prefs::SetInt(ATTrackingGameAnalyticsEventOnceKey, 1);
    switch (resolution)
    {
    case ATTrackingResolution::Denied:
        NewDesignEvent("ATTracking:Choice:Disabled");
        break;
    case ATTrackingResolution::Authorized:
        NewDesignEvent("ATTracking:Choice:Enabled");
        break;
    case ATTrackingResolution::Restricted:
        NewDesignEvent("ATTracking:Choice:Restricted");
        break;
    }
}

void AbstractAnalyticsManager::SendFirebaseTracking(ATTrackingResolution resolution)
{
    if (Prefs::HasKey(ATTrackingFirebaseEventOnceKey))
    {
        return;
    }
    if (!m_bFirebaseAnalyticsEnabled)
    {
        m_FirebaseWaitingATTrackingResolution = resolution;
        return;
    }
    Prefs::SetInt(ATTrackingFirebaseEventOnceKey, 1);
    // Stays null for a value outside the three listed, and then no event goes out.
    const char* choice = nullptr;
    switch (resolution)
    {
    case ATTrackingResolution::Restricted:
        choice = "restricted";
        break;
    case ATTrackingResolution::Authorized:
        choice = "enabled";
        break;
    case ATTrackingResolution::Denied:
        choice = "disabled";
        break;
    }
    if (choice != nullptr)
    {
        // Goes straight to the SDK without MaySend, because this service follows its own flag and
        // not the game-analytics consent. Sent still counts it with the others.
        Sdk().LogEvent("att_tracking", "s_choice", choice);
        Sent("att_tracking");
    }
}

void AbstractAnalyticsManager::LogSetLanguageChange()
{
    NewDesignEvent("SelectLanguage:" + DeviceLanguage() + ":" + cLocalization::CurrentLanguage());
}

// ---- Play time ----

void AbstractAnalyticsManager::StartSession()
{
    if (m_bSessionInProgress)
    {
        return;
    }
    const DateTime now = Clock::UtcNow();
    m_StartSessionTime = now;
    // Stopped at 12:00:00 and resumed at 12:00:40, the session starts from 12:00:00 and the 40
    // seconds count as play; after exactly 60 seconds it starts from now. The first test keeps a
    // clock set back from moving the start to a later time.
    if (now > m_StopSessionTime && now.SecondsSince(m_StopSessionTime) < MINIMUM_STOP_INTERVAL_SECONDS)
    {
        m_StartSessionTime = m_StopSessionTime;
    }
    m_bSessionInProgress = true;
}

void AbstractAnalyticsManager::EndSession()
{
    // A second pause without a resume between them would otherwise add the same session twice.
    if (!m_bSessionInProgress)
    {
        return;
    }
    m_StopSessionTime = Clock::UtcNow();
    // A clock set back during the session makes it negative: it adds nothing rather than taking
    // play time away.
    const std::int64_t session =
        std::max<std::int64_t>(WholeSeconds(m_StopSessionTime.SecondsSince(m_StartSessionTime)), 0);
    // The limit is tested by subtraction, since the sum itself could overflow. When the sum would
    // not fit, the stored total is kept as it is.
    const std::int64_t stored = StoredPlayTime();
    const std::int64_t total =
        stored > std::numeric_limits<std::int64_t>::max() - session ? stored : stored + session;
    Prefs::SetString(PlayTimeBackupKey, std::to_string(total));
    m_bSessionInProgress = false;
}

std::int64_t AbstractAnalyticsManager::SessionPlayTime() const
{
    if (!m_bSessionInProgress)
    {
        return 0;
    }
    return WholeSeconds(Clock::UtcNow().SecondsSince(m_StartSessionTime));
}

std::int64_t AbstractAnalyticsManager::TotalPlayTime() const
{
    return StoredPlayTime() + SessionPlayTime();
}

std::string AbstractAnalyticsManager::TimePlayedCategory() const
{
    return GetTimeRangeName(TotalPlayTime());
}

std::int64_t AbstractAnalyticsManager::StoredPlayTime()
{
    const std::string text = Prefs::GetString(PlayTimeBackupKey);
    // from_chars would accept a leading minus, so "-5" is turned away here, as is "12s".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return 0;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for 64 bits give an out-of-range error and read as 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

const char* AbstractAnalyticsManager::GetTimeRangeName(std::int64_t time)
{
    // For 3600 the first bound above it is 7200 at index 13, which names "1-2 hours". From 259200
    // up there is no such bound and index 23 gives "3+ days"; a negative time falls into the first
    // bucket. The names must therefore stay one longer than the bounds, in the same order.
    const auto bound = std::upper_bound(TIME_BOUNDARIES.begin(), TIME_BOUNDARIES.end(), time);
    return TIME_RANGE_NAMES[static_cast<std::size_t>(bound - TIME_BOUNDARIES.begin())];
}

const char* AbstractAnalyticsManager::GetOnlineStatusString(int onlineStatus)
{
    switch (onlineStatus)
    {
    case 1:
        return "3G";
    case 2:
        return "Wifi";
    default:
        return "Offline";
    }
}

std::string AbstractAnalyticsManager::SanitiseName(std::string_view strName, std::string_view strReplacement)
{
    std::string out;
    out.reserve(strName.size());
    for (const char c : strName)
    {
        // Works on bytes, so a UTF-8 letter of two bytes is replaced twice. "Big Cake!" with "_"
        // becomes "big_cake_".
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
        {
            out += c;
        }
        else
        {
            out += strReplacement;
        }
    }
    // Runs over the finished text, so capitals in the replacement are lowered too.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}
} // namespace Plinthar::Analytics
