#include "native/AdLibrary.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace
{
// Every entry point of the library's interface, resolved at load.
constexpr const char* kEntryPoints[] = {
    "_AdFramework_preInit",
    "_AdFramework_init",
    "_AdFramework_setRewardCallbacks",
    "_AdFramework_drainMessageQueue",
    "_AdFramework_kill",
    "_AdFramework_setNewData",
    "_AdFramework_setGDPRConsent",
    "_AdFramework_setCCPAConsent",
    "_AdFramework_setListenToReachability",
    "_AdFramework_showNetworkStatus",
    "_AdFramework_enableVideoLogMessages",
    "_AdFramework_setDeviceOrientation",
    "_AdFramework_isActive",
    "_AdFramework_canShowInterstitial",
    "_AdFramework_showInterstitial",
    "_AdFramework_hasInterstitialCache",
    "_AdFramework_getInterstitialAvailableTime",
    "_AdFramework_getInterstitialsRemaining",
    "_AdFramework_getInterstitialSkipCount",
    "_AdFramework_resetInterstitialShownCounter",
    "_AdFramework_getTimeSinceInterstitial",
    "_AdFramework_canShowRewardedVideo",
    "_AdFramework_showRewardedVideo",
    "_AdFramework_hasRewardedVideoCache",
    "_AdFramework_getRewardedVideoAvailableTime",
    "_AdFramework_getRewardedVideosRemaining",
    "_AdFramework_getTimeSinceRewardedVideo",
    "_AdFramework_getRewardValueForLocation",
    "_AdFramework_getRewardFallbackForLocation",
    "_AdFramework_getRewardCurrencyForLocation",
    "_AdFramework_getRewardForNonPremiumCurrency",
    "_AdFramework_showAdBanner",
    "_AdFramework_hideAdBanner",
    "_AdFramework_cacheAdBanner",
    "_AdFramework_showOfferWall",
    "_AdFramework_canShowOfferWall",
    "_AdFramework_enableOfferWallVCSCheck",
    "_AdFramework_setInterstitialBlockTime",
    "_AdFramework_getInterstitialBlockTime",
    "_AdFramework_setBannerBlockTime",
    "_AdFramework_getBannerBlockTime",
    "_AdFramework_getVideosWillBlockTime",
    "_AdFramework_getInterstitialsWillBlockTime",
    "_AdFramework_getInterstitialBlockInterstitialsTime",
    "_AdFramework_getVideosBlockInterstitialsTime",
    "_AdFramework_getInterstitialLocations",
    "_AdFramework_getRewardedVideoLocations",
    "_AdFramework_getBannerLocations",
    "_AdFramework_getOfferWallLocations",
    "_AdFramework_testCanShowInterstitial",
    "_AdFramework_testCanShowRewardedVideo",
    "_AdFramework_testCanShowBanner",
    "_AdFramework_testCanShowOfferWall",
    "_AdFramework_getTimerEvent",
    "_AdFramework_setTimerEvent",
};

std::string ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::int32_t B(bool value)
{
    return value ? 1 : 0;
}
} // namespace

extern "C"
{
    // The message function handed to the library: its callbacks become engine messages by name.
    static void AdLibraryForwardMessage(const char* object, const char* method, const char* argument)
    {
        World::Get().SendMessage(object != nullptr ? object : "", method != nullptr ? method : "",
                                 argument != nullptr ? argument : "");
    }

    // The library's clock: the engine's unscaled game time, which stands still within a frame.
    static double AdLibraryClock()
    {
        return Time::UnscaledTimeSinceStart();
    }
}

AdLibrary::~AdLibrary()
{
    Unload();
}

bool AdLibrary::Load(const std::string& fileName)
{
    if (m_Handle != nullptr)
    {
        return true;
    }
    // Only a bare file name is searched for; a path is tried as it is.
    std::vector<std::string> candidates;
    if (fileName.find('/') == std::string::npos)
    {
        if (const std::string folder = ExecutableFolder(); !folder.empty())
        {
            candidates.push_back(folder + "/" + fileName);
        }
#ifdef CAKESHOP_BINARY_DIR
        candidates.push_back(std::string(CAKESHOP_BINARY_DIR) + "/" + fileName);
#endif
    }
    candidates.push_back(fileName); // the normal library path (or the path given)

    std::string tried;
    for (const std::string& candidate : candidates)
    {
        dlerror();
        m_Handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_Handle != nullptr)
        {
            m_sPath = candidate;
            break;
        }
        const char* error = dlerror();
        tried += (tried.empty() ? "" : "; ") +
                 std::string(error != nullptr ? error : candidate + ": unknown error");
    }
    if (m_Handle == nullptr)
    {
        Log::Warning("Advert library {} not loaded, the game runs without adverts ({})", fileName, tried);
        return false;
    }

    std::string missing;
    for (const char* name : kEntryPoints)
    {
        void* address = dlsym(m_Handle, name);
        if (address != nullptr)
        {
            m_Entries[name] = address;
        }
        else
        {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    Log::Info("Advert library loaded from {}", m_sPath);
    if (!missing.empty())
    {
        Log::Warning("Advert library {} lacks entry points (they answer nothing): {}", m_sPath, missing);
    }

    using Sender = void (*)(void (*)(const char*, const char*, const char*));
    using ClockSetter = void (*)(double (*)());
    if (auto setSender = reinterpret_cast<Sender>(Address("_AdFramework_SimSetMessageSender")))
    {
        setSender(&AdLibraryForwardMessage);
    }
    if (auto setClock = reinterpret_cast<ClockSetter>(Address("_AdFramework_SimSetClock")))
    {
        setClock(&AdLibraryClock);
    }
    return true;
}

void AdLibrary::Unload()
{
    if (m_Handle == nullptr)
    {
        return;
    }
    dlclose(m_Handle);
    m_Handle = nullptr;
    m_sPath.clear();
    m_Entries.clear();
    m_Reported.clear();
}

bool AdLibrary::Has(std::string_view entryPoint) const
{
    if (m_Handle == nullptr)
    {
        return false;
    }
    if (auto it = m_Entries.find(entryPoint); it != m_Entries.end())
    {
        return it->second != nullptr;
    }
    return dlsym(m_Handle, std::string(entryPoint).c_str()) != nullptr;
}

void* AdLibrary::Address(std::string_view entryPoint)
{
    if (m_Handle == nullptr)
    {
        return nullptr;
    }
    if (auto it = m_Entries.find(entryPoint); it != m_Entries.end())
    {
        return it->second;
    }
    void* address = dlsym(m_Handle, std::string(entryPoint).c_str());
    if (address != nullptr)
    {
        m_Entries.emplace(std::string(entryPoint), address);
    }
    return address;
}

void AdLibrary::ReportMissing(std::string_view entryPoint)
{
    // Without a library the load already said so; a gap in a loaded one is named once per entry point.
    if (m_Handle != nullptr && m_Reported.insert(std::string(entryPoint)).second)
    {
        Log::Warning("Advert library has no {}; answering nothing", entryPoint);
    }
}

template <class R, class... A> R AdLibrary::Call(std::string_view entryPoint, R neutral, A... args)
{
    auto function = reinterpret_cast<R (*)(A...)>(Address(entryPoint));
    if (function == nullptr)
    {
        ReportMissing(entryPoint);
        return neutral;
    }
    return function(args...);
}

template <class... A> void AdLibrary::CallVoid(std::string_view entryPoint, A... args)
{
    auto function = reinterpret_cast<void (*)(A...)>(Address(entryPoint));
    if (function == nullptr)
    {
        ReportMissing(entryPoint);
        return;
    }
    function(args...);
}

template <class... A> std::string AdLibrary::CallText(std::string_view entryPoint, A... args)
{
    const char* text = Call<const char*>(entryPoint, nullptr, args...);
    return text != nullptr ? std::string(text) : std::string();
}

template <class... A> bool AdLibrary::CallBool(std::string_view entryPoint, A... args)
{
    return Call<std::int32_t>(entryPoint, 0, args...) != 0;
}

// -------------------------------------------------------------------------------------------------
// Launch, data and shutdown

void AdLibrary::PreInit(const char* gameObjectName)
{
    CallVoid("_AdFramework_preInit", gameObjectName);
}

void AdLibrary::Init(const char* gameObjectName, const char* json, const char* uuid)
{
    CallVoid("_AdFramework_init", gameObjectName, json, uuid);
}

void AdLibrary::SetRewardCallbacks(const char* callbackClass, const char* rewardQueued, const char* reward,
                                   const char* rewardOfferWall, const char* purchase, const char* adHasAudio,
                                   const char* bannerAdShowing, const char* bannerClicked)
{
    CallVoid("_AdFramework_setRewardCallbacks", callbackClass, rewardQueued, reward, rewardOfferWall,
             purchase, adHasAudio, bannerAdShowing, bannerClicked);
}

void AdLibrary::DrainMessageQueue()
{
    CallVoid("_AdFramework_drainMessageQueue");
}

void AdLibrary::Kill()
{
    CallVoid("_AdFramework_kill");
}

void AdLibrary::SetNewData(const char* data)
{
    CallVoid("_AdFramework_setNewData", data);
}

// -------------------------------------------------------------------------------------------------
// Consent, network and diagnostics

void AdLibrary::SetGDPRConsent(bool consented)
{
    CallVoid("_AdFramework_setGDPRConsent", B(consented));
}

void AdLibrary::SetCCPAConsent(bool sellData)
{
    CallVoid("_AdFramework_setCCPAConsent", B(sellData));
}

void AdLibrary::SetListenToReachability(bool listen)
{
    CallVoid("_AdFramework_setListenToReachability", B(listen));
}

void AdLibrary::ShowNetworkStatus()
{
    CallVoid("_AdFramework_showNetworkStatus");
}

void AdLibrary::EnableVideoLogMessages(bool enable)
{
    CallVoid("_AdFramework_enableVideoLogMessages", B(enable));
}

void AdLibrary::SetDeviceOrientation(bool portrait)
{
    CallVoid("_AdFramework_setDeviceOrientation", B(portrait));
}

bool AdLibrary::IsActive()
{
    return CallBool("_AdFramework_isActive");
}

// -------------------------------------------------------------------------------------------------
// Interstitials

bool AdLibrary::CanShowInterstitial(const char* location)
{
    return CallBool("_AdFramework_canShowInterstitial", location);
}

bool AdLibrary::ShowInterstitial(const char* location)
{
    return CallBool("_AdFramework_showInterstitial", location);
}

bool AdLibrary::HasInterstitialCache()
{
    return CallBool("_AdFramework_hasInterstitialCache");
}

int AdLibrary::GetInterstitialAvailableTime(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getInterstitialAvailableTime", 0, location);
}

int AdLibrary::GetInterstitialsRemaining(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getInterstitialsRemaining", 0, location);
}

int AdLibrary::GetInterstitialSkipCount(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getInterstitialSkipCount", 0, location);
}

void AdLibrary::ResetInterstitialShownCounter(const char* location, bool useRemoteOffset)
{
    CallVoid("_AdFramework_resetInterstitialShownCounter", location, B(useRemoteOffset));
}

int AdLibrary::GetTimeSinceInterstitial()
{
    return Call<std::int32_t>("_AdFramework_getTimeSinceInterstitial", 0);
}

// -------------------------------------------------------------------------------------------------
// Rewarded videos

bool AdLibrary::CanShowRewardedVideo(const char* location)
{
    return CallBool("_AdFramework_canShowRewardedVideo", location);
}

bool AdLibrary::ShowRewardedVideo(const char* location, const char* currency)
{
    return CallBool("_AdFramework_showRewardedVideo", location, currency);
}

bool AdLibrary::HasRewardedVideoCache()
{
    return CallBool("_AdFramework_hasRewardedVideoCache");
}

int AdLibrary::GetRewardedVideoAvailableTime(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getRewardedVideoAvailableTime", 0, location);
}

int AdLibrary::GetRewardedVideosRemaining(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getRewardedVideosRemaining", 0, location);
}

int AdLibrary::GetTimeSinceRewardedVideo()
{
    return Call<std::int32_t>("_AdFramework_getTimeSinceRewardedVideo", 0);
}

int AdLibrary::GetRewardValueForLocation(const char* location)
{
    return Call<std::int32_t>("_AdFramework_getRewardValueForLocation", 0, location);
}

std::string AdLibrary::GetRewardFallbackForLocation(const char* location)
{
    return CallText("_AdFramework_getRewardFallbackForLocation", location);
}

std::string AdLibrary::GetRewardCurrencyForLocation(const char* location)
{
    return CallText("_AdFramework_getRewardCurrencyForLocation", location);
}

int AdLibrary::GetRewardForNonPremiumCurrency(const char* currency)
{
    return Call<std::int32_t>("_AdFramework_getRewardForNonPremiumCurrency", 0, currency);
}

// -------------------------------------------------------------------------------------------------
// Banners and offer wall

bool AdLibrary::ShowAdBanner(const char* location)
{
    return CallBool("_AdFramework_showAdBanner", location);
}

void AdLibrary::HideAdBanner()
{
    CallVoid("_AdFramework_hideAdBanner");
}

void AdLibrary::CacheAdBanner()
{
    CallVoid("_AdFramework_cacheAdBanner");
}

bool AdLibrary::ShowOfferWall(const char* location)
{
    return CallBool("_AdFramework_showOfferWall", location);
}

bool AdLibrary::CanShowOfferWall(const char* location)
{
    return CallBool("_AdFramework_canShowOfferWall", location);
}

void AdLibrary::EnableOfferWallVCSCheck(bool enable, float tickTimer)
{
    CallVoid("_AdFramework_enableOfferWallVCSCheck", B(enable), tickTimer);
}

// -------------------------------------------------------------------------------------------------
// Block times

void AdLibrary::SetInterstitialBlockTime(int seconds)
{
    CallVoid("_AdFramework_setInterstitialBlockTime", static_cast<std::int32_t>(seconds));
}

int AdLibrary::GetInterstitialBlockTime()
{
    return Call<std::int32_t>("_AdFramework_getInterstitialBlockTime", 0);
}

void AdLibrary::SetBannerBlockTime(int seconds)
{
    CallVoid("_AdFramework_setBannerBlockTime", static_cast<std::int32_t>(seconds));
}

int AdLibrary::GetBannerBlockTime()
{
    return Call<std::int32_t>("_AdFramework_getBannerBlockTime", 0);
}

int AdLibrary::GetVideosWillBlockTime()
{
    return Call<std::int32_t>("_AdFramework_getVideosWillBlockTime", 0);
}

int AdLibrary::GetInterstitialsWillBlockTime()
{
    return Call<std::int32_t>("_AdFramework_getInterstitialsWillBlockTime", 0);
}

int AdLibrary::GetInterstitialBlockInterstitialsTime()
{
    return Call<std::int32_t>("_AdFramework_getInterstitialBlockInterstitialsTime", 0);
}

int AdLibrary::GetVideosBlockInterstitialsTime()
{
    return Call<std::int32_t>("_AdFramework_getVideosBlockInterstitialsTime", 0);
}

// -------------------------------------------------------------------------------------------------
// Location lists, test answers and timer events

std::string AdLibrary::GetInterstitialLocations()
{
    return CallText("_AdFramework_getInterstitialLocations");
}

std::string AdLibrary::GetRewardedVideoLocations()
{
    return CallText("_AdFramework_getRewardedVideoLocations");
}

std::string AdLibrary::GetBannerLocations()
{
    return CallText("_AdFramework_getBannerLocations");
}

std::string AdLibrary::GetOfferWallLocations()
{
    return CallText("_AdFramework_getOfferWallLocations");
}

std::string AdLibrary::TestCanShowInterstitial(const char* location)
{
    return CallText("_AdFramework_testCanShowInterstitial", location);
}

std::string AdLibrary::TestCanShowRewardedVideo(const char* location)
{
    return CallText("_AdFramework_testCanShowRewardedVideo", location);
}

std::string AdLibrary::TestCanShowBanner(const char* location)
{
    return CallText("_AdFramework_testCanShowBanner", location);
}

std::string AdLibrary::TestCanShowOfferWall(const char* location)
{
    return CallText("_AdFramework_testCanShowOfferWall", location);
}

int AdLibrary::GetTimerEvent(const char* name)
{
    return Call<std::int32_t>("_AdFramework_getTimerEvent", 0, name);
}

void AdLibrary::SetTimerEvent(const char* name)
{
    CallVoid("_AdFramework_setTimerEvent", name);
}

// -------------------------------------------------------------------------------------------------
// Simulation hooks: looked up without complaint, since a real library has none.

bool AdLibrary::SimConfigure(const std::string& json)
{
    auto function = reinterpret_cast<std::int32_t (*)(const char*)>(Address("_AdFramework_SimConfigure"));
    return function != nullptr && function(json.c_str()) != 0;
}

void AdLibrary::SimReset()
{
    if (auto function = reinterpret_cast<void (*)()>(Address("_AdFramework_SimReset")))
    {
        function();
    }
}

std::string AdLibrary::SimJournal()
{
    auto function = reinterpret_cast<const char* (*)()>(Address("_AdFramework_SimJournal"));
    const char* text = function != nullptr ? function() : nullptr;
    return text != nullptr ? std::string(text) : std::string("[]");
}

void AdLibrary::SimClearJournal()
{
    if (auto function = reinterpret_cast<void (*)()>(Address("_AdFramework_SimClearJournal")))
    {
        function();
    }
}

std::string AdLibrary::SimState()
{
    auto function = reinterpret_cast<const char* (*)()>(Address("_AdFramework_SimState"));
    const char* text = function != nullptr ? function() : nullptr;
    return text != nullptr ? std::string(text) : std::string("{}");
}

void AdLibrary::SimSetJournalFile(const std::string& path)
{
    if (auto function = reinterpret_cast<void (*)(const char*)>(Address("_AdFramework_SimSetJournalFile")))
    {
        function(path.c_str());
    }
}
