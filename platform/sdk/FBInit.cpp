/*
 * Starts the social SDK once consent allows it and tells waiting code when it is ready. Start
 * leaves a listener at the consent gate, the listener's answer leads to StartSdk, and the SDK's
 * callback ends in OnInitComplete. The state is static, so it outlives the component that began
 * it.
 */
#include "platform/sdk/FBInit.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "native/NativeServices.h"
#include "platform/app/LaunchAppLink.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/runtime/PlintharManager.h"

using Plinthar::Base::Runtime::PlintharManager;

void FBInit::AddToPlintharManager()
{
    PlintharManager::AddComponentOnStart<FBInit>(std::string(CHILD_OBJECT_NAME));
}

void FBInit::ResetForTests()
{
    _isInitialised = false;
    _privacyListener = nullptr;
    s_Listeners.clear();
    InitComplete.clear();
}

void FBInit::WhenInitialised(std::function<void()> handler)
{
    if (!handler)
    {
        return;
    }
    if (_isInitialised)
    {
        handler();
    }
    else
    {
        InitComplete.push_back(std::move(handler));
    }
}

void FBInit::Start()
{
    if (PlintharManager::IsSettingOn(PlintharManager::FBINIT_CALL))
    {
        s_Listeners.push_back(std::make_unique<PrivacyListener>());
        _privacyListener = s_Listeners.back().get();
        PrivacyHelper::RegisterListener(_privacyListener);
    }
    // The listener is a separate object owned by s_Listeners, so it goes on hearing consent after
    // this object is gone.
    GameObject::Destroy(GetGameObject());
}

void FBInit::PrivacyListener::OnConsentGiven(bool bConsented)
{
    // A spent listener stays registered and can be called again; only the current one may act,
    // which keeps a second consent from starting the SDK twice.
    if (this != _privacyListener)
    {
        return;
    }
    _privacyListener = nullptr;
    if (bConsented)
    {
        StartSdk();
    }
    else
    {
        Log::Info("Social SDK: consent refused; it does not start in this run");
    }
}

void FBInit::PrivacyListener::OnConsentBypassed()
{
    if (this != _privacyListener)
    {
        return;
    }
    _privacyListener = nullptr;
    StartSdk();
}

void FBInit::PreInit()
{
    if (PlintharManager::IsSettingOn(PlintharManager::FBINIT_ENABLE_ALAE))
    {
        NativeServices::Social().SetAutoLogAppEventsEnabled(true);
    }
}

void FBInit::StartSdk()
{
    PreInit();
    NativeServices::Social().Init([] { OnInitComplete(); });
}

void FBInit::OnInitComplete()
{
    // Set before the handlers run, so one that calls WhenInitialised is served at once. The swap
    // empties the list first, so each handler runs once.
    _isInitialised = true;
    NativeServices::Social().ActivateApp();
    LaunchAppLink::Connect();
    std::vector<std::function<void()>> handlers;
    handlers.swap(InitComplete);
    for (const std::function<void()>& handler : handlers)
    {
        handler();
    }
}
