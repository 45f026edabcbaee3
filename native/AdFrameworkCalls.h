#pragma once
// The advert library's C interface, written once: one row per "_AdFramework_*" entry point with its
// return kind and parameters. Both sides of the interface are expanded from these rows:
// - the C declarations, which the simulated library's definitions (native/adsim) must match and
//   which mark the only functions that library exports;
// - the loader's table of entry-point names (AdFramework::ENTRY_POINTS), which it resolves at load;
// - one typed call description per entry point (AdFramework::preInit ...), with which the loader
//   looks an entry point up by name and calls it with the declared types.
//
// The rows are an X-macro list: a row must become a declaration, a text and a typed constant at
// once, and only the preprocessor can paste a name into an identifier and a string literal.
// Kinds: texts are null-terminated UTF-8 (null allowed), booleans 32-bit integers (non-zero is
// true), returned texts belong to the library.

#include <cstdint>

// clang-format off

// The calls of the advert mediation library, as the game's advert bridge makes them.
#define AD_FRAMEWORK_CALLS(CALL)                                                                           \
    /* Launch, data and shutdown. */                                                                      \
    CALL(void, preInit, (const char* gameObjectName))                                                     \
    CALL(void, init, (const char* gameObjectName, const char* json, const char* uuid))                    \
    CALL(void, setRewardCallbacks, (const char* callbackClass, const char* callbackRewardQueuedFunction,  \
                                    const char* callbackRewardFunction,                                   \
                                    const char* callbackRewardOfferWallFunction,                          \
                                    const char* callbackPurchaseFunction,                                 \
                                    const char* callbackAdHasAudioFunction,                               \
                                    const char* callbackBannerAdShowingFunction,                          \
                                    const char* callbackBannerClickedFunction))                           \
    CALL(void, drainMessageQueue, ())                                                                     \
    CALL(void, kill, ())                                                                                  \
    CALL(void, setNewData, (const char* strData))                                                         \
    /* Consent, network and diagnostics. */                                                               \
    CALL(void, setGDPRConsent, (std::int32_t bConsented))                                                 \
    CALL(void, setCCPAConsent, (std::int32_t bSellData))                                                  \
    CALL(void, setListenToReachability, (std::int32_t bListen))                                           \
    CALL(void, showNetworkStatus, ())                                                                     \
    CALL(void, enableVideoLogMessages, (std::int32_t bEnable))                                            \
    CALL(void, setDeviceOrientation, (std::int32_t bPortrait))                                            \
    CALL(std::int32_t, isActive, ())                                                                      \
    /* Interstitials. */                                                                                  \
    CALL(std::int32_t, canShowInterstitial, (const char* pszLocation))                                    \
    CALL(std::int32_t, showInterstitial, (const char* pszLocation))                                       \
    CALL(std::int32_t, hasInterstitialCache, ())                                                          \
    CALL(std::int32_t, getInterstitialAvailableTime, (const char* pszLocation))                           \
    CALL(std::int32_t, getInterstitialsRemaining, (const char* pszLocation))                              \
    CALL(std::int32_t, getInterstitialSkipCount, (const char* pszLocation))                               \
    CALL(void, resetInterstitialShownCounter, (const char* pszLocation, std::int32_t bUseRemoteOffset))   \
    CALL(std::int32_t, getTimeSinceInterstitial, ())                                                      \
    /* Rewarded videos. */                                                                                \
    CALL(std::int32_t, canShowRewardedVideo, (const char* pszLocation))                                   \
    CALL(std::int32_t, showRewardedVideo, (const char* pszLocation, const char* pszCurrency))             \
    CALL(std::int32_t, hasRewardedVideoCache, ())                                                         \
    CALL(std::int32_t, getRewardedVideoAvailableTime, (const char* pszLocation))                          \
    CALL(std::int32_t, getRewardedVideosRemaining, (const char* pszLocation))                             \
    CALL(std::int32_t, getTimeSinceRewardedVideo, ())                                                     \
    CALL(std::int32_t, getRewardValueForLocation, (const char* pszLocation))                              \
    CALL(const char*, getRewardFallbackForLocation, (const char* pszLocation))                            \
    CALL(const char*, getRewardCurrencyForLocation, (const char* pszLocation))                            \
    CALL(std::int32_t, getRewardForNonPremiumCurrency, (const char* pszCurrency))                         \
    /* Banners and offer wall. */                                                                         \
    CALL(std::int32_t, showAdBanner, (const char* pszLocation))                                           \
    CALL(void, hideAdBanner, ())                                                                          \
    CALL(void, cacheAdBanner, ())                                                                         \
    CALL(std::int32_t, showOfferWall, (const char* pszLocation))                                          \
    CALL(std::int32_t, canShowOfferWall, (const char* pszLocation))                                       \
    CALL(void, enableOfferWallVCSCheck, (std::int32_t bEnable, float fSetTickTimer))                      \
    /* Block times. */                                                                                    \
    CALL(void, setInterstitialBlockTime, (std::int32_t nSeconds))                                         \
    CALL(std::int32_t, getInterstitialBlockTime, ())                                                      \
    CALL(void, setBannerBlockTime, (std::int32_t nSeconds))                                               \
    CALL(std::int32_t, getBannerBlockTime, ())                                                            \
    CALL(std::int32_t, getVideosWillBlockTime, ())                                                        \
    CALL(std::int32_t, getInterstitialsWillBlockTime, ())                                                 \
    CALL(std::int32_t, getInterstitialBlockInterstitialsTime, ())                                         \
    CALL(std::int32_t, getVideosBlockInterstitialsTime, ())                                               \
    /* Location lists, test answers and timer events (JSON texts). */                                     \
    CALL(const char*, getInterstitialLocations, ())                                                       \
    CALL(const char*, getRewardedVideoLocations, ())                                                      \
    CALL(const char*, getBannerLocations, ())                                                             \
    CALL(const char*, getOfferWallLocations, ())                                                          \
    CALL(const char*, testCanShowInterstitial, (const char* pszLocation))                                 \
    CALL(const char*, testCanShowRewardedVideo, (const char* pszLocation))                                \
    CALL(const char*, testCanShowBanner, (const char* pszLocation))                                       \
    CALL(const char*, testCanShowOfferWall, (const char* pszLocation))                                    \
    CALL(std::int32_t, getTimerEvent, (const char* name))                                                 \
    CALL(void, setTimerEvent, (const char* name))

// The simulated library's host hooks: a real library has none, so the loader looks them up quietly.
#define AD_FRAMEWORK_SIM_CALLS(CALL)                                                                       \
    CALL(void, SimSetMessageSender, (void (*sender)(const char* object, const char* method,               \
                                                    const char* argument)))                               \
    CALL(void, SimSetClock, (double (*clock)()))                                                          \
    CALL(void, SimSetJournalFile, (const char* path))                                                     \
    CALL(std::int32_t, SimConfigure, (const char* json))                                                  \
    CALL(void, SimReset, ())                                                                              \
    CALL(const char*, SimJournal, ())                                                                     \
    CALL(void, SimClearJournal, ())                                                                       \
    CALL(void, SimCloseAdvert, ())                                                                        \
    CALL(const char*, SimState, ())                                                                       \
    CALL(const char*, SimShowing, (char* location, std::int32_t capacity, double* endsIn))

#define AD_FRAMEWORK_DECLARE(RETURN, NAME, PARAMETERS)                                                     \
    __attribute__((visibility("default"))) RETURN _AdFramework_##NAME PARAMETERS;
extern "C"
{
    AD_FRAMEWORK_CALLS(AD_FRAMEWORK_DECLARE)
    AD_FRAMEWORK_SIM_CALLS(AD_FRAMEWORK_DECLARE)
}
#undef AD_FRAMEWORK_DECLARE

// One entry point's full name and C type, for a lookup that calls it with the declared types.
template <class F> struct AdFrameworkCall
{
    const char* m_sName;
};

namespace AdFramework
{
#define AD_FRAMEWORK_NAME(RETURN, NAME, PARAMETERS) "_AdFramework_" #NAME,
// Every entry point of the library's interface (the host hooks aside), in the order of the rows.
inline constexpr const char* ENTRY_POINTS[] = {AD_FRAMEWORK_CALLS(AD_FRAMEWORK_NAME)};
// The simulated library's host hooks.
inline constexpr const char* SIM_ENTRY_POINTS[] = {AD_FRAMEWORK_SIM_CALLS(AD_FRAMEWORK_NAME)};
#undef AD_FRAMEWORK_NAME

#define AD_FRAMEWORK_CALL(RETURN, NAME, PARAMETERS)                                                        \
    inline constexpr AdFrameworkCall<decltype(_AdFramework_##NAME)> NAME{"_AdFramework_" #NAME};
AD_FRAMEWORK_CALLS(AD_FRAMEWORK_CALL)
AD_FRAMEWORK_SIM_CALLS(AD_FRAMEWORK_CALL)
#undef AD_FRAMEWORK_CALL
} // namespace AdFramework

// clang-format on
