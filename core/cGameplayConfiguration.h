#pragma once
// The gameplay tuning asset: game phases, timers, costs, multipliers, the VIP benefit values and a
// few small tables, with the pickers that turn a table and the player's progress into a value. The
// game manager owns the one instance (read everywhere as Main::GameManager->m_Configuration); the
// values below are the code's defaults and data/config/gameplay.json sets the ones the game plays
// with (data/config/gameplay.md says why each value was chosen).
//
// Rules:
// - Every field is listed once, in Visit; the data file, the data check and any JSON form of the
//   asset follow that list.
// - The game phase comes from the highest cake tier reached: start below m_iMidGamePhase, mid from
//   m_iMidGamePhase up to below m_iEndGamePhase, end from m_iEndGamePhase.
// - Every picker takes the progress it needs as an argument; the overloads without one read the
//   player record (Main::SaveDataPlayer / SaveDataStats) and use the values of a new player while
//   the record does not exist.
// - Any table may be empty (or damaged) in data: a picker then gives the neutral value (tier 0,
//   0 seconds, no step) and never reads outside the table. Negative weights count as 0.
// - Random draws use the shared generator: whole-number ranges exclude their top, an empty range
//   gives its bottom.
// - OnEnable is the asset's enable hook: run it after the fields change (Load does).

#include "core/currency/cCurrencyTier.h"
#include "engine/Visit.h"
#include "engine/anim/AnimationCurve.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cGameplayConfiguration
{
public:
    // The data file, inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/gameplay.json";

    // The stage of the game the player has reached, by highest cake tier.
    enum class eGamePhase
    {
        START_GAME = 0,
        MID_GAME = 1,
        END_GAME = 2,
        COUNT = 3,
    };

    // An animation curve as the data holds it: the engine's curve form {"keys": [[time, value], ...]
    // or [[time, value, inSlope, outSlope], ...], "pre"/"post": "clamp", "loop" or "pingpong"}.
    // No keys means no curve (it evaluates to 0). The evaluable curve is built by Build.
    struct cCurve
    {
        std::vector<std::vector<float>> m_Keys;
        std::string m_sPre;
        std::string m_sPost;

        template <class V> void Visit(V& v)
        {
            v("keys", m_Keys);
            v("pre", m_sPre);
            v("post", m_sPost);
        }

        // Rebuilds the evaluable curve from the fields. False with a reason when they are
        // malformed; the curve is then none.
        bool Build(std::string& error);
        // True when the curve has at least one key.
        bool IsSet() const { return !m_Curve.Empty(); }
        // The value at a time; 0 without a curve.
        float Evaluate(float time) const { return m_Curve.Evaluate(time); }
        // The time of the last key; 0 without a curve.
        float LastKeyTime() const;
        const AnimationCurve& Curve() const { return m_Curve; }

    private:
        AnimationCurve m_Curve;
    };

    // ---- phases ----
    std::int32_t m_iMidGamePhase = 14;
    std::int32_t m_iEndGamePhase = 24;
    // ---- daily missions ----
    std::int32_t m_iNumberOfDailyMissionsPerDay = 3;
    std::int32_t m_iDailyPlayTime = 86400; // seconds
    // Reward tiers relative to the highest tier reached.
    std::int32_t m_iDailyMissionRewardMin = -3;
    std::int32_t m_iDailyMissionRewardMax = -1;
    // ---- balloon ----
    std::int32_t m_iBalloonTimeMin = 20; // seconds
    std::int32_t m_iBalloonTimeMax = 30; // seconds
    std::int32_t m_iBalloonLoops = 3;
    std::int32_t m_iBalloonUnlockTier = 5;
    std::int32_t m_BalloonMysteryBoxAmount = 3;
    std::int32_t m_BalloonMysteryBoxCost = 3; // gems
    // ---- mystery boxes: weights, entry 0 for the highest tier reached, entry 1 one tier below... ----
    List<std::int32_t> m_iMysteryBox_StartGameRewardLevels;
    List<std::int32_t> m_iMysteryBox_MidGameRewardLevels;
    List<std::int32_t> m_iMysteryBox_EndGameRewardLevels;
    // ---- bin: the share of a tier's starting price that binning a cake refunds ----
    float m_fStartingPricePercentage = 0.5f;
    // ---- shop offers (seconds) ----
    std::int32_t m_iFreeItemVideoMinTime_StartGame = 300;
    std::int32_t m_iFreeItemVideoMaxTime_StartGame = 600;
    std::int32_t m_iFreeItemVideoMinTime_MidGame = 301;
    std::int32_t m_iFreeItemVideoMaxTime_MidGame = 601;
    std::int32_t m_iFreeItemVideoMinTime_EndGame = 302;
    std::int32_t m_iFreeItemVideoMaxTime_EndGame = 602;
    std::int32_t m_iUpgradeChanceMinTime_StartGame = 300;
    std::int32_t m_iUpgradeChanceMaxTime_StartGame = 1800;
    std::int32_t m_iUpgradeChanceMinTime_MidGame = 300;
    std::int32_t m_iUpgradeChanceMaxTime_MidGame = 1800;
    std::int32_t m_iUpgradeChanceMinTime_EndGame = 300;
    std::int32_t m_iUpgradeChanceMaxTime_EndGame = 1800;
    // ---- shop ----
    std::int32_t m_iFreeVideoStoreTier = 3;
    std::int32_t m_iUpgradeUnlockLevel = 6;
    // Purchases until the next upgrade chance, both ends included.
    std::int32_t m_iUpgradeChancePurchasesMin = 5;
    std::int32_t m_iUpgradeChancePurchasesMax = 10;
    std::int32_t m_iGemItemsCount = 2;
    std::int32_t m_ShopLevelBehindHighest = 4;
    std::int32_t m_QuickBuyLevelBehindHighest = 9;
    // ---- welcome back ----
    std::int32_t m_iWelcomeBackGemsCost = 5; // gems
    float m_fWelcomeBackGemsMultiplier = 3.0f;
    float m_fWelcomeBackVideoMultiplier = 2.0f;
    // ---- customers: mood per second with and without a cake, thresholds and the tap bonus ----
    float m_SadRate = 0.0f;
    float m_SadThreshold = 0.0f;
    float m_HappyRate = 0.0f;
    float m_HappyThreshold = 0.0f;
    float m_HappyTapBonus = 0.0f;
    float m_PremiumFulfilledTime = 3.0f; // seconds
    // The picture of the fulfilled request's tick, by name; empty for none.
    std::string m_FulfilledTick;
    std::int32_t m_MaxRequests = 3;
    // Seconds to the next customer, sampled from 0 to 1 as customers come.
    cCurve m_SpawnTimerVariation;
    float m_SpawnTimerIncrement = 0.05f;
    // ---- VIP benefits ----
    float m_fVIPPass_OfflineEarningsIncrease = 0.2f;
    std::int32_t m_iVIPPass_GemsPerDay = 10;
    float m_fVIPPass_CustomerEatingSpeedIncrease = 0.5f;
    std::int32_t m_iVIPPass_NumberOfExtraSlots = 2;
    bool m_bSkipUpgradeTimers = true;
    // ---- audio ----
    float m_fMainThemeFadeInTime = 8.0f; // seconds
    // ---- tapping and earning ----
    float m_TappingIncomeVisualMultiplier = 1.3f;
    float m_TappingIdleTime = 1.0f; // seconds
    float m_AllSlotsFullMultiplier = 0.1f;
    float m_TapEarningReductionTime = 0.1f; // seconds
    // The vertical squash of a tapped cake over time (1 = its own height).
    cCurve m_CakeSquidge;
    // ---- achievements: likes for "get 5000 likes"; none (a negative tier) until OnEnable ----
    cCurrencyTier m_Get5000LikesReq{-1, 0.0, false};
    // ---- start ----
    std::int32_t m_StartingCoins = 10000;
    // ---- bonus income ----
    std::int32_t m_iBonusIncomeGemCost = 5; // gems
    float m_fBonusIncomeMulitplier = 2.0f;
    float m_fSuperBonusIncomeMulitplier = 5.0f;
    bool m_bBonusIncomeAdditveMultiplier = false;
    // Seconds added by the 1st, 2nd, ... bonus-income purchase.
    List<std::int32_t> m_BonusIncomeTimeIncreases;
    // ---- premium customer ----
    float m_PremiumCustomerMultiplier = 3.0f;
    // Seconds until the premium customer walks in, by the number of premium customers served.
    List<std::int32_t> m_PremiumCustomerWalkInTimes;
    std::int32_t m_PremiumCustomerWalkInVariation = 15; // seconds either way
    // ---- social ----
    std::int32_t m_FacebookLikeGems = 30;
    // The web address of the game's store page, put into shared texts.
    std::string m_ShareStoreLink = "https://play.google.com/store/apps/details?id=com.trevalk.cakeshop";
    // ---- tutorial ----
    float m_fIdleFingerTime = 10.0f; // seconds
    // A whole tier despite its prefix: idle hints stop once the highest tier reaches it.
    std::int32_t m_fIdleTutorialsCutOffTier = 7;
    // ---- character sounds: volume factors of the footsteps ----
    float m_fCustomerFootstepVolume = 1.0f;
    float m_fWaitressFootstepVolume = 1.0f;

    template <class V> void Visit(V& v)
    {
        v("m_iMidGamePhase", m_iMidGamePhase);
        v("m_iEndGamePhase", m_iEndGamePhase);
        v("m_iNumberOfDailyMissionsPerDay", m_iNumberOfDailyMissionsPerDay);
        v("m_iDailyPlayTime", m_iDailyPlayTime);
        v("m_iDailyMissionRewardMin", m_iDailyMissionRewardMin);
        v("m_iDailyMissionRewardMax", m_iDailyMissionRewardMax);
        v("m_iBalloonTimeMin", m_iBalloonTimeMin);
        v("m_iBalloonTimeMax", m_iBalloonTimeMax);
        v("m_iBalloonLoops", m_iBalloonLoops);
        v("m_iBalloonUnlockTier", m_iBalloonUnlockTier);
        v("m_BalloonMysteryBoxAmount", m_BalloonMysteryBoxAmount);
        v("m_BalloonMysteryBoxCost", m_BalloonMysteryBoxCost);
        v("m_iMysteryBox_StartGameRewardLevels", m_iMysteryBox_StartGameRewardLevels);
        v("m_iMysteryBox_MidGameRewardLevels", m_iMysteryBox_MidGameRewardLevels);
        v("m_iMysteryBox_EndGameRewardLevels", m_iMysteryBox_EndGameRewardLevels);
        v("m_fStartingPricePercentage", m_fStartingPricePercentage);
        v("m_iFreeItemVideoMinTime_StartGame", m_iFreeItemVideoMinTime_StartGame);
        v("m_iFreeItemVideoMaxTime_StartGame", m_iFreeItemVideoMaxTime_StartGame);
        v("m_iFreeItemVideoMinTime_MidGame", m_iFreeItemVideoMinTime_MidGame);
        v("m_iFreeItemVideoMaxTime_MidGame", m_iFreeItemVideoMaxTime_MidGame);
        v("m_iFreeItemVideoMinTime_EndGame", m_iFreeItemVideoMinTime_EndGame);
        v("m_iFreeItemVideoMaxTime_EndGame", m_iFreeItemVideoMaxTime_EndGame);
        v("m_iUpgradeChanceMinTime_StartGame", m_iUpgradeChanceMinTime_StartGame);
        v("m_iUpgradeChanceMaxTime_StartGame", m_iUpgradeChanceMaxTime_StartGame);
        v("m_iUpgradeChanceMinTime_MidGame", m_iUpgradeChanceMinTime_MidGame);
        v("m_iUpgradeChanceMaxTime_MidGame", m_iUpgradeChanceMaxTime_MidGame);
        v("m_iUpgradeChanceMinTime_EndGame", m_iUpgradeChanceMinTime_EndGame);
        v("m_iUpgradeChanceMaxTime_EndGame", m_iUpgradeChanceMaxTime_EndGame);
        v("m_iFreeVideoStoreTier", m_iFreeVideoStoreTier);
        v("m_iUpgradeUnlockLevel", m_iUpgradeUnlockLevel);
        v("m_iUpgradeChancePurchasesMin", m_iUpgradeChancePurchasesMin);
        v("m_iUpgradeChancePurchasesMax", m_iUpgradeChancePurchasesMax);
        v("m_iGemItemsCount", m_iGemItemsCount);
        v("m_ShopLevelBehindHighest", m_ShopLevelBehindHighest);
        v("m_QuickBuyLevelBehindHighest", m_QuickBuyLevelBehindHighest);
        v("m_iWelcomeBackGemsCost", m_iWelcomeBackGemsCost);
        v("m_fWelcomeBackGemsMultiplier", m_fWelcomeBackGemsMultiplier);
        v("m_fWelcomeBackVideoMultiplier", m_fWelcomeBackVideoMultiplier);
        v("m_SadRate", m_SadRate);
        v("m_SadThreshold", m_SadThreshold);
        v("m_HappyRate", m_HappyRate);
        v("m_HappyThreshold", m_HappyThreshold);
        v("m_HappyTapBonus", m_HappyTapBonus);
        v("m_PremiumFulfilledTime", m_PremiumFulfilledTime);
        v("m_FulfilledTick", m_FulfilledTick);
        v("m_MaxRequests", m_MaxRequests);
        v("m_SpawnTimerVariation", m_SpawnTimerVariation);
        v("m_SpawnTimerIncrement", m_SpawnTimerIncrement);
        v("m_fVIPPass_OfflineEarningsIncrease", m_fVIPPass_OfflineEarningsIncrease);
        v("m_iVIPPass_GemsPerDay", m_iVIPPass_GemsPerDay);
        v("m_fVIPPass_CustomerEatingSpeedIncrease", m_fVIPPass_CustomerEatingSpeedIncrease);
        v("m_iVIPPass_NumberOfExtraSlots", m_iVIPPass_NumberOfExtraSlots);
        v("m_bSkipUpgradeTimers", m_bSkipUpgradeTimers);
        v("m_fMainThemeFadeInTime", m_fMainThemeFadeInTime);
        v("m_TappingIncomeVisualMultiplier", m_TappingIncomeVisualMultiplier);
        v("m_TappingIdleTime", m_TappingIdleTime);
        v("m_AllSlotsFullMultiplier", m_AllSlotsFullMultiplier);
        v("m_TapEarningReductionTime", m_TapEarningReductionTime);
        v("m_CakeSquidge", m_CakeSquidge);
        v("m_Get5000LikesReq", m_Get5000LikesReq);
        v("m_StartingCoins", m_StartingCoins);
        v("m_iBonusIncomeGemCost", m_iBonusIncomeGemCost);
        v("m_fBonusIncomeMulitplier", m_fBonusIncomeMulitplier);
        v("m_fSuperBonusIncomeMulitplier", m_fSuperBonusIncomeMulitplier);
        v("m_bBonusIncomeAdditveMultiplier", m_bBonusIncomeAdditveMultiplier);
        v("m_BonusIncomeTimeIncreases", m_BonusIncomeTimeIncreases);
        v("m_PremiumCustomerMultiplier", m_PremiumCustomerMultiplier);
        v("m_PremiumCustomerWalkInTimes", m_PremiumCustomerWalkInTimes);
        v("m_PremiumCustomerWalkInVariation", m_PremiumCustomerWalkInVariation);
        v("m_FacebookLikeGems", m_FacebookLikeGems);
        v("m_ShareStoreLink", m_ShareStoreLink);
        v("m_fIdleFingerTime", m_fIdleFingerTime);
        v("m_fIdleTutorialsCutOffTier", m_fIdleTutorialsCutOffTier);
        v("m_fCustomerFootstepVolume", m_fCustomerFootstepVolume);
        v("m_fWaitressFootstepVolume", m_fWaitressFootstepVolume);
    }

    // ---- loading ----

    // Reads DATA_FILE over the current values, then runs OnEnable. False when the file is missing
    // or not JSON (logged; the values stay as they were). Bad keys are logged and skipped.
    bool Load();
    // The enable hook: builds the curves and, when the likes requirement is missing, logs
    // "[G] Get x likes requirement was NULL!" and sets it to 5000 likes.
    void OnEnable();
    // Values that load but would play badly or not at all (ranges upside down, tables without a
    // usable entry, malformed curves, benefits out of their range); empty when all is well.
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data`: loads DATA_FILE into a fresh asset and adds every
    // warning and every CheckValues problem, each naming the file and the key.
    static void ValidateDataFile(std::vector<std::string>& problems);

    // ---- pickers ----

    // The phase of a highest cake tier; the overload without one reads the player record.
    eGamePhase GetGamePhase(std::int32_t highestTier) const;
    eGamePhase GetGamePhase() const;

    // Seconds until the next balloon: from m_iBalloonTimeMin up to below m_iBalloonTimeMax.
    std::int32_t GetBalloonTime() const;
    // The length of a daily-mission day: m_iDailyPlayTime clamped to 0..86400 seconds.
    std::int32_t GetDailyPlayTime() const;
    // Seconds until the shop's free-item video offer: the phase's minimum up to below its maximum.
    std::int32_t GetShopFreeItemVideoTime(std::int32_t highestTier) const;
    std::int32_t GetShopFreeItemVideoTime() const;
    // Seconds until the next upgrade-chance offer, the same way with the phase's upgrade pair.
    std::int32_t GetShopUpgradeChanceTime(std::int32_t highestTier) const;
    std::int32_t GetShopUpgradeChanceTime() const;

    // The mystery-box weights of a phase.
    const List<std::int32_t>& GetMysteryBoxWeights(eGamePhase phase) const;
    // The cake tier put into a mystery box: the phase's weights drawn against the highest tier.
    std::int32_t GetMysyteryBoxItemLevel(std::int32_t highestTier) const;
    std::int32_t GetMysyteryBoxItemLevel() const;
    // One draw of weights w against a highest tier h: entry k gives tier h - k (never below 0).
    // 0 for a table without a positive weight.
    static std::int32_t GetMysteryBoxItem(std::int32_t highestTier, std::span<const std::int32_t> weights);
    // The same with the draw given: draw is the whole number from 1 up to below the weights' sum.
    static std::int32_t GetMysteryBoxItemForDraw(std::int32_t highestTier,
                                                 std::span<const std::int32_t> weights, std::int64_t draw);

    // The number of bonus-income steps.
    std::int32_t GetMaxBonusTimeIncreases() const;
    // The seconds of all steps together (saturating).
    std::int32_t GetTotalBonusTime() const;
    // The seconds the next bonus-income purchase adds at a bonus level: 0 once the level has
    // reached the number of steps; a negative (damaged) level takes the first step. The overload
    // without one reads the player record's m_iBonusIncomeLevel.
    std::int32_t GetNextTimeBonus(std::int32_t bonusIncomeLevel) const;
    std::int32_t GetNextTimeBonus() const;

    // Seconds until the premium customer walks in after that many served: the table's entry
    // (the count clamped to the table) plus a whole number from -variation up to below +variation,
    // at least 1. The overload without a count reads the saved PREMIUM_CUSTOMER_SUCCESS statistic.
    std::int32_t GetPremiumCustomerWalkInTime(std::int32_t premiumCustomersServed) const;
    std::int32_t GetPremiumCustomerWalkInTime() const;

private:
    // The (minimum, maximum) pair of a phase among three.
    static void PhaseRange(eGamePhase phase, std::int32_t startMin, std::int32_t startMax,
                           std::int32_t midMin, std::int32_t midMax, std::int32_t endMin, std::int32_t endMax,
                           std::int32_t& min, std::int32_t& max);
};
