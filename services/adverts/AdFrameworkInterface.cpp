/*
 * Carries the game's advert calls to the native advert library and starts that library once the
 * consent gate has answered. Attach stores the object and callback names and adds the component;
 * Awake pre-initialises the library and registers with the gate, whose notice leads to Initialise.
 * From then on drain requests only set a flag, and Update does the draining. The binding names are
 * shared by the whole class, while the started, drain and killed flags guard the single steps. The
 * forwarding operations keep no state and pass the library's answers on.
 */
#include "services/adverts/AdFrameworkInterface.h"

#include "core/remotedata/PlintharMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "native/NativeServices.h"
#include "platform/privacy/PrivacyHelper.h"
#include "platform/runtime/PlintharManager.h"

namespace
{
// The running stand-ins' library; before they start (or after they stop) one that is not loaded,
// which answers every call neutrally.
AdLibrary& Library()
{
    // Asked on every call, so the switch is noticed as soon as the services start or stop. A call
    // made before that goes to the placeholder and is not repeated to the real library later.
    if (NativeServices::IsRunning())
    {
        return NativeServices::Adverts();
    }
    static AdLibrary none;
    return none;
}

// The pointer is good only while the string lives unchanged, so it must come from a string that
// outlasts the library call.
const char* C(const std::string& text)
{
    return text.c_str();
}

// Keeps "no text" apart from "empty text": an unset optional becomes a null pointer, an optional
// holding "" becomes a pointer to an empty string.
const char* C(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}
} // namespace

void AdFrameworkInterface::CallbackMethodNames::ReplaceNull(const std::string& replacement)
{
    // The list holds pointers to the members, so the loop changes the names themselves and not
    // copies. A name that is already set stays, even when it is empty. A new callback name must be
    // added here too, or it can reach the library as null.
    for (std::optional<std::string>* name :
         {&RewardQueued, &RewardGiven, &RewardOfferWallGiven, &AdvertPurchase, &AdvertHasAudio,
          &BannerAdShowing, &BannerClickedFunction})
    {
        if (!name->has_value())
        {
            *name = replacement;
        }
    }
}

AdFrameworkInterface* AdFrameworkInterface::Attach(Component& manager, const CallbackMethodNames& names)
{
    // A stored object name doubles as the sign that a manager is attached. A second Attach changes
    // nothing and returns null; only OnDestroy on the bound object frees the place.
    if (_callbackObjectName)
    {
        Log::Error("AdFrameworkInterface.Attach: Already attached to a manager");
        return nullptr;
    }
    _callbackObjectName = manager.GetGameObject()->Name();
    _callbackMethodNames = names;
    // Unset names become empty texts, so Initialise passes no null pointers for the callbacks.
    _callbackMethodNames.ReplaceNull("");
    // Comes after the names are stored, because the new component's Awake already hands the object
    // name to the library.
    return manager.GetGameObject()->AddComponent<AdFrameworkInterface>();
}

void AdFrameworkInterface::Awake()
{
    Library().PreInit(C(_callbackObjectName));
    RegisterMessage("DrainMessageQueue", [this](const std::string& text) { DrainMessageQueue(text); });
    // Must stay last: the gate may answer during the registration, and that answer runs
    // Initialise, which needs PreInit to be done.
    RegisterWithConsentGate();
}

void AdFrameworkInterface::RegisterWithConsentGate()
{
    // The consent gate answers at once when it knows the player's answer; the player who still has to
    // answer is waited for, and the gate's later notice starts the library.
    PrivacyHelper::RegisterListener(this);
}

// Nothing to do while the answer is open; m_InitialiseCalled stays false, so the next notice that
// settles the matter starts the library.
void AdFrameworkInterface::OnConsentWaiting() {}

void AdFrameworkInterface::OnConsentGiven(bool consented)
{
    // A refusal starts the library all the same, told that consent was refused.
    Library().SetGDPRConsent(consented);
    // The consent is passed on before the start, so the library knows it when Init runs. If the
    // answer changes later, only the consent is updated and the library is not started twice.
    if (!m_InitialiseCalled)
    {
        Initialise();
    }
}

// Starts the library without a SetGDPRConsent call, as there is no answer to report.
void AdFrameworkInterface::OnConsentBypassed()
{
    if (!m_InitialiseCalled)
    {
        Initialise();
    }
}

void AdFrameworkInterface::Initialise()
{
    const std::string uuid = PlintharMain::GetUniqueIdentifier();
    // Without a stored setting the library gets "{}", an empty JSON object, rather than an empty
    // text.
    const std::string json =
        Plinthar::Base::Runtime::PlintharManager::GetSetting(InitialiserKey).value_or(std::string("{}"));
    // The json and uuid texts are locals, so their pointers are valid only until this method
    // returns.
    Library().Init(C(_callbackObjectName), json.c_str(), uuid.c_str());
    const CallbackMethodNames& n = _callbackMethodNames;
    // The seven names are all plain text pointers, so the compiler cannot notice two that are
    // swapped; the order must match the library's parameters.
    Library().SetRewardCallbacks(C(_callbackObjectName), C(n.RewardQueued), C(n.RewardGiven),
                                 C(n.RewardOfferWallGiven), C(n.AdvertPurchase), C(n.AdvertHasAudio),
                                 C(n.BannerAdShowing), C(n.BannerClickedFunction));
    Library().SetListenToReachability(true);
    // Both consent notices check this flag, which makes the start happen once for this component.
    m_InitialiseCalled = true;
    m_MessageQueueNeedsDraining = true; // one drain at the next frame step even without a request
    Log::Info("AdFrameworkInterface: advert library started for {}", _callbackObjectName.value_or(""));
}

void AdFrameworkInterface::DrainMessageQueue(const std::string& /*ignored*/)
{
    // Several requests before the next Update collapse into one drain, and the library is not
    // entered from inside the message handler.
    m_MessageQueueNeedsDraining = true;
}

void AdFrameworkInterface::Update()
{
    if (m_MessageQueueNeedsDraining)
    {
        // Cleared first: a request that comes during the drain arms the next frame's.
        m_MessageQueueNeedsDraining = false;
        Library().DrainMessageQueue();
    }
}

void AdFrameworkInterface::OnApplicationQuit()
{
    // Guards against a repeated quit notice, so this component calls Kill once at most. OnDestroy
    // does not call it, so removing the component alone leaves the library running.
    if (!m_bKilled)
    {
        m_bKilled = true;
        Library().Kill();
    }
}

void AdFrameworkInterface::OnDestroy()
{
    // Done whatever the binding says, so the gate does not keep a listener that is going away.
    PrivacyHelper::UnregisterListener(this);
    // The binding lasts as long as the manager's object: a new game scene binds its own manager.
    if (_callbackObjectName && GetGameObject() != nullptr && *_callbackObjectName == GetGameObject()->Name())
    {
        // Emptying the name is what lets the next Attach succeed; the callback names go with it so
        // that none of the old manager's remain.
        _callbackObjectName.reset();
        _callbackMethodNames = CallbackMethodNames{};
    }
}

// -------------------------------------------------------------------------------------------------
// Forwarding operations

void AdFrameworkInterface::SetNewData(const std::string& data)
{
    Library().SetNewData(C(data));
}

// Initialise passes true itself, so a false given before the start is replaced by it.
void AdFrameworkInterface::SetListenToReachability(bool listen)
{
    Library().SetListenToReachability(listen);
}

void AdFrameworkInterface::ShowNetworkStatus()
{
    Log::Info("AdFrameworkInterface.ShowNetworkStatus");
    Library().ShowNetworkStatus();
}

void AdFrameworkInterface::EnableVideoLogMessages(bool enable)
{
    Library().EnableVideoLogMessages(enable);
}

void AdFrameworkInterface::SetDeviceOrientation(bool portrait)
{
    Library().SetDeviceOrientation(portrait);
}

bool AdFrameworkInterface::IsActive()
{
    return Library().IsActive();
}

bool AdFrameworkInterface::CanShowInterstitial(const std::string& location)
{
    return Library().CanShowInterstitial(C(location));
}

bool AdFrameworkInterface::ShowInterstitial(const std::string& location)
{
    // Logged before the call, so the log shows the request even when the library answers false.
    Log::Info("AdFrameworkInterface.ShowInterstitial {}", location);
    return Library().ShowInterstitial(C(location));
}

bool AdFrameworkInterface::HasInterstitialCache()
{
    return Library().HasInterstitialCache();
}

// The number goes through unconverted, as with the other time and count queries here; its meaning
// is the library's.
int AdFrameworkInterface::GetInterstitialAvailableTime(const std::string& location)
{
    return Library().GetInterstitialAvailableTime(C(location));
}

int AdFrameworkInterface::GetInterstitialsRemaining(const std::string& location)
{
    return Library().GetInterstitialsRemaining(C(location));
}

int AdFrameworkInterface::GetInterstitialSkipCount(const std::string& location)
{
    return Library().GetInterstitialSkipCount(C(location));
}

void AdFrameworkInterface::ResetInterstitialShownCounter(const std::string& location, bool useRemoteOffset)
{
    Log::Info("AdFrameworkInterface.ResetInterstitialShownCounter {} {}", location, useRemoteOffset);
    Library().ResetInterstitialShownCounter(C(location), useRemoteOffset);
}

int AdFrameworkInterface::GetTimeSinceInterstitial()
{
    return Library().GetTimeSinceInterstitial();
}

bool AdFrameworkInterface::CanShowRewardedVideo(const std::string& location)
{
    return Library().CanShowRewardedVideo(C(location));
}

bool AdFrameworkInterface::ShowRewardedVideo(const std::string& location, const std::string& currency)
{
    Log::Info("AdFrameworkInterface.ShowRewardedVideo {} {}", location, currency);
    return Library().ShowRewardedVideo(C(location), C(currency));
}

bool AdFrameworkInterface::HasRewardedVideoCache()
{
    return Library().HasRewardedVideoCache();
}

int AdFrameworkInterface::GetRewardedVideoAvailableTime(const std::string& location)
{
    return Library().GetRewardedVideoAvailableTime(C(location));
}

int AdFrameworkInterface::GetRewardedVideosRemaining(const std::string& location)
{
    return Library().GetRewardedVideosRemaining(C(location));
}

int AdFrameworkInterface::GetTimeSinceRewardedVideo()
{
    return Library().GetTimeSinceRewardedVideo();
}

int AdFrameworkInterface::GetRewardValueForLocation(const std::string& location)
{
    return Library().GetRewardValueForLocation(C(location));
}

// Returned by value, so the caller may keep the text regardless of later library calls.
std::string AdFrameworkInterface::GetRewardFallbackForLocation(const std::string& location)
{
    return Library().GetRewardFallbackForLocation(C(location));
}

std::string AdFrameworkInterface::GetRewardCurrencyForLocation(const std::string& location)
{
    return Library().GetRewardCurrencyForLocation(C(location));
}

int AdFrameworkInterface::GetRewardForNonPremiumCurrency(const std::string& currency)
{
    return Library().GetRewardForNonPremiumCurrency(C(currency));
}

bool AdFrameworkInterface::ShowBanner(const std::string& location)
{
    Log::Info("AdFrameworkInterface.ShowBanner {}", location);
    // The library's banner calls carry "AdBanner" in their names where this class says "Banner".
    return Library().ShowAdBanner(C(location));
}

void AdFrameworkInterface::HideBanner()
{
    Log::Info("AdFrameworkInterface.HideBanner");
    Library().HideAdBanner();
}

void AdFrameworkInterface::CacheBanner()
{
    Library().CacheAdBanner();
}

bool AdFrameworkInterface::ShowOfferWall(const std::string& location)
{
    Log::Info("AdFrameworkInterface.ShowOfferWall {}", location);
    return Library().ShowOfferWall(C(location));
}

bool AdFrameworkInterface::CanShowOfferWall(const std::string& location)
{
    return Library().CanShowOfferWall(C(location));
}

void AdFrameworkInterface::EnableOfferWallVCSCheck(bool enable, float tickTimer)
{
    Library().EnableOfferWallVCSCheck(enable, tickTimer);
}

void AdFrameworkInterface::SetInterstitialBlockTime(int seconds)
{
    Log::Info("AdFrameworkInterface.SetInterstitialBlockTime {}", seconds);
    Library().SetInterstitialBlockTime(seconds);
}

int AdFrameworkInterface::GetInterstitialBlockTime()
{
    return Library().GetInterstitialBlockTime();
}

void AdFrameworkInterface::SetBannerBlockTime(int seconds)
{
    Log::Info("AdFrameworkInterface.SetBannerBlockTime {}", seconds);
    Library().SetBannerBlockTime(seconds);
}

int AdFrameworkInterface::GetBannerBlockTime()
{
    return Library().GetBannerBlockTime();
}

int AdFrameworkInterface::GetVideosWillBlockTime()
{
    return Library().GetVideosWillBlockTime();
}

int AdFrameworkInterface::GetInterstitialsWillBlockTime()
{
    return Library().GetInterstitialsWillBlockTime();
}

// The names look from opposite sides: this class names the advert that is blocked first, the
// library the one that blocks. Check the direction before changing this call or the next.
int AdFrameworkInterface::GetInterstitialBlockedByInterstitialTime()
{
    return Library().GetInterstitialBlockInterstitialsTime();
}

int AdFrameworkInterface::GetInterstitialBlockedByRewardedVideoTime()
{
    return Library().GetVideosBlockInterstitialsTime();
}

// The locations come as one text, exactly as the library gives it; splitting it is left to the
// caller.
std::string AdFrameworkInterface::GetInterstitialLocations()
{
    return Library().GetInterstitialLocations();
}

std::string AdFrameworkInterface::GetRewardedVideoLocations()
{
    return Library().GetRewardedVideoLocations();
}

std::string AdFrameworkInterface::GetBannerLocations()
{
    return Library().GetBannerLocations();
}

std::string AdFrameworkInterface::GetOfferWallLocations()
{
    return Library().GetOfferWallLocations();
}

// The Test variants answer with a text instead of the plain yes or no of their CanShow
// counterparts, and show nothing themselves.
std::string AdFrameworkInterface::TestCanShowInterstitial(const std::string& location)
{
    return Library().TestCanShowInterstitial(C(location));
}

std::string AdFrameworkInterface::TestCanShowRewardedVideo(const std::string& location)
{
    return Library().TestCanShowRewardedVideo(C(location));
}

std::string AdFrameworkInterface::TestCanShowBanner(const std::string& location)
{
    return Library().TestCanShowBanner(C(location));
}

std::string AdFrameworkInterface::TestCanShowOfferWall(const std::string& location)
{
    return Library().TestCanShowOfferWall(C(location));
}

// Timer events are known by name only and nothing is remembered on this side, so reading and
// setting one must use exactly the same text.
int AdFrameworkInterface::GetTimerEvent(const std::string& name)
{
    return Library().GetTimerEvent(C(name));
}

void AdFrameworkInterface::SetTimerEvent(const std::string& name)
{
    Library().SetTimerEvent(C(name));
}
