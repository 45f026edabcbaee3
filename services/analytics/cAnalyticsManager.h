#pragma once
// The consent-gated analytics sender: the events the interface commands send. There is no instance
// (Current() is none), so nothing is sent.

#include "engine/Log.h"

#include <string>

class cAnalyticsManager
{
public:
    // The game's analytics manager once one exists (the base library's singleton), else none.
    static cAnalyticsManager* Current() { return s_Current; }
    static void SetCurrent(cAnalyticsManager* manager) { s_Current = manager; }

    // A sink resource event in gems (rewards, shop purchases, gem spends).
    void CustomResourceEvent(const std::string& itemType, const std::string& itemId, int amount)
    {
        Log::Info("cAnalyticsManager.CustomResourceEvent {} {} {}: nothing to do", itemType, itemId, amount);
    }
    void CakeStoreButtonTapped() { Log::Info("cAnalyticsManager.CakeStoreButtonTapped: nothing to do"); }
    void LikeTheGame(bool liked) { Log::Info("cAnalyticsManager.LikeTheGame {}: nothing to do", liked); }
    void LogCrossPromoVideoPressed(const std::string& video, const std::string& location)
    {
        Log::Info("cAnalyticsManager.LogCrossPromoVideoPressed {} {}: nothing to do", video, location);
    }

    void PressedQuickBuyWithInsufficientCoins()
    {
        Log::Info("cAnalyticsManager.PressedQuickBuyWithInsufficientCoins: nothing to do");
    }
    // The loading scene's report of the time the game took to load.
    void LogAppLoadTime(bool firstLaunch)
    {
        Log::Info("cAnalyticsManager.LogAppLoadTime {}: nothing to do", firstLaunch);
    }

    // The level-up event of the level just reached.
    void LevelUpEvent() { Log::Info("cAnalyticsManager.LevelUpEvent: nothing to do"); }
    // The event of a new highest cake tier.
    void CakeLevelUp() { Log::Info("cAnalyticsManager.CakeLevelUp: nothing to do"); }
    // A cake of that tier was dropped in the bin.
    void TrashUsed(int level) { Log::Info("cAnalyticsManager.TrashUsed {}: nothing to do", level); }
    // The player chose another language.
    void LogSetLanguageChange(const std::string& languageCode)
    {
        Log::Info("cAnalyticsManager.LogSetLanguageChange {}: nothing to do", languageCode);
    }

private:
    inline static cAnalyticsManager* s_Current = nullptr;
};
