#pragma once
// Start-up of the social network's SDK after consent. Added by the base manager on its child object
// "Facebook": in its first frame, when the build setting "fbinit.call" is "True", it registers one
// consent listener, then removes its own object. The listener starts the SDK on the first Given or
// Bypassed it hears, and is spent by the first Denied: the SDK starts at most once per run, and never
// in a run that began refused. Once started the app is activated and the launch app link is handed
// to the deep-link consumer (LaunchAppLink).
//
// Main thread only.

#include "engine/Component.h"
#include "platform/privacy/IPrivacyListener.h"

#include <functional>
#include <memory>
#include <vector>

class FBInit : public Component
{
public:
    static constexpr const char* CHILD_OBJECT_NAME = "Facebook";

    static void AddToPlintharManager();
    // Runs the handler at once when the SDK has started, else when it does.
    static void WhenInitialised(std::function<void()> handler);
    // Applies "fbinit.enablealae" before start-up.
    static void PreInit();
    static bool IsInitialised() { return _isInitialised; }
    // True while a listener may still start the SDK.
    static bool IsWaitingForConsent() { return _privacyListener != nullptr; }
    static void ResetForTests();

    void Start() override;

private:
    class PrivacyListener : public IPrivacyListener
    {
    public:
        void OnConsentWaiting() override {}
        void OnConsentGiven(bool bConsented) override;
        void OnConsentBypassed() override;
    };

    static void StartSdk();
    static void OnInitComplete();

    inline static bool _isInitialised = false;
    inline static PrivacyListener* _privacyListener = nullptr;
    // The listeners made this run: the gate holds them by address until the run ends.
    inline static std::vector<std::unique_ptr<PrivacyListener>> s_Listeners;
    inline static std::vector<std::function<void()>> InitComplete;
};
