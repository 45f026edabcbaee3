/*
 * Decides whether data collection needs the player's consent and passes the result to the
 * registered listeners. Awake decides from the stored answer or the device time zone,
 * SetConsentGiven brings the player's answer, and both go through UpdateConsent, which sets the
 * state and tells the listeners. When a tracking request is due, UpdateConsent parks the state
 * instead, and a handler run later through the base manager calls it again. The state is static,
 * so it does not end with the component.
 */
#include "platform/privacy/PrivacyHelper.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlintharManager.h"
#include "services/analytics/AbstractAnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <optional>

using Plinthar::Base::Runtime::PlintharManager;

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 can be in a plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
} // namespace

const char* PrivacyHelper::StateName(ConsentState state)
{
    switch (state)
    {
    case ConsentState::Waiting:
        return "Waiting";
    case ConsentState::Given:
        return "Given";
    case ConsentState::Denied:
        return "Denied";
    case ConsentState::Bypassed:
        return "Bypassed";
    }
    return "Waiting";
}

bool PrivacyHelper::IsListedZone(std::string_view timeZone)
{
    // Both sides are lowered and the listed name may stand anywhere in the zone, so "europe/paris"
    // matches. An empty zone contains no listed name and counts as not listed.
    const std::string zone = Lower(timeZone);
    return std::any_of(EUZoneStrings.begin(), EUZoneStrings.end(),
                       [&zone](std::string_view name)
                       { return zone.find(Lower(name)) != std::string::npos; });
}

PrivacyHelper::ConsentState PrivacyHelper::Decide(std::optional<int> stored, std::string_view timeZone)
{
    // A stored answer wins over the zone: 0 gives Denied and 5 gives Given wherever the device is.
    // With nothing stored, "Europe/Berlin" gives Waiting and "Asia/Tokyo" gives Bypassed.
    if (stored)
    {
        return *stored == 0 ? ConsentState::Denied : ConsentState::Given;
    }
    return IsListedZone(timeZone) ? ConsentState::Waiting : ConsentState::Bypassed;
}

void PrivacyHelper::AddToPlintharManager()
{
    PlintharManager::AddComponentOnStart<PrivacyHelper>(std::string(CHILD_OBJECT_NAME));
}

void PrivacyHelper::ResetForTests()
{
    _consentState = ConsentState::Waiting;
    _deferredConsentState = ConsentState::Waiting;
    _trackingRequestState = TrackingRequestState::Idle;
    _awake = false;
    _timeZone.clear();
    Listeners.clear();
    TrackingAuthorizationRequestCompletionHandlers.clear();
}

std::string PrivacyHelper::NativeTimeZone()
{
    return NativeServices::Bridge().DefaultTimeZoneId();
}

void PrivacyHelper::Awake()
{
    // Registered before the early return below, so the message is handled even when the time zone
    // cannot be read.
    RegisterMessage("OnTrackingAuthorizationPollEnded",
                    [this](const std::string& data) { OnTrackingAuthorizationPollEnded(data); });
    if (PlintharManager::IsSettingOn(RequestAuthorizationKey))
    {
        // Set before the UpdateConsent calls below, which look at it to choose between telling the
        // listeners and holding the state back.
        _trackingRequestState = TrackingRequestState::RequestAtEndOfConsent;
    }
    // An answer already announced before this step has left Waiting and is not decided over again.
    if (ConsentRequired())
    {
        if (Prefs::HasKey(PrefsConsentKey))
        {
            // A value of another kind (a damaged store) reads as 0: a refusal, never an agreement.
            const int stored = Prefs::GetInt(PrefsConsentKey, 0);
            Log::Info("Privacy consent stored as {}", stored);
            // The zone is left empty because Decide does not look at it when an answer is stored.
            UpdateConsent(Decide(stored, {}));
        }
        else
        {
            try
            {
                _timeZone = NativeTimeZone();
            }
            catch (const JavaException& e)
            {
                // The page is shown and the answer announced as usual; listeners registering before
                // it wait for that answer.
                Log::Error("The device time zone cannot be read ({}); consent waits for the player",
                           e.what());
                return;
            }
            const ConsentState state = Decide(std::nullopt, _timeZone);
            Log::Info("Privacy consent for time zone \"{}\": {}", _timeZone, StateName(state));
            UpdateConsent(state);
        }
    }
    _awake = true;
}

void PrivacyHelper::SetConsentGiven(bool bConsented)
{
    // Stored at once, even when UpdateConsent holds the announcement back for the tracking
    // request.
    Prefs::SetInt(PrefsConsentKey, bConsented ? 1 : 0);
    Log::Info("PrivacyHelper.SetConsentGiven {}", bConsented);
    UpdateConsent(bConsented ? ConsentState::Given : ConsentState::Denied);
}

void PrivacyHelper::UpdateConsent(ConsentState state)
{
    // With the request due, Given starts it and is parked. If Denied arrives before the handler
    // runs, it replaces Given, and the listeners hear only Denied.
    if (_trackingRequestState != TrackingRequestState::Idle)
    {
        if (state != ConsentState::Waiting &&
            _trackingRequestState == TrackingRequestState::RequestAtEndOfConsent)
        {
            _trackingRequestState = TrackingRequestState::Requesting;
            RequestTrackingAuthorizationIfNotDetermined(
                []
                {
                    // Back to Idle before the call below, which would otherwise park the state
                    // again instead of telling the listeners.
                    _trackingRequestState = TrackingRequestState::Idle;
                    const ConsentState deferred = _deferredConsentState;
                    _deferredConsentState = ConsentState::Waiting;
                    UpdateConsent(deferred);
                });
        }
        // Relies on the handler running after this call has returned: the handler reads the parked
        // state, which is written only here.
        _deferredConsentState = state;
        return;
    }
    // Counted first: a listener that registers from inside a call is told by its registration.
    const std::size_t count = Listeners.size();
    // Set before the calls, so a listener that asks for CurrentState gets the state it is being
    // told.
    _consentState = state;
    // Walks by index because a registration from inside a call may reallocate the vector; the
    // second bound stops the walk if the list has become shorter.
    for (std::size_t i = 0; i < count && i < Listeners.size(); ++i)
    {
        Tell(*Listeners[i], state);
    }
}

void PrivacyHelper::Tell(IPrivacyListener& listener, ConsentState state)
{
    switch (state)
    {
    case ConsentState::Waiting:
        listener.OnConsentWaiting();
        break;
    case ConsentState::Given:
        listener.OnConsentGiven(true);
        break;
    case ConsentState::Denied:
        listener.OnConsentGiven(false);
        break;
    case ConsentState::Bypassed:
        listener.OnConsentBypassed();
        break;
    }
}

void PrivacyHelper::RegisterListener(IPrivacyListener* listener)
{
    // Keeps each listener in the list at most once, so a change reaches it once and
    // UnregisterListener needs to erase only one entry.
    if (listener == nullptr || std::find(Listeners.begin(), Listeners.end(), listener) != Listeners.end())
    {
        return;
    }
    Listeners.push_back(listener);
    // Before the decision the state is only the initial Waiting, so the listener is kept without
    // being told.
    if (!_awake)
    {
        return;
    }
    Tell(*listener, _consentState);
}

void PrivacyHelper::UnregisterListener(IPrivacyListener* listener)
{
    const auto it = std::find(Listeners.begin(), Listeners.end(), listener);
    if (it != Listeners.end())
    {
        Listeners.erase(it);
    }
}

void PrivacyHelper::RequestTrackingAuthorizationIfNotDetermined(std::function<void()> completionHandler)
{
    TrackingAuthorizationRequestCompletionHandlers.push_back(std::move(completionHandler));
    // Only the first handler of a batch queues a pass; later ones join the list that pass will
    // run.
    if (TrackingAuthorizationRequestCompletionHandlers.size() == 1)
    {
        PlintharManager::DoLater([] { RunTrackingHandlers(); });
    }
}

void PrivacyHelper::RunTrackingHandlers()
{
    // By index: a handler may add another, which runs in this pass too.
    for (std::size_t i = 0; i < TrackingAuthorizationRequestCompletionHandlers.size(); ++i)
    {
        // Copied because a handler that adds another may reallocate the vector, which would
        // destroy the function while it runs.
        const std::function<void()> handler = TrackingAuthorizationRequestCompletionHandlers[i];
        if (handler)
        {
            handler();
        }
    }
    // Emptied only after the loop: a handler added during the pass then finds the list non-empty
    // and queues no second pass.
    TrackingAuthorizationRequestCompletionHandlers.clear();
}

void PrivacyHelper::OnTrackingAuthorizationPollEnded(const std::string& data)
{
    // The other platform's native side reports the tracking answer here, one letter: "A" authorised,
    // "D" denied, "R" or "r" restricted. The analytics manager records it once per install; any other
    // text reports nothing. The waiting handlers run in every case.
    using Plinthar::Analytics::AbstractAnalyticsManager;
    using eResolution = AbstractAnalyticsManager::ATTrackingResolution;
    if (data.size() == 1 && AbstractAnalyticsManager::Instance != nullptr)
    {
        // Stays empty for an unknown letter, so nothing is logged for it.
        std::optional<eResolution> resolution;
        switch (data[0])
        {
        case 'A':
            resolution = eResolution::Authorized;
            break;
        case 'D':
            resolution = eResolution::Denied;
            break;
        case 'R':
        case 'r':
            resolution = eResolution::Restricted;
            break;
        default:
            break;
        }
        if (resolution)
        {
            Log::Info("Tracking authorization poll ended: {}", data);
            AbstractAnalyticsManager::Instance->LogATTrackingResolutionOnce(*resolution);
        }
    }
    // This empties the list, so a pass queued earlier does not run the same handlers again.
    RunTrackingHandlers();
}
