#pragma once
// Start-up of the mobile app platform's SDK (crash reporting and its analytics service) after
// consent. Added by the base manager on its child object "FirebaseInit": in its first frame it runs
// the SDK's dependency check; when the SDK is available it becomes a consent listener. Given or
// Bypassed starts crash reporting (its handlers, added once) and switches analytics collection on;
// Waiting and Denied switch collection off, and a later Given starts it.
//
// No consumer connects to the remote-configuration or app-instance outlets in this game, so no
// fetch or identifier request is ever made.
//
// Main thread only.

#include "engine/Component.h"
#include "platform/privacy/IPrivacyListener.h"

class FirebaseInit : public Component, public IPrivacyListener
{
public:
    static constexpr const char* CHILD_OBJECT_NAME = "FirebaseInit";
    // The dependency status before the check answers: unavailable for another reason.
    static constexpr int DEPENDENCY_UNAVAILABLE_OTHER = 7;

    static void AddToPlintharManager();

    int DependencyStatus = DEPENDENCY_UNAVAILABLE_OTHER;
    // Crash reporting and analytics were started in this run.
    static bool IsStarted() { return s_bStarted; }
    static void ResetForTests();

    void Start() override;
    void OnDestroy() override;

    void OnConsentWaiting() override;
    void OnConsentGiven(bool bConsented) override;
    void OnConsentBypassed() override;

private:
    void StartCrashReportingAndAnalytics();

    bool m_bRegistered = false;
    inline static bool s_bStarted = false;
};
