#pragma once
// The program's side of the native advert library: finds it by name, loads it with dlopen as the
// phone's loader would, resolves its "_AdFramework_*" entry points and calls them. The game's advert
// bridge goes through the typed wrappers below, one per entry point, named after the call. The entry
// points, their names and C types are listed once in native/AdFrameworkCalls.h.
//
// Rules:
// - The library is searched for in the executable's folder, then the build folder, then the normal
//   library path. When it is missing the game runs without adverts: one log line says what was tried
//   and why each failed (dlerror), and every wrapper gives its neutral answer (false, 0, empty text).
// - Entry points are resolved at load; one missing from the library is named in a log line at load
//   and answers neutrally. Has() tells a caller that must treat a missing entry point as an error.
// - Texts go as null-terminated strings (a null pointer for none); booleans as 32-bit integers, any
//   non-zero result is true. Returned texts are copied at once; the library keeps its pointers.
// - The library answers by name: at load it is given a message function that forwards to
//   World::SendMessage, and the engine's unscaled game time as its clock (the simulated library's
//   "_AdFramework_Sim*" hooks; a library without them is loaded all the same).
// - Unload forgets the library, but the system loader may keep it mapped (libadsim.so cannot be
//   unloaded), so its state can outlive an unload in the same process.
// - Main thread only, as on the device.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

template <class F> struct AdFrameworkCall;

class AdLibrary
{
public:
    static constexpr const char* DEFAULT_FILE_NAME = "libadsim.so";

    AdLibrary() = default;
    ~AdLibrary();
    AdLibrary(const AdLibrary&) = delete;
    AdLibrary& operator=(const AdLibrary&) = delete;

    // Loads the library by file name (searched as above); true when loaded (also when already loaded).
    bool Load(const std::string& fileName = DEFAULT_FILE_NAME);
    void Unload();
    bool IsLoaded() const { return m_Handle != nullptr; }
    // The path the library was loaded from (empty when not loaded).
    const std::string& LoadedPath() const { return m_sPath; }

    // Whether the loaded library exports this entry point (full name, "_AdFramework_init").
    bool Has(std::string_view entryPoint) const;
    // The address of an entry point, looked up on first use and kept when found; null when missing.
    void* Address(std::string_view entryPoint);

    // Launch, data and shutdown.
    void PreInit(const char* gameObjectName);
    void Init(const char* gameObjectName, const char* json, const char* uuid);
    void SetRewardCallbacks(const char* callbackClass, const char* rewardQueued, const char* reward,
                            const char* rewardOfferWall, const char* purchase, const char* adHasAudio,
                            const char* bannerAdShowing, const char* bannerClicked);
    void DrainMessageQueue();
    void Kill();
    void SetNewData(const char* data);

    // Consent, network and diagnostics.
    void SetGDPRConsent(bool consented);
    void SetCCPAConsent(bool sellData);
    void SetListenToReachability(bool listen);
    void ShowNetworkStatus();
    void EnableVideoLogMessages(bool enable);
    void SetDeviceOrientation(bool portrait);
    bool IsActive();

    // Interstitials.
    bool CanShowInterstitial(const char* location);
    bool ShowInterstitial(const char* location);
    bool HasInterstitialCache();
    int GetInterstitialAvailableTime(const char* location);
    int GetInterstitialsRemaining(const char* location);
    int GetInterstitialSkipCount(const char* location);
    void ResetInterstitialShownCounter(const char* location, bool useRemoteOffset);
    int GetTimeSinceInterstitial();

    // Rewarded videos.
    bool CanShowRewardedVideo(const char* location);
    bool ShowRewardedVideo(const char* location, const char* currency);
    bool HasRewardedVideoCache();
    int GetRewardedVideoAvailableTime(const char* location);
    int GetRewardedVideosRemaining(const char* location);
    int GetTimeSinceRewardedVideo();
    int GetRewardValueForLocation(const char* location);
    std::string GetRewardFallbackForLocation(const char* location);
    std::string GetRewardCurrencyForLocation(const char* location);
    int GetRewardForNonPremiumCurrency(const char* currency);

    // Banners and offer wall.
    bool ShowAdBanner(const char* location);
    void HideAdBanner();
    void CacheAdBanner();
    bool ShowOfferWall(const char* location);
    bool CanShowOfferWall(const char* location);
    void EnableOfferWallVCSCheck(bool enable, float tickTimer);

    // Block times.
    void SetInterstitialBlockTime(int seconds);
    int GetInterstitialBlockTime();
    void SetBannerBlockTime(int seconds);
    int GetBannerBlockTime();
    int GetVideosWillBlockTime();
    int GetInterstitialsWillBlockTime();
    int GetInterstitialBlockInterstitialsTime();
    int GetVideosBlockInterstitialsTime();

    // Location lists, test answers and timer events (JSON texts).
    std::string GetInterstitialLocations();
    std::string GetRewardedVideoLocations();
    std::string GetBannerLocations();
    std::string GetOfferWallLocations();
    std::string TestCanShowInterstitial(const char* location);
    std::string TestCanShowRewardedVideo(const char* location);
    std::string TestCanShowBanner(const char* location);
    std::string TestCanShowOfferWall(const char* location);
    int GetTimerEvent(const char* name);
    void SetTimerEvent(const char* name);

    // The simulated library's test hooks (no effect on a library without them).
    bool SimConfigure(const std::string& json);
    void SimReset();
    std::string SimJournal();
    void SimClearJournal();
    // The player closes the advert on screen (the window's close button).
    void SimCloseAdvert();
    std::string SimState();
    // The advert on screen: its kind's name with its location (into `location`, cut to fit) and seconds
    // left; null when none shows or the library has no such hook.
    const char* SimShowing(char* location, int capacity, double& endsIn);
    void SimSetJournalFile(const std::string& path);

private:
    // Typed lookups and calls through the list in native/AdFrameworkCalls.h; a missing entry point
    // gives the neutral answer of its return type (nothing, 0, null).
    template <class F> F* Find(AdFrameworkCall<F> call);
    template <class R, class... P> R Call(AdFrameworkCall<R(P...)> call, std::type_identity_t<P>... args);
    template <class F, class... A> std::string CallText(AdFrameworkCall<F> call, A... args);
    template <class F, class... A> bool CallBool(AdFrameworkCall<F> call, A... args);
    void ReportMissing(std::string_view entryPoint);

    void* m_Handle = nullptr;
    std::string m_sPath;
    std::map<std::string, void*, std::less<>> m_Entries;
    std::unordered_map<const char*, void*> m_ByCall; // see Find
    std::set<std::string, std::less<>> m_Reported;
};
