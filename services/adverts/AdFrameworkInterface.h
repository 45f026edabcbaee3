#pragma once
// The game's only door to the native advert library: a component on the advert manager's object plus
// static operations, each forwarding to one "_AdFramework_*" C function (native/AdFrameworkCalls.h)
// through the loaded library (NativeServices::Adverts()).
//
// Rules:
// - Attach binds the bridge to the advert manager once per run; the component is added to the
//   manager's object and its creation step tells the library that object's name (preInit).
// - The library is started once, after the player's consent answer is known (see
//   RegisterWithConsentGate): start-up JSON from the build setting "adframework.init" ("{}" without
//   it), the installation identifier, the seven callback names, then reachability on.
// - The library answers with messages to the callback object by name; "DrainMessageQueue" arms one
//   drain of its queue for the next frame step, at most one per frame.
// - The library is shut down (kill) when the app quits.
// - Texts go as null-terminated strings (null for none), booleans as 0 or 1; returned texts are
//   copied at once. Without a library every operation gives its neutral answer.

#include "engine/Component.h"
#include "platform/privacy/IPrivacyListener.h"

#include <optional>
#include <string>

class AdFrameworkInterface : public Component, public IPrivacyListener
{
public:
    // The advert manager's callback method names, in the order the library is given them.
    struct CallbackMethodNames
    {
        std::optional<std::string> RewardQueued;
        std::optional<std::string> RewardGiven;
        std::optional<std::string> RewardOfferWallGiven;
        std::optional<std::string> AdvertPurchase;
        std::optional<std::string> AdvertHasAudio;
        std::optional<std::string> BannerAdShowing;
        std::optional<std::string> BannerClickedFunction;

        // Every member that is none becomes the replacement text.
        void ReplaceNull(const std::string& replacement);
    };

    static constexpr const char* FRAMEWORK_DLL = "libadsim.so";
    static constexpr const char* InitialiserKey = "adframework.init";

    // Binds the bridge to the advert manager (its object receives the callbacks) and adds the bridge
    // component to that object. A second call is refused with "Already attached to a manager".
    static AdFrameworkInterface* Attach(Component& manager, const CallbackMethodNames& names);
    // The callback object's name, none before Attach.
    static const std::optional<std::string>& CallbackObjectName() { return _callbackObjectName; }
    static const CallbackMethodNames& CallbackNames() { return _callbackMethodNames; }

    // Consent notices (the consent gate's listener operations).
    void OnConsentWaiting() override;
    void OnConsentGiven(bool consented) override;
    void OnConsentBypassed() override;

    bool IsInitialised() const { return m_InitialiseCalled; }
    bool IsDrainArmed() const { return m_MessageQueueNeedsDraining; }

    // The "DrainMessageQueue" callback: drain at the next frame step.
    void DrainMessageQueue(const std::string& ignored);

    // ---- Forwarding operations ----
    static void SetNewData(const std::string& data);
    static void SetListenToReachability(bool listen);
    static void ShowNetworkStatus();
    static void EnableVideoLogMessages(bool enable);
    static void SetDeviceOrientation(bool portrait);
    // True while an advert covers the game.
    static bool IsActive();

    static bool CanShowInterstitial(const std::string& location);
    static bool ShowInterstitial(const std::string& location);
    static bool HasInterstitialCache();
    static int GetInterstitialAvailableTime(const std::string& location);
    static int GetInterstitialsRemaining(const std::string& location);
    static int GetInterstitialSkipCount(const std::string& location);
    static void ResetInterstitialShownCounter(const std::string& location, bool useRemoteOffset);
    static int GetTimeSinceInterstitial();

    static bool CanShowRewardedVideo(const std::string& location);
    static bool ShowRewardedVideo(const std::string& location, const std::string& currency);
    static bool HasRewardedVideoCache();
    static int GetRewardedVideoAvailableTime(const std::string& location);
    static int GetRewardedVideosRemaining(const std::string& location);
    static int GetTimeSinceRewardedVideo();
    static int GetRewardValueForLocation(const std::string& location);
    static std::string GetRewardFallbackForLocation(const std::string& location);
    static std::string GetRewardCurrencyForLocation(const std::string& location);
    static int GetRewardForNonPremiumCurrency(const std::string& currency);

    static bool ShowBanner(const std::string& location);
    static void HideBanner();
    static void CacheBanner();
    static bool ShowOfferWall(const std::string& location);
    static bool CanShowOfferWall(const std::string& location);
    static void EnableOfferWallVCSCheck(bool enable, float tickTimer);

    static void SetInterstitialBlockTime(int seconds);
    static int GetInterstitialBlockTime();
    static void SetBannerBlockTime(int seconds);
    static int GetBannerBlockTime();
    static int GetVideosWillBlockTime();
    static int GetInterstitialsWillBlockTime();
    static int GetInterstitialBlockedByInterstitialTime();
    static int GetInterstitialBlockedByRewardedVideoTime();

    static std::string GetInterstitialLocations();
    static std::string GetRewardedVideoLocations();
    static std::string GetBannerLocations();
    static std::string GetOfferWallLocations();
    static std::string TestCanShowInterstitial(const std::string& location);
    static std::string TestCanShowRewardedVideo(const std::string& location);
    static std::string TestCanShowBanner(const std::string& location);
    static std::string TestCanShowOfferWall(const std::string& location);
    static int GetTimerEvent(const std::string& name);
    static void SetTimerEvent(const std::string& name);

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // The one place the bridge meets the consent gate: it answers with one of the consent notices.
    void RegisterWithConsentGate();
    void Initialise();

    inline static std::optional<std::string> _callbackObjectName;
    inline static CallbackMethodNames _callbackMethodNames;

    bool m_InitialiseCalled = false;
    bool m_MessageQueueNeedsDraining = false;
    bool m_bKilled = false;
};
