/*
 * Finds the advert library, loads it with dlopen and turns each typed wrapper into a call through
 * a resolved function pointer. Load fills the table of addresses, then hands over the message
 * function and the clock, so both are in place before a wrapper can reach the library. A wrapper
 * goes through Call, which asks Find for the address; Find looks in its own cache first and falls
 * back on Address, which uses the table and then dlsym. CallText and CallBool sit on top of Call
 * and convert its answer. The Sim wrappers use Find directly, so a missing hook stays silent.
 * Unload drops the handle together with the cached addresses, which are only meaningful while that
 * handle is open.
 */
#include "native/AdLibrary.h"

#include "native/AdFrameworkCalls.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace
{
// Linux exposes the running program as the link /proc/self/exe, so the result does not depend on
// the working directory: a program at /opt/game/bin/app gives "/opt/game/bin". If the link cannot
// be read the result is empty, and Load leaves this candidate out.
std::string ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The C interface carries booleans as 32-bit integers; this fixes true as exactly 1.
std::int32_t B(bool value)
{
    return value ? 1 : 0;
}
} // namespace

// C linkage matches the pointer types the hooks are declared with, while static keeps both names
// private to this source. Neither function refers to an AdLibrary object, so a library that stays
// mapped after Unload still holds usable pointers.
extern "C"
{
    // The message function handed to the library: its callbacks become engine messages by name.
    static void AdLibraryForwardMessage(const char* object, const char* method, const char* argument)
    {
        // The library may pass null for a text, which becomes an empty one here.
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
    // A second Load changes nothing and ignores its file name, even a different one; switching
    // libraries takes an Unload first.
    if (m_Handle != nullptr)
    {
        return true;
    }
    // Only a bare file name is searched for; a path is tried as it is.
    std::vector<std::string> candidates;
    // "libadsim.so" gives up to three candidates, tried in order, while "./libs/libadsim.so"
    // contains a slash and gives just itself.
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
    // Without a slash in the name, dlopen goes through the system's own search path, so this comes
    // last and a copy beside the program wins.
    candidates.push_back(fileName); // the normal library path (or the path given)

    std::string tried;
    for (const std::string& candidate : candidates)
    {
        // Clears any older error, so that the text read after a failed dlopen belongs to this
        // candidate.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here, where the next candidate can still be
        // tried, rather than in the middle of a later call. RTLD_LOCAL keeps the library's symbols
        // out of the lookup for others; they are reached through this handle.
        m_Handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_Handle != nullptr)
        {
            m_sPath = candidate;
            break;
        }
        // Reading the error also clears it, so it is fetched once and kept; a second dlerror would
        // return null.
        const char* error = dlerror();
        tried += (tried.empty() ? "" : "; ") +
                 std::string(error != nullptr ? error : candidate + ": unknown error");
    }
    if (m_Handle == nullptr)
    {
        // The handle is still null here, so the object is as it was before and a later Load can
        // try again.
        Log::Warning("Advert library {} not loaded, the game runs without adverts ({})", fileName, tried);
        return false;
    }

    std::string missing;
    for (const char* name : AdFramework::ENTRY_POINTS)
    {
        void* address = dlsym(m_Handle, name);
        if (address != nullptr)
        {
            m_Entries[name] = address;
        }
        else
        {
            // A gap does not fail the load. The name is left out of the table, so Find gives null
            // for it and Call answers neutrally.
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    Log::Info("Advert library loaded from {}", m_sPath);
    if (!missing.empty())
    {
        Log::Warning("Advert library {} lacks entry points (they answer nothing): {}", m_sPath, missing);
    }

    // Find rather than Call, because a library without these hooks is normal and must not cause a
    // warning.
    if (auto setSender = Find(AdFramework::SimSetMessageSender))
    {
        setSender(&AdLibraryForwardMessage);
    }
    if (auto setClock = Find(AdFramework::SimSetClock))
    {
        setClock(&AdLibraryClock);
    }
    return true;
}

// The caches must go with the handle: m_ByCall is keyed by constant texts that stay the same
// across loads, so a kept entry would send a later call to an address of the closed library.
// Clearing m_Reported lets the next library have its own gaps reported.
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
    m_ByCall.clear();
    m_Reported.clear();
}

// Being const, this does not store what dlsym finds; Address does. The copy into a std::string is
// needed because dlsym wants a terminated text and a string_view need not be one.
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

// Serves names outside the load-time table too, such as the simulation hooks. A null result is not
// stored, so a missing name is looked up again on each request. Addresses must not be kept past
// Unload.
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

// The cast to the declared type is unchecked, so the rows in native/AdFrameworkCalls.h must match
// the library's real signatures. If the same name lay at two addresses, it would only take two
// cache entries with the same value.
template <class F> F* AdLibrary::Find(AdFrameworkCall<F> call)
{
    // The bridge asks a few entry points every frame. Each call's name is one constant text, so its
    // address is remembered by where that text lies, with no comparison of names.
    if (auto it = m_ByCall.find(call.m_sName); it != m_ByCall.end())
    {
        return reinterpret_cast<F*>(it->second);
    }
    void* address = Address(call.m_sName);
    if (address != nullptr)
    {
        m_ByCall.emplace(call.m_sName, address);
    }
    return reinterpret_cast<F*>(address);
}

// The type_identity_t parameters keep the arguments out of type deduction: R and P come from the
// row alone, and the arguments convert to the declared types.
template <class R, class... P>
R AdLibrary::Call(AdFrameworkCall<R(P...)> call, std::type_identity_t<P>... args)
{
    R (*function)(P...) = Find(call);
    if (function == nullptr)
    {
        ReportMissing(call.m_sName);
        // R() is the neutral answer: 0 for integers, null for texts, and nothing for void, where
        // this form is also allowed.
        return R();
    }
    return function(args...);
}

// Copies the text because the library owns the original. A null answer and a missing entry point
// both end as an empty string, so a caller cannot tell them apart.
template <class F, class... A> std::string AdLibrary::CallText(AdFrameworkCall<F> call, A... args)
{
    const char* text = Call(call, args...);
    return text != nullptr ? std::string(text) : std::string();
}

// Any non-zero integer counts as true, so 2 or -1 does as well as 1; a missing entry point gives 0
// and so false.
template <class F, class... A> bool AdLibrary::CallBool(AdFrameworkCall<F> call, A... args)
{
    return Call(call, args...) != 0;
}

// -------------------------------------------------------------------------------------------------
// Launch, data and shutdown

void AdLibrary::PreInit(const char* gameObjectName)
{
    Call(AdFramework::preInit, gameObjectName);
}

void AdLibrary::Init(const char* gameObjectName, const char* json, const char* uuid)
{
    Call(AdFramework::init, gameObjectName, json, uuid);
}

void AdLibrary::SetRewardCallbacks(const char* callbackClass, const char* rewardQueued, const char* reward,
                                   const char* rewardOfferWall, const char* purchase, const char* adHasAudio,
                                   const char* bannerAdShowing, const char* bannerClicked)
{
    // All eight parameters have the same type, so the compiler cannot notice a swap; the order
    // must follow the row.
    Call(AdFramework::setRewardCallbacks, callbackClass, rewardQueued, reward, rewardOfferWall, purchase,
         adHasAudio, bannerAdShowing, bannerClicked);
}

void AdLibrary::DrainMessageQueue()
{
    Call(AdFramework::drainMessageQueue);
}

void AdLibrary::Kill()
{
    // This only passes the call on. The handle and the addresses stay, so later wrappers still
    // reach the library until Unload.
    Call(AdFramework::kill);
}

void AdLibrary::SetNewData(const char* data)
{
    Call(AdFramework::setNewData, data);
}

// -------------------------------------------------------------------------------------------------
// Consent, network and diagnostics

void AdLibrary::SetGDPRConsent(bool consented)
{
    Call(AdFramework::setGDPRConsent, B(consented));
}

void AdLibrary::SetCCPAConsent(bool sellData)
{
    Call(AdFramework::setCCPAConsent, B(sellData));
}

void AdLibrary::SetListenToReachability(bool listen)
{
    Call(AdFramework::setListenToReachability, B(listen));
}

void AdLibrary::ShowNetworkStatus()
{
    Call(AdFramework::showNetworkStatus);
}

void AdLibrary::EnableVideoLogMessages(bool enable)
{
    Call(AdFramework::enableVideoLogMessages, B(enable));
}

void AdLibrary::SetDeviceOrientation(bool portrait)
{
    Call(AdFramework::setDeviceOrientation, B(portrait));
}

bool AdLibrary::IsActive()
{
    return CallBool(AdFramework::isActive);
}

// -------------------------------------------------------------------------------------------------
// Interstitials

bool AdLibrary::CanShowInterstitial(const char* location)
{
    return CallBool(AdFramework::canShowInterstitial, location);
}

bool AdLibrary::ShowInterstitial(const char* location)
{
    return CallBool(AdFramework::showInterstitial, location);
}

bool AdLibrary::HasInterstitialCache()
{
    return CallBool(AdFramework::hasInterstitialCache);
}

int AdLibrary::GetInterstitialAvailableTime(const char* location)
{
    // A 0 may be the library's own answer or stand for a missing entry point; Has tells the two
    // apart. The same holds for the other integer getters.
    return Call(AdFramework::getInterstitialAvailableTime, location);
}

int AdLibrary::GetInterstitialsRemaining(const char* location)
{
    return Call(AdFramework::getInterstitialsRemaining, location);
}

int AdLibrary::GetInterstitialSkipCount(const char* location)
{
    return Call(AdFramework::getInterstitialSkipCount, location);
}

void AdLibrary::ResetInterstitialShownCounter(const char* location, bool useRemoteOffset)
{
    Call(AdFramework::resetInterstitialShownCounter, location, B(useRemoteOffset));
}

int AdLibrary::GetTimeSinceInterstitial()
{
    return Call(AdFramework::getTimeSinceInterstitial);
}

// -------------------------------------------------------------------------------------------------
// Rewarded videos

bool AdLibrary::CanShowRewardedVideo(const char* location)
{
    return CallBool(AdFramework::canShowRewardedVideo, location);
}

bool AdLibrary::ShowRewardedVideo(const char* location, const char* currency)
{
    return CallBool(AdFramework::showRewardedVideo, location, currency);
}

bool AdLibrary::HasRewardedVideoCache()
{
    return CallBool(AdFramework::hasRewardedVideoCache);
}

int AdLibrary::GetRewardedVideoAvailableTime(const char* location)
{
    return Call(AdFramework::getRewardedVideoAvailableTime, location);
}

int AdLibrary::GetRewardedVideosRemaining(const char* location)
{
    return Call(AdFramework::getRewardedVideosRemaining, location);
}

int AdLibrary::GetTimeSinceRewardedVideo()
{
    return Call(AdFramework::getTimeSinceRewardedVideo);
}

int AdLibrary::GetRewardValueForLocation(const char* location)
{
    return Call(AdFramework::getRewardValueForLocation, location);
}

std::string AdLibrary::GetRewardFallbackForLocation(const char* location)
{
    return CallText(AdFramework::getRewardFallbackForLocation, location);
}

std::string AdLibrary::GetRewardCurrencyForLocation(const char* location)
{
    return CallText(AdFramework::getRewardCurrencyForLocation, location);
}

int AdLibrary::GetRewardForNonPremiumCurrency(const char* currency)
{
    return Call(AdFramework::getRewardForNonPremiumCurrency, currency);
}

// -------------------------------------------------------------------------------------------------
// Banners and offer wall

bool AdLibrary::ShowAdBanner(const char* location)
{
    return CallBool(AdFramework::showAdBanner, location);
}

void AdLibrary::HideAdBanner()
{
    Call(AdFramework::hideAdBanner);
}

void AdLibrary::CacheAdBanner()
{
    Call(AdFramework::cacheAdBanner);
}

bool AdLibrary::ShowOfferWall(const char* location)
{
    return CallBool(AdFramework::showOfferWall, location);
}

bool AdLibrary::CanShowOfferWall(const char* location)
{
    return CallBool(AdFramework::canShowOfferWall, location);
}

void AdLibrary::EnableOfferWallVCSCheck(bool enable, float tickTimer)
{
    Call(AdFramework::enableOfferWallVCSCheck, B(enable), tickTimer);
}

// -------------------------------------------------------------------------------------------------
// Block times

void AdLibrary::SetInterstitialBlockTime(int seconds)
{
    Call(AdFramework::setInterstitialBlockTime, static_cast<std::int32_t>(seconds));
}

int AdLibrary::GetInterstitialBlockTime()
{
    return Call(AdFramework::getInterstitialBlockTime);
}

void AdLibrary::SetBannerBlockTime(int seconds)
{
    Call(AdFramework::setBannerBlockTime, static_cast<std::int32_t>(seconds));
}

int AdLibrary::GetBannerBlockTime()
{
    return Call(AdFramework::getBannerBlockTime);
}

int AdLibrary::GetVideosWillBlockTime()
{
    return Call(AdFramework::getVideosWillBlockTime);
}

int AdLibrary::GetInterstitialsWillBlockTime()
{
    return Call(AdFramework::getInterstitialsWillBlockTime);
}

int AdLibrary::GetInterstitialBlockInterstitialsTime()
{
    return Call(AdFramework::getInterstitialBlockInterstitialsTime);
}

int AdLibrary::GetVideosBlockInterstitialsTime()
{
    return Call(AdFramework::getVideosBlockInterstitialsTime);
}

// -------------------------------------------------------------------------------------------------
// Location lists, test answers and timer events

std::string AdLibrary::GetInterstitialLocations()
{
    // With no library this is an empty text, not an empty JSON list, so a caller has to check
    // before parsing.
    return CallText(AdFramework::getInterstitialLocations);
}

std::string AdLibrary::GetRewardedVideoLocations()
{
    return CallText(AdFramework::getRewardedVideoLocations);
}

std::string AdLibrary::GetBannerLocations()
{
    return CallText(AdFramework::getBannerLocations);
}

std::string AdLibrary::GetOfferWallLocations()
{
    return CallText(AdFramework::getOfferWallLocations);
}

std::string AdLibrary::TestCanShowInterstitial(const char* location)
{
    return CallText(AdFramework::testCanShowInterstitial, location);
}

std::string AdLibrary::TestCanShowRewardedVideo(const char* location)
{
    return CallText(AdFramework::testCanShowRewardedVideo, location);
}

std::string AdLibrary::TestCanShowBanner(const char* location)
{
    return CallText(AdFramework::testCanShowBanner, location);
}

std::string AdLibrary::TestCanShowOfferWall(const char* location)
{
    return CallText(AdFramework::testCanShowOfferWall, location);
}

int AdLibrary::GetTimerEvent(const char* name)
{
    return Call(AdFramework::getTimerEvent, name);
}

void AdLibrary::SetTimerEvent(const char* name)
{
    Call(AdFramework::setTimerEvent, name);
}

// -------------------------------------------------------------------------------------------------
// Simulation hooks: looked up without complaint, since a real library has none.

bool AdLibrary::SimConfigure(const std::string& json)
{
    auto function = Find(AdFramework::SimConfigure);
    // False means either that the hook is absent or that it answered 0.
    return function != nullptr && function(json.c_str()) != 0;
}

void AdLibrary::SimReset()
{
    if (auto function = Find(AdFramework::SimReset))
    {
        function();
    }
}

std::string AdLibrary::SimJournal()
{
    auto function = Find(AdFramework::SimJournal);
    const char* text = function != nullptr ? function() : nullptr;
    // An absent hook or a null answer becomes an empty JSON array, which still parses.
    return text != nullptr ? std::string(text) : std::string("[]");
}

void AdLibrary::SimClearJournal()
{
    if (auto function = Find(AdFramework::SimClearJournal))
    {
        function();
    }
}

void AdLibrary::SimCloseAdvert()
{
    if (auto function = Find(AdFramework::SimCloseAdvert))
    {
        function();
    }
}

std::string AdLibrary::SimState()
{
    auto function = Find(AdFramework::SimState);
    const char* text = function != nullptr ? function() : nullptr;
    // Here the fallback is an empty object rather than an array.
    return text != nullptr ? std::string(text) : std::string("{}");
}

const char* AdLibrary::SimShowing(char* location, int capacity, double& endsIn)
{
    // The outputs are set before the lookup, so they hold 0 seconds and an empty location even
    // when the hook is absent. With a capacity of 0 the buffer is not written here.
    endsIn = 0.0;
    if (capacity > 0)
    {
        location[0] = '\0';
    }
    auto function = Find(AdFramework::SimShowing);
    // Unlike the text wrappers, this returns the library's own pointer without copying it.
    return function != nullptr ? function(location, capacity, &endsIn) : nullptr;
}

void AdLibrary::SimSetJournalFile(const std::string& path)
{
    if (auto function = Find(AdFramework::SimSetJournalFile))
    {
        function(path.c_str());
    }
}
