#pragma once
// The game's analytics manager (Main.AnalyticsManager, the one cAnalyticsManager of the game scene):
// one operation per game event, each building its event name, value and fields and handing them to
// the consent-gated sender of the base class, which drops them while consent does not allow
// sending. It also counts the in-game play time every frame (kept in the player record at every
// save) and asks the mission manager every 30 seconds which missions to report.
//
// The play time is a double: a float of seconds stops growing by a frame's time after a few days of
// play (its step passes a frame's length near 2^18 s, about 73 hours).
//
// Every operation writes one log line "cAnalyticsManager.<operation> <arguments>", sent or not, so a
// run's log shows what the game reported.
//
// Main thread only.

#include "core/currency/cCurrencyTier.h"
#include "services/analytics/AbstractAnalyticsManager.h"

#include <cstdint>
#include <optional>
#include <string>

class cUpgradeLevelData;

class cAnalyticsManager : public Plinthar::Analytics::AbstractAnalyticsManager
{
public:
    enum class eCustomResourceItemType : std::int32_t
    {
        REWARD = 0,
        SPINNER = 1,
        VIP = 2,
        SOCIAL_MEDIA = 3,
        BAKERY_UPGRADE = 4,
        CAKE_UPGRADE = 5,
        PURCHASE = 6,
        BALLOON = 7,
        BOOST = 8,
    };

    enum class eCustomResourceCurrency : std::int32_t
    {
        COINS = 0,
        GEMS = 1,
        MYSTERY_BOXES = 2,
        BOOSTS = 3,
        ADS = 4,
    };

    enum class eAdvertRemoval : std::int32_t
    {
        Enable = 0,
        Video = 1,
    };

    // Field names of the game's events.
    static constexpr const char* m_PlayerLevelKey = "PlayerLevel";
    static constexpr const char* m_TotalTimeInGameKey = "TotalInGameTime";
    static constexpr const char* m_MaxCakeTierKey = "MaxCakeTier";
    static constexpr const char* m_CoinsBalanceReadable = "CoinsBalanceReadable";
    static constexpr const char* m_CoinsBalanceTier = "CoinsBalanceTier";
    static constexpr const char* m_CoinsBalancePercent = "CoinsBalancePercent";
    static constexpr const char* m_EverEarnedCoinsReadable = "EverEarnedCoinsReadable";
    static constexpr const char* m_EverEarnedCoinsTier = "EverEarnedCoinsTier";
    static constexpr const char* m_EverEarnedCoinsPercent = "EverEarnedCoinsPercent";
    static constexpr const char* m_EverLikes = "EverLikes";
    static constexpr const char* m_EverDislikes = "EverDislikes";

    static constexpr const char* MISSING_ITEM_TYPE =
        "Missing item type implementation for resource item type in analytics!";
    static constexpr const char* MISSING_CURRENCY =
        "Missing item type implementation for resource currency in analytics!";

    float m_fMissionAnalyticsInterval = 30.0f;

    // The game's analytics manager (the base's Instance when it is one), else none.
    static cAnalyticsManager* Current();
    // Makes a manager the live one (tests that build no scene).
    static void SetCurrent(cAnalyticsManager* manager) { Instance = manager; }

    // The item-type and currency texts sent; the value's number for one outside the enumerations.
    static std::string ItemTypeName(eCustomResourceItemType itemType);
    static std::string CurrencyName(eCustomResourceCurrency currency);

    // ---- Play time ----

    // In-game seconds over all runs.
    double TotalTimePlayed() const { return m_fTotalTimePlayed; }
    // The saved total, in whole seconds (the first frame reads it from the player record).
    void LoadTotalTimePlayed(std::int32_t seconds);
    bool HasLoadedTotalTimePlayed() const { return m_bTotalTimePlayedLoaded; }
    // One frame of play: the scaled frame time is added.
    void CountPlayTime(float frameSeconds);
    // TotalTimePlayed cut toward zero into 32 bits: what the player record keeps.
    std::int32_t TotalTimePlayedSeconds() const;

    // ---- Rewarded videos ----

    // "Video:Requested:" + location.
    void LogVideoRequested(const std::string& location);
    // "Video:Offered:" + location.
    void LogVideoOffered(const std::string& location);
    // "Video:Watched:" + location.
    void LogVideoWatched(const std::string& location);
    // "Video:NotComplete:" + location.
    void LogVideoNotComplete(const std::string& location);
    // "Video:Unavailable:" + location + ":" + the online status (+ " - " + fallback when given).
    void LogVideoUnavailable(const std::string& location, const std::string& fallback, int fallbackCost);
    // "AdsPopup:Choice:" + the choice's name.
    void LogAdvertRemovalScreen(eAdvertRemoval choice);

    // ---- App and cross-promotion ----

    // "AppTime:Loading:FirstTime" or "AppTime:Loading:Time", valued at the seconds since the app started.
    void LogAppLoadTime(bool bFirstLaunch);
    void LogCrossPromoVideoPressed(const std::string& videoName, const std::string& location);
    void LogCrossPromoVideoShown(const std::string& videoName, const std::string& location);
    // The player chose a language (the code of the button's language; the event names the language
    // now in use).
    using AbstractAnalyticsManager::LogSetLanguageChange;
    void LogSetLanguageChange(const std::string& languageCode);

    // ---- Progress ----

    // "LevelUp:" + the level reached (1-based), when the level-up popup opens.
    void LevelUpEvent();
    // "CakeLevelUp:" + the highest tier (1-based), when the new-tier popup opens.
    void CakeLevelUp();
    // "BakeryUpgrade:" + type + "_" + level, when the upgrade-unlock popup opens.
    void BakeryUpgrade(const cUpgradeLevelData& upgrade);
    // "MissionComplete:Daily|Standard:" + type, once per reached mission level.
    void MissionComplete(const std::string& missionType, bool isDaily, std::int32_t level,
                         const std::string& displayName);
    // "DailyMissionsComplete", when the day's dailies are all done.
    void DailyMissionsComplete();
    // "FTUE:" + tutorial type name + ":" + stage index, when a tutorial stage is activated.
    void FTUE(const std::string& ftueName, std::int32_t ftueStep);
    // "FTUE Section:" + tutorial type name, when a tutorial is first marked completed.
    void FTUEComplete(const std::string& ftueName);

    // ---- Play ----

    void BalloonActive();
    void BalloonTapped();
    // A cake of that tier (from 0) was dropped in the bin.
    void TrashUsed(std::int32_t cakeLevelIndex);
    // "SpinnerReward:Ad|Gems:" + the prize type's name.
    void SpinnerReward(bool bWasFreeSpin, const std::string& rewardName);
    void LikeTheGame(bool liked);
    void RateTheGame(bool rated);
    // The first press of quick buy without enough coins.
    void PressedQuickBuyWithInsufficientCoins();
    // Counts the taps on the cake-store button; nothing is sent.
    void CakeStoreButtonTapped();
    std::int32_t CakeStoreTappedCount() const { return m_nCakeStoreTappedCount; }

    // A gain (source) or spend (sink) of coins, gems, boxes, boosts or videos. originalCakeTier is
    // sent only for CAKE_UPGRADE, the coin fields only when coins are given and the currency is COINS.
    void CustomResourceEvent(eFlowType flowType, eCustomResourceItemType itemType, const std::string& itemID,
                             std::int32_t amount, eCustomResourceCurrency resourceCurrency,
                             std::optional<std::int32_t> originalCakeTier = std::nullopt,
                             const std::optional<cCurrencyTier>& coins = std::nullopt);

    void SetCurrentScreen(const std::string& sScreen) { m_Screen = sScreen; }
    const std::string& GetCurrentScreen() const { return m_Screen; }

    void Start() override;
    void Update() override;

private:
    // The fields every event takes its values from.
    std::int32_t PlayerLevel() const;
    std::int32_t MaxCakeTier() const;
    // The coin fields of the level events, then the lifetime likes and dislikes.
    void AddCoinAndLikeFields(AnalyticsFields& fields) const;
    void PollMissionAnalytics(float frameSeconds);

    double m_fTotalTimePlayed = 0.0;
    bool m_bTotalTimePlayedLoaded = false;
    float m_fMissionAnalyticsTimer = 0.0f;
    std::string m_Screen;
    std::int32_t m_nCakeStoreTappedCount = 0;
};
