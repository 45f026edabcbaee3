#pragma once
// The privacy-consent gate. Once per run, when the base manager adds it in its first frame, it decides
// whether the player must be asked for consent to data collection:
// - an answer stored by an earlier run ("PREFS_PRIVACY_CONSENT_GIVEN": 0 refused, anything else
//   agreed) gives Given or Denied;
// - else a device time zone that contains one of the listed zone names (lower case) gives Waiting:
//   the title screen shows the privacy page until the player answers;
// - else Bypassed: no question, the services run.
//
// How a service waits for consent: it implements IPrivacyListener and calls RegisterListener (once;
// a second registration of the same listener does nothing). Registered after the decision it is told
// the current state at once; registered before, it hears the decision when it is made. Every later
// change (the player's answer on the privacy page) reaches every listener once, in registration
// order. A service starts on OnConsentGiven(true) or OnConsentBypassed, holds back on
// OnConsentWaiting and switches collection off on OnConsentGiven(false). A listener that goes away
// calls UnregisterListener (never from inside a call of the gate).
//
// With the build setting "privacyhelper.att.requestauthorization" at "True" every decision other than
// Waiting is held back by one frame (the tracking request, which on this platform asks nothing) and
// ConsentRequired stays true meanwhile; the last answer given during that frame is the one told.
//
// All state is static and belongs to the main thread; the component only holds the creation step.

#include "engine/Component.h"
#include "platform/privacy/IPrivacyListener.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrivacyHelper : public Component
{
public:
    enum class ConsentState
    {
        Waiting = 0,
        Given = 1,
        Denied = 2,
        Bypassed = 3,
    };

    enum class TrackingRequestState
    {
        Idle = 0,
        Requesting = 1,
        RequestAtEndOfConsent = 2,
    };

    static constexpr const char* PrefsConsentKey = "PREFS_PRIVACY_CONSENT_GIVEN";
    static constexpr const char* RequestAuthorizationKey = "privacyhelper.att.requestauthorization";
    static constexpr const char* CHILD_OBJECT_NAME = "PrivacyHelper";

    // The time-zone names where the question must be asked, tested in this order.
    static constexpr std::array<std::string_view, 56> EUZoneStrings = {
        "Africa/Ceuta",
        "America/Guadeloupe",
        "America/Martinique",
        "Asia/Famagusta",
        "Asia/Nicosia",
        "Atlantic/Azores",
        "Atlantic/Canary",
        "Atlantic/Madeira",
        "Azores",
        "Busingen",
        "Campione d'Italia",
        "Canary Islands",
        "Ceuta",
        "Europe/Amsterdam",
        "Europe/Athens",
        "Europe/Berlin",
        "Europe/Bratislava",
        "Europe/Brussels",
        "Europe/Bucharest",
        "Europe/Budapest",
        "Europe/Busingen",
        "Europe/Copenhagen",
        "Europe/Dublin",
        "Europe/Helsinki",
        "Europe/Lisbon",
        "Europe/Ljubljana",
        "Europe/London",
        "Europe/Luxembourg",
        "Europe/Madrid",
        "Europe/Malta",
        "Europe/Paris",
        "Europe/Prague",
        "Europe/Riga",
        "Europe/Rome",
        "Europe/Sofia",
        "Europe/Stockholm",
        "Europe/Tallinn",
        "Europe/Vienna",
        "Europe/Vilnius",
        "Europe/Warsaw",
        "Europe/Zagreb",
        "French Guiana",
        "Guadeloupe",
        "Helgoland",
        "Hochrhein",
        "Indian/La Reunion",
        "Indian/Mayotte",
        "Indian/Reunion",
        "Livigno",
        "Madeira",
        "Martinique",
        "Mayotte",
        "Melilla",
        "Mount Athos",
        "Saint Martin",
        "UN Buffer Zone in Cyprus",
    };

    // True while the state is Waiting, including before the decision.
    static bool ConsentRequired() { return _consentState == ConsentState::Waiting; }
    // The state the listeners were last told.
    static ConsentState CurrentState() { return _consentState; }
    // True once the creation step has decided (a failed time-zone read leaves it false).
    static bool IsAwake() { return _awake; }
    // The device time zone the decision read; empty when a stored answer decided or it could not be read.
    static const std::string& DecisionTimeZone() { return _timeZone; }

    // The player's answer: stored (1 agreed, 0 refused) and announced as Given or Denied.
    static void SetConsentGiven(bool bConsented);

    static void RegisterListener(IPrivacyListener* listener);
    static void UnregisterListener(IPrivacyListener* listener);

    // Runs the handler when the tracking request ends (one frame later: this platform asks nothing).
    static void RequestTrackingAuthorizationIfNotDetermined(std::function<void()> completionHandler);

    // The decision from the stored answer (none when nothing is stored) and the device time zone,
    // as the creation step makes it.
    static ConsentState Decide(std::optional<int> stored, std::string_view timeZone);
    // True when the zone contains one of EUZoneStrings, case aside.
    static bool IsListedZone(std::string_view timeZone);

    static const char* StateName(ConsentState state);

    // Registers the gate with the base manager, on its own child object (once per run, at start-up).
    static void AddToPlintharManager();
    // Back to a new process's state.
    static void ResetForTests();

    void Awake() override;

private:
    static void UpdateConsent(ConsentState state);
    static void Tell(IPrivacyListener& listener, ConsentState state);
    static void RunTrackingHandlers();
    static std::string NativeTimeZone();
    void OnTrackingAuthorizationPollEnded(const std::string& data);

    inline static ConsentState _consentState = ConsentState::Waiting;
    inline static ConsentState _deferredConsentState = ConsentState::Waiting;
    inline static TrackingRequestState _trackingRequestState = TrackingRequestState::Idle;
    inline static bool _awake = false;
    inline static std::string _timeZone;
    inline static std::vector<IPrivacyListener*> Listeners;
    inline static std::vector<std::function<void()>> TrackingAuthorizationRequestCompletionHandlers;
};
