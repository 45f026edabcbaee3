/*
 * Checks the gameplay tuning from its built-in defaults to the loaded data file. The pickers are
 * tested first with the tier, level or count passed in, then through the overloads that take it
 * from the saved records reached through Main. Later tests cover the enable hook, the checks that
 * name unplayable values, and loading with good, damaged and missing files. Random picks draw from
 * one shared generator, so tests that check ranges or extremes seed it first. Log echo, the
 * read-only data path, World and Main are process-wide too, and what a test changes there is put
 * back or reset for the next one.
 */
#include "core/cGameplayConfiguration.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using eGamePhase = cGameplayConfiguration::eGamePhase;
using nlohmann::ordered_json;

// The largest 32-bit value, used to show that sums and limits at the edge neither wrap nor leave
// their range.
constexpr std::int32_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

// Keeps the expected error lines of a test off the console.
struct QuietLog
{
    // The echo switch is global. Tying it to a local object turns it on again even when a failed
    // ASSERT leaves the test early.
    QuietLog() { Log::SetEcho(false); }
    // Turns the echo on without regard to its earlier state, so with two of these nested the inner
    // one would end the quiet early.
    ~QuietLog() { Log::SetEcho(true); }
};

// ---- defaults ----

TEST(GameplayConfiguration, EveryFieldHasItsDefaultInOrder)
{
    const ordered_json emptyCurve = {{"keys", ordered_json::array()}, {"pre", ""}, {"post", ""}};
    // Names, values and order all count. A new field in the configuration needs its entry at the
    // same position here.
    const std::vector<std::pair<std::string, ordered_json>> expected = {
        {"m_iMidGamePhase", 14},
        {"m_iEndGamePhase", 24},
        {"m_iNumberOfDailyMissionsPerDay", 3},
        {"m_iDailyPlayTime", 86400},
        {"m_iDailyMissionRewardMin", -3},
        {"m_iDailyMissionRewardMax", -1},
        {"m_iBalloonTimeMin", 20},
        {"m_iBalloonTimeMax", 30},
        {"m_iBalloonLoops", 3},
        {"m_iBalloonUnlockTier", 5},
        {"m_BalloonMysteryBoxAmount", 3},
        {"m_BalloonMysteryBoxCost", 3},
        {"m_iMysteryBox_StartGameRewardLevels", ordered_json::array()},
        {"m_iMysteryBox_MidGameRewardLevels", ordered_json::array()},
        {"m_iMysteryBox_EndGameRewardLevels", ordered_json::array()},
        {"m_fStartingPricePercentage", 0.5},
        {"m_iFreeItemVideoMinTime_StartGame", 300},
        {"m_iFreeItemVideoMaxTime_StartGame", 600},
        {"m_iFreeItemVideoMinTime_MidGame", 301},
        {"m_iFreeItemVideoMaxTime_MidGame", 601},
        {"m_iFreeItemVideoMinTime_EndGame", 302},
        {"m_iFreeItemVideoMaxTime_EndGame", 602},
        {"m_iUpgradeChanceMinTime_StartGame", 300},
        {"m_iUpgradeChanceMaxTime_StartGame", 1800},
        {"m_iUpgradeChanceMinTime_MidGame", 300},
        {"m_iUpgradeChanceMaxTime_MidGame", 1800},
        {"m_iUpgradeChanceMinTime_EndGame", 300},
        {"m_iUpgradeChanceMaxTime_EndGame", 1800},
        {"m_iFreeVideoStoreTier", 3},
        {"m_iUpgradeUnlockLevel", 6},
        {"m_iUpgradeChancePurchasesMin", 5},
        {"m_iUpgradeChancePurchasesMax", 10},
        {"m_iGemItemsCount", 2},
        {"m_ShopLevelBehindHighest", 4},
        {"m_QuickBuyLevelBehindHighest", 9},
        {"m_iWelcomeBackGemsCost", 5},
        {"m_fWelcomeBackGemsMultiplier", 3.0},
        {"m_fWelcomeBackVideoMultiplier", 2.0},
        {"m_SadRate", 0.0},
        {"m_SadThreshold", 0.0},
        {"m_HappyRate", 0.0},
        {"m_HappyThreshold", 0.0},
        {"m_HappyTapBonus", 0.0},
        {"m_PremiumFulfilledTime", 3.0},
        {"m_FulfilledTick", ""},
        {"m_MaxRequests", 3},
        {"m_SpawnTimerVariation", emptyCurve},
        {"m_SpawnTimerIncrement", 0.05},
        {"m_fVIPPass_OfflineEarningsIncrease", 0.2},
        {"m_iVIPPass_GemsPerDay", 10},
        {"m_fVIPPass_CustomerEatingSpeedIncrease", 0.5},
        {"m_iVIPPass_NumberOfExtraSlots", 2},
        {"m_bSkipUpgradeTimers", true},
        {"m_fMainThemeFadeInTime", 8.0},
        {"m_TappingIncomeVisualMultiplier", 1.3},
        {"m_TappingIdleTime", 1.0},
        {"m_AllSlotsFullMultiplier", 0.1},
        {"m_TapEarningReductionTime", 0.1},
        {"m_CakeSquidge", emptyCurve},
        {"m_Get5000LikesReq", {{"m_Tier", -1}, {"m_Currency", 0.0}}},
        {"m_StartingCoins", 10000},
        {"m_iBonusIncomeGemCost", 5},
        {"m_fBonusIncomeMulitplier", 2.0},
        {"m_fSuperBonusIncomeMulitplier", 5.0},
        {"m_bBonusIncomeAdditveMultiplier", false},
        {"m_BonusIncomeTimeIncreases", ordered_json::array()},
        {"m_PremiumCustomerMultiplier", 3.0},
        {"m_PremiumCustomerWalkInTimes", ordered_json::array()},
        {"m_PremiumCustomerWalkInVariation", 15},
        {"m_FacebookLikeGems", 30},
        {"m_ShareStoreLink", "https://play.google.com/store/apps/details?id=com.trevalk.cakeshop"},
        {"m_fIdleFingerTime", 10.0},
        {"m_fIdleTutorialsCutOffTier", 7},
        {"m_fCustomerFootstepVolume", 1.0},
        {"m_fWaitressFootstepVolume", 1.0},
    };
    const ordered_json written = Json::Write(cGameplayConfiguration());
    // Must hold before the loop, which indexes expected by the position in written.
    ASSERT_EQ(written.size(), expected.size());
    std::size_t i = 0;
    for (auto it = written.begin(); it != written.end(); ++it, ++i)
    {
        EXPECT_EQ(it.key(), expected[i].first) << "field " << i;
        EXPECT_EQ(it.value(), expected[i].second) << it.key();
    }
}

// ---- phases ----

struct PhaseCase
{
    std::int32_t m_iTier;
    eGamePhase m_Phase;
};

class PhaseBoundaries : public ::testing::TestWithParam<PhaseCase>
{
protected:
    // Every phase with its own one-value ranges and a one-entry weight table that names it.
    static cGameplayConfiguration Marked()
    {
        cGameplayConfiguration c;
        // The upper end of a range is exclusive, so 100 to 101 can give only 100. That makes a
        // random picker exact and lets the value tell which phase was used.
        c.m_iFreeItemVideoMinTime_StartGame = 100;
        c.m_iFreeItemVideoMaxTime_StartGame = 101;
        c.m_iFreeItemVideoMinTime_MidGame = 200;
        c.m_iFreeItemVideoMaxTime_MidGame = 201;
        c.m_iFreeItemVideoMinTime_EndGame = 300;
        c.m_iFreeItemVideoMaxTime_EndGame = 301;
        c.m_iUpgradeChanceMinTime_StartGame = 1000;
        c.m_iUpgradeChanceMaxTime_StartGame = 1001;
        c.m_iUpgradeChanceMinTime_MidGame = 2000;
        c.m_iUpgradeChanceMaxTime_MidGame = 2001;
        c.m_iUpgradeChanceMinTime_EndGame = 3000;
        c.m_iUpgradeChanceMaxTime_EndGame = 3001;
        // Only entry k weighs: the box holds the highest tier minus k.
        c.m_iMysteryBox_StartGameRewardLevels = {5};
        c.m_iMysteryBox_MidGameRewardLevels = {0, 5};
        c.m_iMysteryBox_EndGameRewardLevels = {0, 0, 5};
        return c;
    }
};

TEST_P(PhaseBoundaries, TheHighestTierPicksThePhaseAndItsValues)
{
    const PhaseCase& c = GetParam();
    const cGameplayConfiguration config = Marked();
    // The arithmetic below relies on the phases being numbered 0, 1 and 2 from start to end.
    const int phase = static_cast<int>(c.m_Phase);
    EXPECT_EQ(config.GetGamePhase(c.m_iTier), c.m_Phase);
    EXPECT_EQ(config.GetShopFreeItemVideoTime(c.m_iTier), 100 * (phase + 1));
    EXPECT_EQ(config.GetShopUpgradeChanceTime(c.m_iTier), 1000 * (phase + 1));
    // The marked table of phase k puts its only weight on entry k. Tier 15 is mid game and gives
    // 14, tier 25 is end game and gives 23, and tier -1 is held at 0.
    EXPECT_EQ(config.GetMysyteryBoxItemLevel(c.m_iTier), std::max(0, c.m_iTier - phase));
}

// Tiers on both sides of the default limits 14 and 24. A phase begins at its limit: 13 is still
// start game and 14 is already mid game.
INSTANTIATE_TEST_SUITE_P(
    GameplayConfiguration, PhaseBoundaries,
    ::testing::Values(PhaseCase{-1, eGamePhase::START_GAME}, PhaseCase{0, eGamePhase::START_GAME},
                      PhaseCase{13, eGamePhase::START_GAME}, PhaseCase{14, eGamePhase::MID_GAME},
                      PhaseCase{15, eGamePhase::MID_GAME}, PhaseCase{23, eGamePhase::MID_GAME},
                      PhaseCase{24, eGamePhase::END_GAME}, PhaseCase{25, eGamePhase::END_GAME},
                      PhaseCase{INT32_TOP, eGamePhase::END_GAME}));

TEST(GameplayConfiguration, TheDefaultRangesOfEachPhase)
{
    const cGameplayConfiguration config;
    // A fixed seed makes the 200 rounds draw the same numbers on each run, so a failure can be
    // repeated.
    Random::Shared().Seed(7);
    for (int i = 0; i < 200; ++i)
    {
        const std::int32_t start = config.GetShopFreeItemVideoTime(13);
        const std::int32_t mid = config.GetShopFreeItemVideoTime(14);
        const std::int32_t end = config.GetShopFreeItemVideoTime(24);
        // The default ranges of the three phases are shifted by one second each, and each excludes
        // its upper end.
        EXPECT_TRUE(start >= 300 && start < 600) << start;
        EXPECT_TRUE(mid >= 301 && mid < 601) << mid;
        EXPECT_TRUE(end >= 302 && end < 602) << end;
        // Runs through tiers 0 to 29 and so through all three phases, which share one default
        // range for this time.
        const std::int32_t chance = config.GetShopUpgradeChanceTime(i % 30);
        EXPECT_TRUE(chance >= 300 && chance < 1800) << chance;
        const std::int32_t balloon = config.GetBalloonTime();
        EXPECT_TRUE(balloon >= 20 && balloon < 30) << balloon;
    }
}

// ---- mystery boxes ----

TEST(GameplayConfiguration, MysteryBoxDrawsCountFromTheHighestTier)
{
    const std::vector<std::int32_t> weights = {50, 30, 20};
    // The weights add up to 100 and are laid end to end. Draws below 50 give tier 10, 50 to 79
    // give tier 9, and 80 to 99 give tier 8, so a draw equal to a running total belongs to the
    // next entry.
    for (std::int64_t draw = 1; draw < 100; ++draw)
    {
        const std::int32_t expected = draw < 50 ? 10 : draw < 80 ? 9 : 8;
        EXPECT_EQ(cGameplayConfiguration::GetMysteryBoxItemForDraw(10, weights, draw), expected) << draw;
    }
    Random::Shared().Seed(3);
    // The same table with real random draws: three entries from tier 10 can give only 10, 9 or 8.
    for (int i = 0; i < 500; ++i)
    {
        const std::int32_t tier = cGameplayConfiguration::GetMysteryBoxItem(10, weights);
        EXPECT_TRUE(tier >= 8 && tier <= 10) << tier;
    }
}

struct WeightCase
{
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, and it must be unique in the suite.
    const char* m_sName;
    std::vector<std::int32_t> m_Weights;
    std::int32_t m_iHighest;
    std::int32_t m_iExpected; // for every draw
};

class MysteryBoxTables : public ::testing::TestWithParam<WeightCase>
{
protected:
    // As a member of the fixture it lasts from before the test body until after it, which covers
    // all the draws of a case.
    QuietLog m_Quiet;
};

TEST_P(MysteryBoxTables, EveryDrawGivesTheOneTierTheTableAllows)
{
    const WeightCase& c = GetParam();
    Random::Shared().Seed(11);
    // Many draws, because a wrong tier with a small chance could stay hidden in a single one.
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(cGameplayConfiguration::GetMysteryBoxItem(c.m_iHighest, c.m_Weights), c.m_iExpected);
    }
}

// Entry k stands for the highest tier minus k, with zero as the floor: {0, 0, 5} from 10 gives 8,
// and {0, 0, 0, 9} from 1 would give -2 and is held at 0. In {-40, 10} the first entry counts as
// nothing, so the answer is 9. Tables with no positive weight, or with a sum beyond 32 bits, give
// tier 0.
INSTANTIATE_TEST_SUITE_P(
    GameplayConfiguration, MysteryBoxTables,
    ::testing::Values(WeightCase{"LaterZerosNeverGiveLowerTiers", {50, 0, 0}, 10, 10},
                      WeightCase{"OnlyALowerEntryWeighs", {0, 0, 5}, 10, 8},
                      WeightCase{"ASingleWeightOfOne", {1}, 6, 6},
                      WeightCase{"NeverBelowTierZero", {0, 0, 0, 9}, 1, 0},
                      WeightCase{"NegativeWeightsCountAsNone", {-40, 10}, 10, 9},
                      WeightCase{"EmptyTableGivesTierZero", {}, 10, 0},
                      WeightCase{"AllZeroGivesTierZero", {0, 0}, 10, 0},
                      WeightCase{"AllNegativeGivesTierZero", {-1, -7}, 10, 0},
                      WeightCase{"WeightsBeyondAWholeNumberGiveTierZero", {INT32_TOP, INT32_TOP}, 10, 0}),
    [](const ::testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.m_sName); });

TEST(GameplayConfiguration, AnEmptyPhaseTableIsLoggedAndGivesTierZero)
{
    const QuietLog quiet;
    cGameplayConfiguration config;
    // Only the mid game gets a table. Tier 5 is start game and finds an empty one, while tier 20
    // finds a single weight on entry 0 and keeps its own tier.
    config.m_iMysteryBox_MidGameRewardLevels = {10};
    // The echo is off here, yet the capture still has to receive the line.
    Log::Capture capture;
    EXPECT_EQ(config.GetMysyteryBoxItemLevel(5), 0);
    EXPECT_TRUE(capture.Contains("start game's mystery-box weights have no positive entry"));
    EXPECT_EQ(config.GetMysyteryBoxItemLevel(20), 20);
}

// ---- bonus income ----

TEST(GameplayConfiguration, BonusTimeStepsAndTheirEnd)
{
    cGameplayConfiguration config;
    // Four steps adding up to 1800 + 3600 + 7200 + 14400 = 27000 seconds.
    config.m_BonusIncomeTimeIncreases = {1800, 3600, 7200, 14400};
    EXPECT_EQ(config.GetMaxBonusTimeIncreases(), 4);
    EXPECT_EQ(config.GetTotalBonusTime(), 27000);
    // A level below zero is treated as level 0. A level equal to the table's size has used up all
    // the steps and gives 0, which stands for no further step.
    const std::vector<std::pair<std::int32_t, std::int32_t>> levels = {
        {-5, 1800}, {-1, 1800}, {0, 1800}, {1, 3600}, {2, 7200}, {3, 14400}, {4, 0}, {5, 0}, {INT32_TOP, 0}};
    for (const auto& [level, seconds] : levels)
        EXPECT_EQ(config.GetNextTimeBonus(level), seconds) << "level " << level;
}

// With no entries even a negative level, otherwise raised to the first step, must give 0 and not
// read from the table.
TEST(GameplayConfiguration, EmptyBonusTableGivesNoStep)
{
    const cGameplayConfiguration config;
    EXPECT_EQ(config.GetMaxBonusTimeIncreases(), 0);
    EXPECT_EQ(config.GetTotalBonusTime(), 0);
    for (std::int32_t level : {-1, 0, 1})
        EXPECT_EQ(config.GetNextTimeBonus(level), 0);
}

TEST(GameplayConfiguration, TotalBonusTimeSaturates)
{
    cGameplayConfiguration config;
    // The true sum, 4294967294, does not fit in 32 bits, so the total stops at the largest value
    // and does not wrap to a negative time.
    config.m_BonusIncomeTimeIncreases = {INT32_TOP, INT32_TOP};
    EXPECT_EQ(config.GetTotalBonusTime(), INT32_TOP);
}

TEST(GameplayConfiguration, DailyPlayTimeIsAtMostADay)
{
    cGameplayConfiguration config;
    // The configured value is held between 0 and 86400 seconds: 100000 comes down to a day and -5
    // goes up to 0.
    for (const auto& [configured, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {100000, 86400}, {86400, 86400}, {3600, 3600}, {-5, 0}})
    {
        config.m_iDailyPlayTime = configured;
        EXPECT_EQ(config.GetDailyPlayTime(), expected) << configured;
    }
}

// ---- premium customer ----

TEST(GameplayConfiguration, PremiumWalkInStaysWithinTheVariationAndAboveOneSecond)
{
    cGameplayConfiguration config;
    // One entry of 10 with the default variation of 15 gives -5 up to but not including 25. What
    // falls below one second is raised to 1.
    config.m_PremiumCustomerWalkInTimes = {10};
    Random::Shared().Seed(5);
    std::int32_t lowest = INT32_TOP;
    std::int32_t highest = 0;
    // Enough draws to reach both ends, since the checks below ask for the exact lowest and highest
    // value and not just for the bounds.
    for (int i = 0; i < 3000; ++i)
    {
        const std::int32_t seconds = config.GetPremiumCustomerWalkInTime(0);
        lowest = std::min(lowest, seconds);
        highest = std::max(highest, seconds);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 24);
}

TEST(GameplayConfiguration, PremiumWalkInIndexIsClampedToTheTable)
{
    cGameplayConfiguration config;
    config.m_PremiumCustomerWalkInTimes = {100, 200, 300};
    // Without variation the answer is the table entry itself, so each case shows which index was
    // chosen.
    config.m_PremiumCustomerWalkInVariation = 0;
    // The number of customers served is the index, held within the table: negative counts take the
    // first entry, and 99 takes the third and last.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {std::numeric_limits<std::int32_t>::min(), 100},
        {-3, 100},
        {0, 100},
        {1, 200},
        {2, 300},
        {99, 300},
        {INT32_TOP, 300}};
    for (const auto& [served, seconds] : cases)
        EXPECT_EQ(config.GetPremiumCustomerWalkInTime(served), seconds) << served;
    // A negative variation is damaged data: no variation, not a turned-round range.
    config.m_PremiumCustomerWalkInVariation = -15;
    EXPECT_EQ(config.GetPremiumCustomerWalkInTime(1), 200);
    // A huge entry cannot overflow with the variation.
    config.m_PremiumCustomerWalkInTimes = {INT32_TOP};
    // Twice the largest value would wrap in 32-bit arithmetic and could come out negative; the
    // result must still be at least one second.
    config.m_PremiumCustomerWalkInVariation = INT32_TOP;
    for (int i = 0; i < 50; ++i)
        EXPECT_GE(config.GetPremiumCustomerWalkInTime(0), 1);
}

// An empty table counts as a base time of 0. With a variation of 15 the draw runs from -15 to 14,
// and the floor of one second leaves 1 to 14.
TEST(GameplayConfiguration, EmptyPremiumTableUsesOnlyTheVariation)
{
    const QuietLog quiet;
    cGameplayConfiguration config;
    Log::Capture capture;
    Random::Shared().Seed(9);
    for (int i = 0; i < 200; ++i)
    {
        const std::int32_t seconds = config.GetPremiumCustomerWalkInTime(3);
        EXPECT_TRUE(seconds >= 1 && seconds < 15) << seconds;
    }
    EXPECT_TRUE(capture.Contains("walk-in table is empty"));
    // Base 0 and no variation would mean 0 seconds, so only the floor is left to give 1.
    config.m_PremiumCustomerWalkInVariation = 0;
    EXPECT_EQ(config.GetPremiumCustomerWalkInTime(0), 1);
}

// ---- the pickers that read the player's progress ----

class ProgressPickers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pairs with the switch in TearDown, which GoogleTest runs even after a failed assertion
        // in the test body.
        Log::SetEcho(false);
        World::Reset();
        Main::Reset();
    }
    void TearDown() override
    {
        // Scenes and Main's fields outlive a test, so they are cleared afterwards as well;
        // otherwise a later test could still find this player's records.
        World::Reset();
        Main::Reset();
        Log::SetEcho(true);
    }

    // Builds the two save records on one object. Tests that want a player without records leave
    // this call out.
    void MakeRecords()
    {
        GameObject* object = World::Get().CreateScene("Main")->CreateObject("SaveDataManager");
        m_Player = object->AddComponent<cSaveDataComponent_Player>();
        m_Stats = object->AddComponent<cSaveDataComponent_Stats>();
        // Main has to hand out the very data of the component just added. Nothing else here
        // registers it, so the pickers depend on this link.
        ASSERT_EQ(Main::SaveDataPlayer(), &m_Player->GetSaveData());
        ASSERT_NE(Main::SaveDataStats(), nullptr);
    }

    // Null until MakeRecords has run. The object in the scene owns the component, so the pointer
    // is of no use after World::Reset.
    cSaveDataComponent_Player* m_Player = nullptr;
    cSaveDataComponent_Stats* m_Stats = nullptr;
};

// The overloads without arguments must fall back to tier 0, bonus level 0 and no premium customer
// served: the start phase and the first entry of each table.
TEST_F(ProgressPickers, WithoutRecordsANewPlayersValuesAreUsed)
{
    cGameplayConfiguration config;
    config.m_BonusIncomeTimeIncreases = {60, 120};
    config.m_PremiumCustomerWalkInTimes = {30, 90};
    config.m_PremiumCustomerWalkInVariation = 0;
    config.m_iMysteryBox_StartGameRewardLevels = {1};
    EXPECT_EQ(config.GetGamePhase(), eGamePhase::START_GAME);
    EXPECT_EQ(config.GetNextTimeBonus(), 60);
    EXPECT_EQ(config.GetPremiumCustomerWalkInTime(), 30);
    EXPECT_EQ(config.GetMysyteryBoxItemLevel(), 0);
}

TEST_F(ProgressPickers, TheRecordsChooseTheValues)
{
    MakeRecords();
    cGameplayConfiguration config;
    config.m_BonusIncomeTimeIncreases = {60, 120};
    config.m_PremiumCustomerWalkInTimes = {30, 90};
    config.m_PremiumCustomerWalkInVariation = 0;
    config.m_iMysteryBox_MidGameRewardLevels = {0, 1};
    // A range holding one value, 42, which differs from the default of 301, so the answer proves
    // that the mid game fields were read.
    config.m_iFreeItemVideoMinTime_MidGame = 42;
    config.m_iFreeItemVideoMaxTime_MidGame = 43;

    // A reference to the live record, not a copy: the changes made through it are what the pickers
    // read below.
    cSaveDataPlayer& player = m_Player->GetSaveData();
    (void)player.SetHighestMergeItemLevel(14);
    player.m_iBonusIncomeLevel = 1;
    // Five customers served is past the end of the two-entry walk-in table, so the last entry, 90,
    // is expected.
    m_Stats->GetSaveData().SetStat(cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS, std::int32_t{5}, true);

    EXPECT_EQ(config.GetGamePhase(), eGamePhase::MID_GAME);
    EXPECT_EQ(config.GetShopFreeItemVideoTime(), 42);
    // The highest tier is 14 and the mid game table weighs only entry 1, which gives 14 - 1 = 13.
    EXPECT_EQ(config.GetMysyteryBoxItemLevel(), 13);
    EXPECT_EQ(config.GetNextTimeBonus(), 120);
    EXPECT_EQ(config.GetPremiumCustomerWalkInTime(), 90);
    // Changed after the first answers. The pickers must read the level at each call, and level 2
    // is past the two steps.
    player.m_iBonusIncomeLevel = 2;
    EXPECT_EQ(config.GetNextTimeBonus(), 0);
}

// ---- the enable hook ----

TEST(GameplayConfiguration, AMissingLikesRequirementBecomes5000Likes)
{
    const QuietLog quiet;
    cGameplayConfiguration config;
    Log::Capture capture;
    // The default requirement has tier -1 and amount 0, which the hook takes as missing: it logs
    // that and puts 5000 likes in its place.
    config.OnEnable();
    EXPECT_TRUE(capture.Contains("[G] Get x likes requirement was NULL!"));
    EXPECT_EQ(config.m_Get5000LikesReq.CompareTo(cCurrencyTier(0, 5000.0, false)), 0);

    // Drops the line logged by the first call, so the next check sees only what the second one
    // writes.
    capture.Clear();
    config.m_Get5000LikesReq = cCurrencyTier(0, 250.0, false);
    config.OnEnable();
    EXPECT_FALSE(capture.Contains("likes requirement"));
    // A requirement that is set keeps its own amount; the hook only fills a gap.
    EXPECT_DOUBLE_EQ(config.m_Get5000LikesReq.m_Currency, 250.0);
}

TEST(GameplayConfiguration, CurvesAreBuiltWhenEnabled)
{
    const QuietLog quiet;
    cGameplayConfiguration config;
    config.m_Get5000LikesReq = cCurrencyTier(0, 5000.0, false);
    EXPECT_FALSE(config.m_CakeSquidge.IsSet());
    // A curve that has not been built answers 0 for its value and its last key time, so callers
    // get a number without testing IsSet first.
    EXPECT_EQ(config.m_CakeSquidge.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(config.m_CakeSquidge.LastKeyTime(), 0.0f);

    // Filling in the keys does not build the curve. Evaluate works on what OnEnable makes of them,
    // so a change to the keys needs another OnEnable.
    config.m_CakeSquidge.m_Keys = {{0.0f, 1.0f}, {0.1f, 0.5f}, {0.3f, 1.0f}};
    config.m_SpawnTimerVariation.m_Keys = {{0.0f, 2.0f}, {1.0f, 4.0f}};
    config.m_SpawnTimerVariation.m_sPost = "loop";
    config.OnEnable();
    EXPECT_FLOAT_EQ(config.m_CakeSquidge.Evaluate(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(config.m_CakeSquidge.LastKeyTime(), 0.3f);
    // Halfway between the keys (0, 2) and (1, 4), which gives 3.
    EXPECT_FLOAT_EQ(config.m_SpawnTimerVariation.Evaluate(0.5f), 3.0f);
    EXPECT_EQ(config.m_SpawnTimerVariation.Curve().m_PostWrap, AnimationCurve::eWrapMode::LOOP);

    // A malformed curve is logged and left empty.
    Log::Capture capture;
    // A key needs a time and a value, and this one has a single number.
    config.m_CakeSquidge.m_Keys = {{0.0f}};
    config.OnEnable();
    EXPECT_TRUE(capture.Contains("m_CakeSquidge is not usable"));
    // The curve built by the earlier call must be dropped too, or the old shape would live on
    // behind keys that no longer match it.
    EXPECT_FALSE(config.m_CakeSquidge.IsSet());
    EXPECT_EQ(config.m_CakeSquidge.Evaluate(0.1f), 0.0f);
}

// ---- value checks ----

struct ValueCase
{
    const char* m_sName;
    // Breaks one thing in an otherwise playable configuration; the template lambdas in the list
    // below are stored here.
    std::function<void(cGameplayConfiguration&)> m_Damage;
    // The name the problem has to start with. It carries an index such as [1] when a single entry
    // of a table is at fault.
    const char* m_sKey;
};

// A configuration that plays: the defaults plus the tables the data must fill.
cGameplayConfiguration PlayableConfiguration()
{
    // The defaults alone do not pass the checks: their tables and curves are empty and the likes
    // requirement is not set. One entry in each is enough.
    cGameplayConfiguration c;
    c.m_iMysteryBox_StartGameRewardLevels = {1};
    c.m_iMysteryBox_MidGameRewardLevels = {1};
    c.m_iMysteryBox_EndGameRewardLevels = {1};
    c.m_BonusIncomeTimeIncreases = {60};
    c.m_PremiumCustomerWalkInTimes = {60};
    c.m_SpawnTimerVariation.m_Keys = {{0.0f, 5.0f}};
    c.m_CakeSquidge.m_Keys = {{0.0f, 1.0f}};
    c.m_Get5000LikesReq = cCurrencyTier(0, 5000.0, false);
    return c;
}

class ValueChecks : public ::testing::TestWithParam<ValueCase>
{
};

// The ground for the cases that follow: since this configuration has no problem, one reported
// after a change was caused by that change.
TEST(GameplayConfiguration, APlayableConfigurationHasNoProblem)
{
    EXPECT_EQ(PlayableConfiguration().CheckValues(), std::vector<std::string>());
}

TEST_P(ValueChecks, EachUnplayableValueIsNamed)
{
    cGameplayConfiguration config = PlayableConfiguration();
    GetParam().m_Damage(config);
    const std::vector<std::string> problems = config.CheckValues();
    // Exactly one, so a single bad value must not set off a second message from another check.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The colon keeps a longer field name from passing.
    EXPECT_EQ(problems[0].rfind(std::string(GetParam().m_sKey) + ": ", 0), 0u) << problems[0];
}

// A range turned upside down is reported under its lower field, whichever end was changed: the end
// game maximum of 1 lies below the default minimum of 302, and the minimum is named.
INSTANTIATE_TEST_SUITE_P(
    GameplayConfiguration, ValueChecks,
    ::testing::Values(
        ValueCase{"PhasesUpsideDown", [](auto& c) { c.m_iMidGamePhase = 30; }, "m_iMidGamePhase"},
        ValueCase{"BalloonRangeUpsideDown", [](auto& c) { c.m_iBalloonTimeMin = 31; }, "m_iBalloonTimeMin"},
        ValueCase{"ShopRangeUpsideDown", [](auto& c) { c.m_iFreeItemVideoMaxTime_EndGame = 1; },
                  "m_iFreeItemVideoMinTime_EndGame"},
        ValueCase{"NoPositiveWeight", [](auto& c) { c.m_iMysteryBox_MidGameRewardLevels = {0}; },
                  "m_iMysteryBox_MidGameRewardLevels"},
        ValueCase{"EmptyWeights", [](auto& c) { c.m_iMysteryBox_EndGameRewardLevels.clear(); },
                  "m_iMysteryBox_EndGameRewardLevels"},
        ValueCase{"NegativeWeight",
                  [](auto& c) {
                      // The total of 4 is still positive, so only the negative entry is at fault
                      // and the problem carries its index.
                      c.m_iMysteryBox_StartGameRewardLevels = {5, -1};
                  },
                  "m_iMysteryBox_StartGameRewardLevels[1]"},
        ValueCase{"OversizeWeights",
                  [](auto& c) {
                      // Each weight is fine by itself but the sum passes the 32-bit limit, so the
                      // table as a whole is named, without an index.
                      c.m_iMysteryBox_StartGameRewardLevels = {INT32_TOP, 1};
                  },
                  "m_iMysteryBox_StartGameRewardLevels"},
        ValueCase{"EmptyBonusSteps", [](auto& c) { c.m_BonusIncomeTimeIncreases.clear(); },
                  "m_BonusIncomeTimeIncreases"},
        ValueCase{"ZeroBonusStep",
                  [](auto& c) {
                      c.m_BonusIncomeTimeIncreases = {60, 0};
                  },
                  "m_BonusIncomeTimeIncreases[1]"},
        ValueCase{"EmptyWalkInTable", [](auto& c) { c.m_PremiumCustomerWalkInTimes.clear(); },
                  "m_PremiumCustomerWalkInTimes"},
        ValueCase{"NegativeVariation", [](auto& c) { c.m_PremiumCustomerWalkInVariation = -1; },
                  "m_PremiumCustomerWalkInVariation"},
        ValueCase{"CurveWithoutKeys", [](auto& c) { c.m_SpawnTimerVariation.m_Keys.clear(); },
                  "m_SpawnTimerVariation"},
        ValueCase{"MalformedCurve", [](auto& c) { c.m_CakeSquidge.m_sPre = "sideways"; }, "m_CakeSquidge"},
        ValueCase{"StillSpawnRhythm", [](auto& c) { c.m_SpawnTimerIncrement = 0.0f; },
                  "m_SpawnTimerIncrement"},
        ValueCase{"EarningTakesNoTime", [](auto& c) { c.m_fVIPPass_CustomerEatingSpeedIncrease = 1.0f; },
                  "m_fVIPPass_CustomerEatingSpeedIncrease"},
        ValueCase{"OfflinePenalty", [](auto& c) { c.m_fVIPPass_OfflineEarningsIncrease = -0.5f; },
                  "m_fVIPPass_OfflineEarningsIncrease"},
        ValueCase{"SlotsTakenAway", [](auto& c) { c.m_iVIPPass_NumberOfExtraSlots = -1; },
                  "m_iVIPPass_NumberOfExtraSlots"},
        ValueCase{"GemsTakenAway", [](auto& c) { c.m_iVIPPass_GemsPerDay = -10; }, "m_iVIPPass_GemsPerDay"},
        ValueCase{"NoLikesRequirement", [](auto& c) { c.m_Get5000LikesReq = cCurrencyTier(-1, 0.0, false); },
                  "m_Get5000LikesReq"},
        ValueCase{"PlainLink", [](auto& c) { c.m_ShareStoreLink = "http://example.com"; },
                  "m_ShareStoreLink"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.m_sName); });

// ---- the data file ----

TEST(GameplayConfigurationData, TheGamesFileLoadsCleanlyAndListsEveryField)
{
    const QuietLog quiet;
    // Points the process-wide data path at the game's own data folder, so this test reads the file
    // the game uses and not a made-up one.
    Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
    // Has to exist before Load, since it gathers the warnings raised while the file is read.
    Json::WarningCollector collector;
    Log::Capture capture;
    cGameplayConfiguration config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(collector.Lines(), std::vector<std::string>());
    // The hook's message about a missing likes requirement begins with this mark, so its absence
    // shows that the file supplies one.
    EXPECT_FALSE(capture.Contains("[G]"));
    EXPECT_EQ(config.CheckValues(), std::vector<std::string>());

    std::vector<std::string> problems;
    cGameplayConfiguration::ValidateDataFile(problems);
    EXPECT_EQ(problems, std::vector<std::string>());

    // Every field is in the file, in the code's order, so the whole tuning reads in one place.
    nlohmann::ordered_json file;
    std::string error;
    // The file is read again as plain JSON, because the loaded object cannot tell a key that was
    // present from a field that kept its default.
    const auto text = Files::ReadText(Paths::Join(Paths::ReadOnly(), cGameplayConfiguration::DATA_FILE));
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(Json::Parse(*text, file, error)) << error;
    // Writing a default object gives the field names in the order of the code. The ordered JSON
    // type keeps that order, which the comparison of the two lists needs.
    const ordered_json fields = Json::Write(cGameplayConfiguration());
    std::vector<std::string> fileKeys;
    std::vector<std::string> fieldKeys;
    for (auto it = file.begin(); it != file.end(); ++it)
        fileKeys.push_back(it.key());
    for (auto it = fields.begin(); it != fields.end(); ++it)
        fieldKeys.push_back(it.key());
    EXPECT_EQ(fileKeys, fieldKeys);

    // The pickers have something to pick from in every phase.
    EXPECT_GT(config.GetMaxBonusTimeIncreases(), 0);
    EXPECT_TRUE(config.m_SpawnTimerVariation.IsSet());
    EXPECT_TRUE(config.m_CakeSquidge.IsSet());
    EXPECT_FLOAT_EQ(config.m_CakeSquidge.Evaluate(0.0f), 1.0f);
    // The curve must end at the value 1 it started from.
    EXPECT_FLOAT_EQ(config.m_CakeSquidge.Evaluate(config.m_CakeSquidge.LastKeyTime()), 1.0f);
    EXPECT_EQ(config.m_StartingCoins, 10000);
}

// Gives each test its own empty data folder, so a test decides by calling Write whether there is a
// file and what it holds.
class GameplayConfigurationFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Paths::SetReadOnly(m_Folder.Path());
        // The data file lies in the config subfolder, which has to exist before Write can put it
        // there.
        Files::MakeFolders(m_Folder.File("config"));
    }
    void TearDown() override
    {
        // The path is global and points into the temporary folder. It is moved away here, while
        // the folder still exists, as members are destroyed only after TearDown.
        Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
        Log::SetEcho(true);
    }

    void Write(std::string_view text)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(cGameplayConfiguration::DATA_FILE), text));
    }

    TempFolder m_Folder;
};

TEST_F(GameplayConfigurationFile, BadKeysAreReportedWithTheirPathAndSkipped)
{
    Write(R"({
        "m_iMidGamePhase": "fourteen",
        "m_iEndGamePhase": 20,
        "m_iMysteryBox_StartGameRewardLevels": [5, 2.5, 1],
        "m_SpawnTimerVariation": {"keys": [[0, 3], [1, "slow"]], "speed": 2},
        "m_Get5000LikesReq": {"m_Tier": 0, "m_Currency": 5000},
        "m_bSkipUpgradeTimers": 1,
        "m_sColour": "pink"
    })");
    Json::WarningCollector collector;
    cGameplayConfiguration config;
    // Bad keys do not make the load fail. It returns true, and only the collected lines tell what
    // was skipped.
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(
        collector.Lines(),
        (std::vector<std::string>{
            "config/gameplay.json: m_iMidGamePhase: expected a whole number, found string",
            "config/gameplay.json: m_iMysteryBox_StartGameRewardLevels[1]: expected a whole number, found a "
            "decimal",
            "config/gameplay.json: m_SpawnTimerVariation.keys[1][1]: expected a number, found string",
            "config/gameplay.json: m_SpawnTimerVariation.speed: unknown key",
            "config/gameplay.json: m_bSkipUpgradeTimers: expected a boolean, found number",
            "config/gameplay.json: m_sColour: unknown key",
        }));
    // Good keys are read; bad ones keep the code's value.
    EXPECT_EQ(config.m_iMidGamePhase, 14);
    EXPECT_EQ(config.m_iEndGamePhase, 20);
    // The file gave the number 1, which is not taken for true: the field shows its default, and
    // the mismatch is reported above.
    EXPECT_TRUE(config.m_bSkipUpgradeTimers);
    // The bad entry 2.5 becomes 0 and is not left out. The position of a weight decides its tier,
    // so dropping it would move the last weight one tier up.
    EXPECT_EQ(config.m_iMysteryBox_StartGameRewardLevels, (List<std::int32_t>{5, 0, 1}));
}

TEST_F(GameplayConfigurationFile, TheDataCheckAddsUnplayableValues)
{
    // 30 is above the default end game limit of 24. The fields left out of the file keep defaults
    // that are not playable either, which brings in further problems.
    Write(R"({"m_iMidGamePhase": 30, "m_Unknown": true})");
    std::vector<std::string> problems;
    cGameplayConfiguration::ValidateDataFile(problems);
    // A lower bound, because the other defaults add lines of their own. Only the first two have a
    // fixed place: what is wrong with the reading comes before what is wrong with the values.
    ASSERT_GE(problems.size(), 3u);
    EXPECT_EQ(problems[0], "config/gameplay.json: m_Unknown: unknown key");
    EXPECT_EQ(problems[1].rfind("config/gameplay.json: m_iMidGamePhase: is above m_iEndGamePhase", 0), 0u);
    // Looks for the text in any line, for problems whose place in the list is not fixed.
    const auto mentions = [&problems](const std::string& text)
    {
        return std::any_of(problems.begin(), problems.end(),
                           [&text](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("config/gameplay.json: m_PremiumCustomerWalkInTimes: needs at least one entry"));
    // The hook would replace this missing requirement with 5000 likes. The check must still report
    // it, so it has to judge the value before that replacement.
    EXPECT_TRUE(mentions("config/gameplay.json: m_Get5000LikesReq: must be a positive amount"));
}

TEST_F(GameplayConfigurationFile, AMissingOrBrokenFileKeepsTheDefaults)
{
    Json::WarningCollector collector;
    cGameplayConfiguration config;
    Log::Capture capture;
    // Nothing has been written yet, so the file does not exist. Load says so by returning false
    // and leaves the defaults in place.
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(collector.Lines(),
              (std::vector<std::string>{"config/gameplay.json: (document): file is missing"}));
    EXPECT_EQ(config.m_StartingCoins, 10000);
    // The enable hook still ran.
    EXPECT_TRUE(capture.Contains("[G] Get x likes requirement was NULL!"));
    EXPECT_EQ(config.m_Get5000LikesReq.CompareTo(cCurrencyTier(0, 5000.0, false)), 0);

    // The closing brace is missing. The 5 could be read before the error shows, but no part of a
    // broken document may reach the fields.
    Write(R"({"m_StartingCoins": 5)");
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.m_StartingCoins, 10000);
    std::vector<std::string> problems;
    cGameplayConfiguration::ValidateDataFile(problems);
    // The defaults would fail several value checks, yet only the document itself is reported: a
    // file that cannot be parsed has no values to judge.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("config/gameplay.json: (document): ", 0), 0u);
}
} // namespace
