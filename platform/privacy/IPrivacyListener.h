#pragma once
// A service that collects data and waits for the player's consent (PrivacyHelper::RegisterListener).
// Each call tells the listener the consent state as it is now or has just become; a listener hears
// every later change too, so it must cope with hearing the same state again.

class IPrivacyListener
{
public:
    virtual ~IPrivacyListener() = default;

    // The player has not answered and lives where the question must be asked.
    virtual void OnConsentWaiting() = 0;
    // The player agreed (true) or refused (false), in this run or an earlier one.
    virtual void OnConsentGiven(bool bConsented) = 0;
    // No question is needed here: the service may run.
    virtual void OnConsentBypassed() = 0;
};
