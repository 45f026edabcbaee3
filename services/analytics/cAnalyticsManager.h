#pragma once
// The consent-gated analytics sender. For now only the events the interface commands send; the
// sender, its singleton and the resource-event types join this class with analytics. Until then
// there is no instance (Current() is none) and nothing is sent.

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
        Log::Info("cAnalyticsManager.CustomResourceEvent {} {} {} (not built yet)", itemType, itemId, amount);
    }
    void CakeStoreButtonTapped() { Log::Info("cAnalyticsManager.CakeStoreButtonTapped (not built yet)"); }
    void LikeTheGame(bool liked) { Log::Info("cAnalyticsManager.LikeTheGame {} (not built yet)", liked); }
    void LogCrossPromoVideoPressed(const std::string& video, const std::string& location)
    {
        Log::Info("cAnalyticsManager.LogCrossPromoVideoPressed {} {} (not built yet)", video, location);
    }

    void PressedQuickBuyWithInsufficientCoins()
    {
        Log::Info("cAnalyticsManager.PressedQuickBuyWithInsufficientCoins (not built yet)");
    }
    // The loading scene's report of the time the game took to load.
    void LogAppLoadTime(bool firstLaunch)
    {
        Log::Info("cAnalyticsManager.LogAppLoadTime {} (not built yet)", firstLaunch);
    }

    // The level-up event of the level just reached.
    void LevelUpEvent() { Log::Info("cAnalyticsManager.LevelUpEvent (not built yet)"); }
    // The event of a new highest cake tier.
    void CakeLevelUp() { Log::Info("cAnalyticsManager.CakeLevelUp (not built yet)"); }
    // A cake of that tier was dropped in the bin.
    void TrashUsed(int level) { Log::Info("cAnalyticsManager.TrashUsed {} (not built yet)", level); }
    // The player chose another language.
    void LogSetLanguageChange(const std::string& languageCode)
    {
        Log::Info("cAnalyticsManager.LogSetLanguageChange {} (not built yet)", languageCode);
    }

private:
    inline static cAnalyticsManager* s_Current = nullptr;
};
