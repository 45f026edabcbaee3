#pragma once
// The bridge to the native advert library, one operation per library call: the calls of the advert
// test commands, which do not reach the library.

#include "engine/Log.h"

#include <string>

class AdFrameworkInterface
{
public:
    static bool ShowInterstitial(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowInterstitial {}: nothing to do", location);
        return false;
    }
    static void ResetInterstitialShownCounter(const std::string& location, bool useRemoteOffset)
    {
        Log::Info("AdFrameworkInterface.ResetInterstitialShownCounter {} {}: nothing to do", location,
                  useRemoteOffset);
    }
    static void SetInterstitialBlockTime(int seconds)
    {
        Log::Info("AdFrameworkInterface.SetInterstitialBlockTime {}: nothing to do", seconds);
    }
    static bool ShowBanner(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowBanner {}: nothing to do", location);
        return false;
    }
    static void HideBanner() { Log::Info("AdFrameworkInterface.HideBanner: nothing to do"); }
    static bool ShowOfferWall(const std::string& location)
    {
        Log::Info("AdFrameworkInterface.ShowOfferWall {}: nothing to do", location);
        return false;
    }
    static void SetBannerBlockTime(int seconds)
    {
        Log::Info("AdFrameworkInterface.SetBannerBlockTime {}: nothing to do", seconds);
    }
    static void ShowNetworkStatus() { Log::Info("AdFrameworkInterface.ShowNetworkStatus: nothing to do"); }
    // True while the library shows an advert (never).
    static bool IsActive() { return false; }

    // ---- Rewarded videos (asked by the prize wheel and the balloon pages) ----
    // True when a rewarded video is loaded and ready to show (never: the library is not reached).
    static bool HasRewardedVideoCache() { return false; }
};
