// The C functions of the simulated advert library: the "_AdFramework_*" entry points the game's
// advert bridge calls, each forwarding to the simulation, and the "_AdFramework_Sim*" entry points
// that only a host on a development machine or a test uses (message function, clock, configuration,
// journal). Texts are null-terminated UTF-8 (null allowed), booleans 32-bit integers (non-zero is
// true); returned texts belong to the library and stay valid until the same entry point is called again.
// Each definition matches its row in native/AdFrameworkCalls.h, whose declarations are the library's
// only exports.

#include "native/AdFrameworkCalls.h"
#include "native/adsim/AdSimulation.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Every entry point below reaches the simulation through here; the exports hold no state of their
// own beyond the two static texts of the journal and state calls.
AdSimulation& Sim()
{
    return AdSimulation::Get();
}

// Widens a bool to the full 32 bits the caller reads, as exactly 1 or 0. The other direction is
// the "!= 0" in the setters, where 2 or -1 also counts as true.
std::int32_t B(bool value)
{
    return value ? 1 : 0;
}
} // namespace

// C linkage keeps the names unmangled, so a host can look them up by their exact text. It also
// rules out overloads: each entry point needs its own name.
extern "C"
{
    // Host hooks (simulation only).

    void _AdFramework_SimSetMessageSender(void (*sender)(const char* object, const char* method,
                                                         const char* argument))
    {
        // The function type has no context argument, so the host's function has to find its own
        // object, for instance through a static.
        Sim().SetMessageSender(sender);
    }

    void _AdFramework_SimSetClock(double (*clock)())
    {
        Sim().SetClock(clock);
    }

    void _AdFramework_SimSetJournalFile(const char* path)
    {
        Sim().SetJournalFile(path);
    }

    std::int32_t _AdFramework_SimConfigure(const char* json)
    {
        // Passes back whether the text was accepted, so the host can report a bad configuration
        // instead of running on without notice.
        return B(Sim().Configure(json));
    }

    void _AdFramework_SimReset()
    {
        Sim().Reset();
    }

    const char* _AdFramework_SimJournal()
    {
        // Static, so the characters outlive this call. The next call assigns over them and may
        // move the buffer, so a caller that wants to keep the journal copies it first.
        static std::string text;
        text = Sim().JournalText();
        return text.c_str();
    }

    void _AdFramework_SimClearJournal()
    {
        Sim().ClearJournal();
    }

    void _AdFramework_SimCloseAdvert()
    {
        Sim().CloseAdvert();
    }

    const char* _AdFramework_SimState()
    {
        // A separate static from the journal's, so fetching the state leaves an earlier journal
        // pointer valid.
        static std::string text;
        text = Sim().StateText();
        return text.c_str();
    }

    // Answers in three places: the kind is returned, the location goes into the caller's buffer
    // and the remaining time into endsIn. Either pointer may be null when the caller does not want
    // that part.
    const char* _AdFramework_SimShowing(char* location, std::int32_t capacity, double* endsIn)
    {
        double seconds = 0.0;
        // The capacity is made non-negative before the cast: -1 becomes 0, where a direct cast to
        // size_t would give a huge size and allow writes past the buffer. A null location gives 0
        // too, whatever capacity says, so (null, 64) offers no room.
        const char* kind = Sim().ShowingAdvert(
            location, location != nullptr ? static_cast<std::size_t>(std::max(0, capacity)) : 0, seconds);
        if (endsIn != nullptr)
        {
            *endsIn = seconds;
        }
        return kind;
    }

    // Launch, data and shutdown.

    void _AdFramework_preInit(const char* gameObjectName)
    {
        Sim().PreInit(gameObjectName);
    }

    void _AdFramework_init(const char* gameObjectName, const char* json, const char* uuid)
    {
        Sim().Init(gameObjectName, json, uuid);
    }

    void _AdFramework_setRewardCallbacks(const char* callbackClass, const char* callbackRewardQueuedFunction,
                                         const char* callbackRewardFunction,
                                         const char* callbackRewardOfferWallFunction,
                                         const char* callbackPurchaseFunction,
                                         const char* callbackAdHasAudioFunction,
                                         const char* callbackBannerAdShowingFunction,
                                         const char* callbackBannerClickedFunction)
    {
        // The order is the contract: names[0] is the reward-queued function and names[6] the
        // banner-clicked one. All seven are plain text pointers, so the compiler cannot notice two
        // that are swapped. The array is local and ends with this call, so its address must not be
        // kept.
        const char* const names[7] = {callbackRewardQueuedFunction,    callbackRewardFunction,
                                      callbackRewardOfferWallFunction, callbackPurchaseFunction,
                                      callbackAdHasAudioFunction,      callbackBannerAdShowingFunction,
                                      callbackBannerClickedFunction};
        Sim().SetRewardCallbacks(callbackClass, names);
    }

    void _AdFramework_drainMessageQueue()
    {
        Sim().DrainMessageQueue();
    }

    void _AdFramework_kill()
    {
        Sim().Kill();
    }

    void _AdFramework_setNewData(const char* strData)
    {
        Sim().SetNewData(strData);
    }

    // Consent, network and diagnostics.

    void _AdFramework_setGDPRConsent(std::int32_t bConsented)
    {
        // One SetFlag serves five switches, and the two texts are all that tells it which is
        // meant. They repeat this entry point's name without the prefix and its parameter's name,
        // so a copied line needs both changed.
        Sim().SetFlag("setGDPRConsent", "bConsented", bConsented != 0);
    }

    void _AdFramework_setCCPAConsent(std::int32_t bSellData)
    {
        // The value is passed on with the sense of bSellData, not inverted: 1 arrives as true.
        Sim().SetFlag("setCCPAConsent", "bSellData", bSellData != 0);
    }

    void _AdFramework_setListenToReachability(std::int32_t bListen)
    {
        Sim().SetFlag("setListenToReachability", "bListen", bListen != 0);
    }

    void _AdFramework_showNetworkStatus()
    {
        Sim().ShowNetworkStatus();
    }

    void _AdFramework_enableVideoLogMessages(std::int32_t bEnable)
    {
        Sim().SetFlag("enableVideoLogMessages", "bEnable", bEnable != 0);
    }

    void _AdFramework_setDeviceOrientation(std::int32_t bPortrait)
    {
        Sim().SetFlag("setDeviceOrientation", "bPortrait", bPortrait != 0);
    }

    std::int32_t _AdFramework_isActive()
    {
        return B(Sim().IsActive());
    }

    // Interstitials.

    std::int32_t _AdFramework_canShowInterstitial(const char* pszLocation)
    {
        return B(Sim().CanShowInterstitial(pszLocation));
    }

    std::int32_t _AdFramework_showInterstitial(const char* pszLocation)
    {
        // No canShow check is made here; the decision is left to ShowInterstitial, and the caller
        // learns the outcome from the returned 1 or 0.
        return B(Sim().ShowInterstitial(pszLocation));
    }

    std::int32_t _AdFramework_hasInterstitialCache()
    {
        return B(Sim().HasInterstitialCache());
    }

    std::int32_t _AdFramework_getInterstitialAvailableTime(const char* pszLocation)
    {
        // A number, not a truth value, so it goes back unchanged; B() would turn 30 into 1.
        return Sim().GetInterstitialAvailableTime(pszLocation);
    }

    std::int32_t _AdFramework_getInterstitialsRemaining(const char* pszLocation)
    {
        return Sim().GetInterstitialsRemaining(pszLocation);
    }

    std::int32_t _AdFramework_getInterstitialSkipCount(const char* pszLocation)
    {
        return Sim().GetInterstitialSkipCount(pszLocation);
    }

    void _AdFramework_resetInterstitialShownCounter(const char* pszLocation, std::int32_t bUseRemoteOffset)
    {
        Sim().ResetInterstitialShownCounter(pszLocation, bUseRemoteOffset != 0);
    }

    std::int32_t _AdFramework_getTimeSinceInterstitial()
    {
        // Takes no location, unlike the calls above, so one answer serves all interstitial
        // locations.
        return Sim().GetTimeSinceInterstitial();
    }

    // Rewarded videos.

    std::int32_t _AdFramework_canShowRewardedVideo(const char* pszLocation)
    {
        return B(Sim().CanShowRewardedVideo(pszLocation));
    }

    std::int32_t _AdFramework_showRewardedVideo(const char* pszLocation, const char* pszCurrency)
    {
        return B(Sim().ShowRewardedVideo(pszLocation, pszCurrency));
    }

    std::int32_t _AdFramework_hasRewardedVideoCache()
    {
        return B(Sim().HasRewardedVideoCache());
    }

    std::int32_t _AdFramework_getRewardedVideoAvailableTime(const char* pszLocation)
    {
        return Sim().GetRewardedVideoAvailableTime(pszLocation);
    }

    std::int32_t _AdFramework_getRewardedVideosRemaining(const char* pszLocation)
    {
        return Sim().GetRewardedVideosRemaining(pszLocation);
    }

    std::int32_t _AdFramework_getTimeSinceRewardedVideo()
    {
        return Sim().GetTimeSinceRewardedVideo();
    }

    std::int32_t _AdFramework_getRewardValueForLocation(const char* pszLocation)
    {
        return Sim().GetRewardValueForLocation(pszLocation);
    }

    const char* _AdFramework_getRewardFallbackForLocation(const char* pszLocation)
    {
        // The simulation's pointer goes out without a copy, so the text must live in storage that
        // outlasts this call; a pointer into a temporary string there would dangle.
        return Sim().GetRewardFallbackForLocation(pszLocation);
    }

    const char* _AdFramework_getRewardCurrencyForLocation(const char* pszLocation)
    {
        // Must not share its buffer with the fallback text: a caller may hold both, and each is
        // promised to last until its own entry point is called again.
        return Sim().GetRewardCurrencyForLocation(pszLocation);
    }

    std::int32_t _AdFramework_getRewardForNonPremiumCurrency(const char* pszCurrency)
    {
        // Keyed by currency where its neighbours take a location. Both are plain text, so a mix-up
        // compiles.
        return Sim().GetRewardForNonPremiumCurrency(pszCurrency);
    }

    // Banners and offer wall.

    std::int32_t _AdFramework_showAdBanner(const char* pszLocation)
    {
        return B(Sim().ShowAdBanner(pszLocation));
    }

    void _AdFramework_hideAdBanner()
    {
        // No location is given, although showAdBanner takes one, so the simulation has to know by
        // itself which banner is up.
        Sim().HideAdBanner();
    }

    void _AdFramework_cacheAdBanner()
    {
        Sim().CacheAdBanner();
    }

    std::int32_t _AdFramework_showOfferWall(const char* pszLocation)
    {
        return B(Sim().ShowOfferWall(pszLocation));
    }

    std::int32_t _AdFramework_canShowOfferWall(const char* pszLocation)
    {
        return B(Sim().CanShowOfferWall(pszLocation));
    }

    void _AdFramework_enableOfferWallVCSCheck(std::int32_t bEnable, float fSetTickTimer)
    {
        // The timer value is handed on even when bEnable is 0; whether it then matters is up to
        // the simulation.
        Sim().EnableOfferWallVCSCheck(bEnable != 0, fSetTickTimer);
    }

    // Block times.

    void _AdFramework_setInterstitialBlockTime(std::int32_t nSeconds)
    {
        // Handed on without a range check, so zero and negative values reach the simulation as
        // given.
        Sim().SetInterstitialBlockTime(nSeconds);
    }

    std::int32_t _AdFramework_getInterstitialBlockTime()
    {
        return Sim().GetInterstitialBlockTime();
    }

    void _AdFramework_setBannerBlockTime(std::int32_t nSeconds)
    {
        Sim().SetBannerBlockTime(nSeconds);
    }

    std::int32_t _AdFramework_getBannerBlockTime()
    {
        return Sim().GetBannerBlockTime();
    }

    std::int32_t _AdFramework_getVideosWillBlockTime()
    {
        // This and the next three times have no setter among the entry points, unlike the two
        // block times above. They share one lookup, in which the second text selects the value.
        return Sim().GetConfiguredTime("getVideosWillBlockTime", "videos_will_block");
    }

    std::int32_t _AdFramework_getInterstitialsWillBlockTime()
    {
        return Sim().GetConfiguredTime("getInterstitialsWillBlockTime", "interstitials_will_block");
    }

    std::int32_t _AdFramework_getInterstitialBlockInterstitialsTime()
    {
        // The key cannot be derived from the entry point's name: this one says "blocks" where the
        // name says "Block", while the videos key below keeps "block". Copy keys exactly.
        return Sim().GetConfiguredTime("getInterstitialBlockInterstitialsTime",
                                       "interstitial_blocks_interstitials");
    }

    std::int32_t _AdFramework_getVideosBlockInterstitialsTime()
    {
        return Sim().GetConfiguredTime("getVideosBlockInterstitialsTime", "videos_block_interstitials");
    }

    // Location lists, test answers and timer events.

    const char* _AdFramework_getInterstitialLocations()
    {
        // The four lists share one method, yet a caller may hold this list while asking for the
        // banner list, so the method has to keep a separate text for each.
        return Sim().GetLocations("getInterstitialLocations", "interstitial");
    }

    const char* _AdFramework_getRewardedVideoLocations()
    {
        return Sim().GetLocations("getRewardedVideoLocations", "rewarded");
    }

    const char* _AdFramework_getBannerLocations()
    {
        return Sim().GetLocations("getBannerLocations", "banner");
    }

    const char* _AdFramework_getOfferWallLocations()
    {
        return Sim().GetLocations("getOfferWallLocations", "offerwall");
    }

    const char* _AdFramework_testCanShowInterstitial(const char* pszLocation)
    {
        // The answer is text, unlike the 1 or 0 of canShowInterstitial, so the caller has to read
        // it and not test the pointer as a boolean.
        return Sim().TestCanShow("testCanShowInterstitial", "interstitial", pszLocation);
    }

    const char* _AdFramework_testCanShowRewardedVideo(const char* pszLocation)
    {
        return Sim().TestCanShow("testCanShowRewardedVideo", "rewarded", pszLocation);
    }

    const char* _AdFramework_testCanShowBanner(const char* pszLocation)
    {
        // Banners have no canShow entry point returning 1 or 0, so this is the only call here that
        // asks whether one could be shown.
        return Sim().TestCanShow("testCanShowBanner", "banner", pszLocation);
    }

    const char* _AdFramework_testCanShowOfferWall(const char* pszLocation)
    {
        // The kind is spelled "offerwall", in one lower-case word, the same as in
        // getOfferWallLocations; the two must stay alike to mean the same adverts.
        return Sim().TestCanShow("testCanShowOfferWall", "offerwall", pszLocation);
    }

    std::int32_t _AdFramework_getTimerEvent(const char* name)
    {
        return Sim().GetTimerEvent(name);
    }

    void _AdFramework_setTimerEvent(const char* name)
    {
        // Only the name crosses the boundary, so the simulation supplies the moment itself.
        // getTimerEvent asks about the event by the same name.
        Sim().SetTimerEvent(name);
    }
}
