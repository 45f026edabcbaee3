#pragma once
// The bridge to the native advert library, one operation per library call. For now only the calls
// of the advert test commands; they reach the library once the bridge is built.

#include "engine/Log.h"

#include <string>

class AdFrameworkInterface
{
public:
    static bool ShowInterstitial(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowInterstitial {} (not built yet)", location);
        return false;
    }
    static void ResetInterstitialShownCounter(const std::string& location, bool useRemoteOffset)
    {
        Log::Info("AdFrameworkInterface.ResetInterstitialShownCounter {} {} (not built yet)", location,
                  useRemoteOffset);
    }
    static void SetInterstitialBlockTime(int seconds)
    {
        Log::Info("AdFrameworkInterface.SetInterstitialBlockTime {} (not built yet)", seconds);
    }
    static bool ShowBanner(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowBanner {} (not built yet)", location);
        return false;
    }
    static void HideBanner() { Log::Info("AdFrameworkInterface.HideBanner (not built yet)"); }
    static bool ShowOfferWall(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowOfferWall {} (not built yet)", location);
        return false;
    }
    static void SetBannerBlockTime(int seconds)
    {
        Log::Info("AdFrameworkInterface.SetBannerBlockTime {} (not built yet)", seconds);
    }
    static void ShowNetworkStatus() { Log::Info("AdFrameworkInterface.ShowNetworkStatus (not built yet)"); }
    // True while the library shows an advert (not built yet: never).
    static bool IsActive() { return false; }
};
