#pragma once
// The social network's SDK as the game calls it: the automatic app-event logging switch (through the
// app's Android plug-in), start-up with a completion callback, app activation and the app link the
// game was opened with. SocialRecorder stands in for it.
//
// Main thread only; the completion callback runs on the main thread.

#include <functional>
#include <string>

class SocialSdk
{
public:
    virtual ~SocialSdk() = default;

    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    // The address of the app link the game was opened with; empty when there is none.
    virtual std::string GetAppLinkUrl() = 0;
};
