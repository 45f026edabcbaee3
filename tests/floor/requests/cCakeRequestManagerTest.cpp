/*
 * Tests how the next requested tier is chosen, and how the lists and timers behind that choice
 * follow the game's events. Chooser puts a manager with one band on a scripted context, whose
 * dice, picks and player state the tests set directly. The table of GetLevel cases walks the
 * decision from the tutorials down to the duplicate check, comparing the tier, the number of rolls
 * drawn and the locked requests remembered. Later tests call the event handlers by hand and read
 * the lists after each step. The last one puts the manager in a scene and raises the real events,
 * then destroys it and counts the listeners left.
 */
#include "floor/requests/cCakeRequestManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "floor/requests/cMergeItemRequest.h"
#include "services/adverts/AdFrameworkManager.h"
#include "tests/floor/requests/CakeRequestTestContext.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Lists = std::vector<int>;

// A chooser on a scripted context, with one band (the code's defaults unless the case changes it).
struct Chooser
{
    cCakeRequestManager m_Manager;
    // Points into the context that m_Manager holds, so it is good only as long as the manager
    // keeps that context.
    CakeRequestTestContext* m_Context = nullptr;

    // The band callback runs before SetDatas takes the band, so a case changes only the fields it
    // names and the rest stay at their defaults.
    explicit Chooser(const std::function<void(cCakeRequestData&)>& band = {})
    {
        auto context = std::make_unique<CakeRequestTestContext>();
        m_Context = context.get();
        m_Manager.SetContext(std::move(context));
        cCakeRequestData data;
        // The highest tier in the one-band cases stays below 29, so this band is in force whatever
        // else a case sets.
        data.m_iMaxTierForThisData = 29;
        if (band)
        {
            band(data);
        }
        m_Manager.SetDatas({data});
    }
};

// ---- GetLevel: one row per branch, with the rolls each branch draws ----

struct LevelCase
{
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* m_sName;
    // Left empty, the band keeps its defaults.
    std::function<void(cCakeRequestData&)> m_Band;
    std::function<void(CakeRequestTestContext&, cCakeRequestManager&)> m_Setup;
    // Dice in the order they are drawn. The count must match exactly: a missing or an extra roll
    // fails the case even when the tier is right.
    std::vector<int> m_Rolls;
    int m_iExpected;
    int m_iLockedRequests = 0; // MaxCakeRequested calls expected
};

// GoogleTest finds this by argument lookup. Without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.m_sName;
}

class GetLevelBranches : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(GetLevelBranches, ChoosesTheTierOfItsBranch)
{
    const LevelCase& c = GetParam();
    Chooser chooser(c.m_Band);
    CakeRequestTestContext& context = *chooser.m_Context;
    // Calling an empty std::function throws, and some cases have no setup.
    if (c.m_Setup)
    {
        c.m_Setup(context, chooser.m_Manager);
    }
    context.m_Rolls.assign(c.m_Rolls.begin(), c.m_Rolls.end());

    EXPECT_EQ(chooser.m_Manager.GetLevel(false), c.m_iExpected);
    // Proves which branches were passed: two paths can end at the same tier, but a skipped or
    // added chance test changes the number of rolls.
    EXPECT_EQ(context.m_iRollsDrawn, static_cast<int>(c.m_Rolls.size())) << "rolls drawn";
    EXPECT_EQ(context.m_iMaxCakeRequestedCalls, c.m_iLockedRequests) << "locked requests remembered";
}

using Ctx = CakeRequestTestContext;
using Mgr = cCakeRequestManager;

// Cases that do not say otherwise rest on the context's own state: quick-buy tier 2, highest tier
// 5, top tier 9. A roll passes when it is at or below its chance. With the default band the usual
// order is the owned roll (50), the above-max-tier roll (50), then the duplicate roll, so {51, 50}
// reaches a locked pick and {51, 51, 90} a lacking cake.
const LevelCase LEVEL_CASES[] = {
    // 1. Before NEW_LIKES.
    {"BeforeNewLikesTheHighestOwnedCake",
     {},
     [](Ctx& c, Mgr& m)
     {
         c.m_bNewLikesDone = false;
         m.m_AvailableCakes = {1, 3};
         // The highest is taken over the board and the tables together: 7 beats the board's 3.
         m.m_InUseCakes = {7};
     },
     {},
     7},
    {"BeforeNewLikesWithNoBoardCakeTheQuickBuyTierEvenWithTableCakes",
     {},
     [](Ctx& c, Mgr& m)
     {
         c.m_bNewLikesDone = false;
         // A cake on a table does not count by itself here: with no board cake the answer is
         // quick-buy tier 2, not 4.
         m.m_InUseCakes = {4};
     },
     {},
     2},
    {"BeforeNewLikesANegativeQuickBuyTierGivesZero",
     {},
     [](Ctx& c, Mgr&)
     {
         c.m_bNewLikesDone = false;
         c.m_iQuickBuy = -3;
     },
     {},
     0},
    // 2. MERGING tutorial.
    {"MergingTutorialOneAboveQuickBuy", {}, [](Ctx& c, Mgr&) { c.m_bMerging = true; }, {}, 3},
    {"MergingTutorialAtTheTopTierOneAboveTheTop",
     {},
     [](Ctx& c, Mgr&)
     {
         c.m_bMerging = true;
         // The quick-buy tier is clamped before one is added, not after, so 9 gives 10 although
         // the top tier is 9.
         c.m_iQuickBuy = 9;
     },
     {},
     10},
    {"MergingTutorialWithANegativeQuickBuyTier",
     {},
     [](Ctx& c, Mgr&)
     {
         c.m_bMerging = true;
         // Clamped to 0 first, then raised by one: -4 gives 1, not -3.
         c.m_iQuickBuy = -4;
     },
     {},
     1},
    // 3. A request saved at the last quit, unchanged (no duplicate check).
    {"SavedRequestFirst",
     {},
     [](Ctx& c, Mgr& m)
     {
         c.m_SavedRequests = {7, 2};
         // Three open requests for 7 already reach the default duplicate limit of 3, so a checked
         // choice would have been changed to another tier.
         m.m_CurrentRequests = {7, 7, 7};
     },
     {},
     7},
    // 4. Below the quick-buy tier once the advert time has passed.
    {"AdTimePassedBelowQuickBuy", {}, [](Ctx&, Mgr& m) { m.m_fAdTimer = 91.0f; }, {100}, 1},
    {"AdTimeZeroNeverBelowQuickBuy",
     [](cCakeRequestData& d) { d.m_fAdTime = 0.0f; },
     [](Ctx&, Mgr& m)
     {
         // An advert time of 0 turns the rule off however high the timer is. No advert roll is
         // drawn, so the single 1 is the owned roll.
         m.m_fAdTimer = 1000.0f;
         m.m_AvailableCakes = {4};
     },
     {1},
     4},
    {"AdRollAboveItsChanceFallsThroughToOwnedCakes",
     [](cCakeRequestData& d) { d.m_fADLowerThanQBChance = 30.0f; },
     [](Ctx&, Mgr& m)
     {
         // The timer has passed, but roll 31 fails against the chance of 30. The next roll, 1, is
         // the owned roll and leads to board cake 4.
         m.m_fAdTimer = 91.0f;
         m.m_AvailableCakes = {4};
     },
     {31, 1},
     4},
    // OwnTheCakeInGrid.
    {"LastFreeTableAsksForAnOwnedCake",
     [](cCakeRequestData& d) { d.m_bLastSlotAlwaysOwned = true; },
     [](Ctx& c, Mgr& m)
     {
         // On the last free table the owned roll is skipped, which is why this case draws no dice.
         c.m_iFreeRequestSlots = 1;
         m.m_AvailableCakes = {4};
     },
     {},
     4},
    {"LastSlotRuleWaitsForTheLastFreeTable",
     [](cCakeRequestData& d) { d.m_bLastSlotAlwaysOwned = true; },
     [](Ctx& c, Mgr& m)
     {
         // With two tables free the rule does not apply. The three rolls of 80 fail the owned,
         // above-max-tier and duplicate chances in turn, which leaves the lacking cake 3.
         c.m_iFreeRequestSlots = 2;
         m.m_NonOwnedUnlockedCakes = {3};
     },
     {80, 80, 80},
     3},
    {"NoMergeForTooLongForcesNonOwnedCakes",
     {},
     [](Ctx&, Mgr& m) { m.m_fTimeSinceLastMerge = 0.0f; },
     {10},
     6,
     1},
    {"MergeTimerZeroNeverForces",
     [](cCakeRequestData& d) { d.m_fMergeTimerForceNonOwned = 0.0f; },
     [](Ctx&, Mgr& m)
     {
         // A force time of 0 turns the rule off, so a merge timer standing at 0 does not count as
         // expired and the owned roll is still drawn.
         m.m_fTimeSinceLastMerge = 0.0f;
         m.m_AvailableCakes = {2};
     },
     {1},
     2},
    {"OwnedRollAtItsChanceSucceeds",
     {},
     [](Ctx& c, Mgr& m)
     {
         m.m_AvailableCakes = {2, 3};
         // A pick is an index from 0 into the candidates: 1 takes the second of {2, 3}.
         c.m_Picks = {1};
     },
     {50},
     3},
    {"OwnedRollAboveItsChanceAsksForALackingCake",
     {},
     [](Ctx&, Mgr& m) { m.m_NonOwnedUnlockedCakes = {4}; },
     {51, 51, 90},
     4},
    {"NewTierCoolDownUsesItsOwnChances",
     [](cCakeRequestData& d)
     {
         // The normal chance of 100 would pass roll 1 and ask for an owned cake. The cool-down's
         // two zeros fail both rolls instead, and after the failed duplicate roll of 100 the
         // lacking cake 2 is left.
         d.m_fOwnedCakeChance = 100.0f;
         d.m_fCoolDown_OwnedCakeChance = 0.0f;
         d.m_fCoolDown_NonOwnedCake_AboveMaxTierChance = 0.0f;
     },
     [](Ctx&, Mgr& m)
     {
         m.m_fCooldownTimer = 5.0f;
         m.m_NonOwnedUnlockedCakes = {2};
     },
     {1, 1, 100},
     2},
    // SelectOwnedCake.
    {"CannotAffordQuickBuyAsksForTheHighestOwnedCake",
     {},
     [](Ctx& c, Mgr& m)
     {
         c.m_bCanAfford = false;
         m.m_AvailableCakes = {1, 3};
         // The table cake counts as owned, so 6 wins over the board's 3. The second roll is the
         // one for not affording quick buy, and 100 passes at its default chance.
         m.m_InUseCakes = {6};
     },
     {1, 100},
     6},
    {"CannotAffordRollAboveItsChanceGoesOn",
     [](cCakeRequestData& d) { d.m_fCantAffordQBPickHighestTier = 40.0f; },
     [](Ctx& c, Mgr& m)
     {
         // Roll 41 fails against 40, so the choice goes on to the board cakes.
         c.m_bCanAfford = false;
         m.m_AvailableCakes = {1};
     },
     {1, 41},
     1},
    {"UniqueBoardCakePreferred",
     {},
     [](Ctx&, Mgr& m)
     {
         m.m_AvailableCakes = {2, 3};
         // Tier 2 is already asked for, so only 3 is left to pick from. With no cake on a table
         // there is no roll between board and table.
         m.m_CurrentRequests = {2};
     },
     {1},
     3},
    {"AllBoardCakesRequestedStillPicksFromTheBoard",
     {},
     [](Ctx& c, Mgr& m)
     {
         m.m_AvailableCakes = {2, 3};
         // Leaving out the requested tiers would empty the list, so the pick is made from the
         // whole board list again.
         m.m_CurrentRequests = {2, 3};
         c.m_Picks = {1};
     },
     {1},
     3},
    {"BoardCakeOnASuccessfulAvailableRoll",
     {},
     [](Ctx&, Mgr& m)
     {
         m.m_AvailableCakes = {2};
         m.m_InUseCakes = {6};
     },
     {1, 50},
     2},
    {"TableCakeOnAFailedAvailableRoll",
     {},
     [](Ctx&, Mgr& m)
     {
         m.m_AvailableCakes = {2};
         // One more than the roll in the case above: 50 still gives the board cake, 51 the table
         // cake.
         m.m_InUseCakes = {6};
     },
     {1, 51},
     6},
    {"TapCoolDownUsesTheTappedChance",
     [](cCakeRequestData& d)
     {
         // Roll 1 fails against 0 and would pass against 100, so getting table cake 6 shows that
         // this chance applies while the tap timer runs.
         d.m_fOwnedCake_AvailableChance = 0.0f;
         d.m_fNotTapped_OwnedCake_AvailableChance = 100.0f;
     },
     [](Ctx&, Mgr& m)
     {
         m.m_fTappedCooldownTimer = 5.0f;
         m.m_AvailableCakes = {2};
         m.m_InUseCakes = {6};
     },
     {1, 1},
     6},
    {"NoBoardCakeATableCake", {}, [](Ctx&, Mgr& m) { m.m_InUseCakes = {5}; }, {1}, 5},
    {"NothingOwnedARandomUnlockedTier",
     {},
     [](Ctx& c, Mgr& m)
     {
         m.m_iMinDropLevel = 1;
         // The unlocked tiers run from the minimum drop level 1 to the highest tier 5, and index 2
         // among them is tier 3.
         c.m_Picks = {2};
     },
     {1},
     3},
    // SelectNonOwnedCake and PickLockedCake.
    {"LockedPickAsksForTheNextTier", {}, {}, {51, 50}, 6, 1},
    {"NoFreeBoardSlotUsesTheFullBoardChance",
     [](cCakeRequestData& d) { d.m_fGridSpace0_NonOwnedCake_AboveMaxTierChance = 0.0f; },
     [](Ctx& c, Mgr& m)
     {
         // A full board has its own chance for a locked cake. At 0 it fails even roll 1, and the
         // duplicate roll of 100 fails as well.
         c.m_iFreeSlots = 0;
         m.m_NonOwnedUnlockedCakes = {2};
     },
     {51, 1, 100},
     2},
    {"OneLockedRequestOpenFewServedGivesARandomUnlockedTier",
     {},
     [](Ctx& c, Mgr& m)
     {
         // Tier 6 is above the highest tier 5, so this is an open locked request. With only 10
         // served since, the locked pick is refused, index 4 of the tiers 0 to 5 is asked for, and
         // no new locked request is remembered.
         m.m_CurrentRequests = {6};
         c.m_iServedSinceMax = 10;
         c.m_Picks = {4};
     },
     {51, 50},
     4},
    {"AfterEnoughServedASecondLockedRequest",
     {},
     [](Ctx& c, Mgr& m)
     {
         m.m_CurrentRequests = {6};
         // Enough customers have been served, so a second locked request is allowed and is
         // remembered like the first.
         c.m_iServedSinceMax = 100;
     },
     {51, 50},
     6,
     1},
    {"OnlyOneRuleOffAllowsASecondLockedRequestAtOnce",
     [](cCakeRequestData& d) { d.m_bOnlyOneLockedRequest = false; },
     [](Ctx&, Mgr& m) { m.m_CurrentRequests = {6}; },
     {51, 50},
     6,
     1},
    {"LockedPickAtTheTopTierAsksForTheTopTier", {}, [](Ctx& c, Mgr&) { c.m_iHighest = 9; }, {51, 50}, 9, 1},
    {"DuplicateRollRepeatsAnOpenRequestButNotTheLockedOne",
     {},
     [](Ctx&, Mgr& m)
     {
         // The duplicate roll passes, but 6 is above the highest tier 5 and may not be repeated
         // that way, which leaves 3.
         m.m_CurrentRequests = {6, 3};
         m.m_NonOwnedUnlockedCakes = {4};
     },
     {51, 51, 50},
     3},
    {"OnlyTheLockedRequestOpenGivesARandomUnlockedTier",
     {},
     [](Ctx& c, Mgr& m)
     {
         m.m_CurrentRequests = {6};
         c.m_Picks = {2};
     },
     {51, 51, 100},
     2},
    // DuplicateCheck.
    {"DuplicateLimitGivesTheHighestOwnedTier",
     {},
     [](Ctx&, Mgr& m)
     {
         // The board cake 4 is chosen first, and three open requests for it reach the limit. The
         // replacement is the highest owned tier, 6 from the table.
         m.m_CurrentRequests = {4, 4, 4};
         m.m_AvailableCakes = {4};
         m.m_InUseCakes = {6};
     },
     {1, 1},
     6},
    {"DuplicateLimitGivesTheHighestMergedTierWhenThatIsOwned",
     {},
     [](Ctx&, Mgr& m)
     {
         m.m_CurrentRequests = {4, 4, 4};
         // The highest owned tier is 4 itself, so it cannot replace the choice. The highest merged
         // tier, 5, does.
         m.m_AvailableCakes = {4};
     },
     {1},
     5},
    {"DuplicateLimitGivesOneBelowWhenAllAgree",
     {},
     [](Ctx& c, Mgr& m)
     {
         // Now the highest owned and the highest merged tier are both the refused 4, so the answer
         // steps down by one to 3.
         c.m_iHighest = 4;
         m.m_CurrentRequests = {4, 4, 4};
         m.m_AvailableCakes = {4};
     },
     {1},
     3},
    {"DuplicateLimitAtTierZeroGivesOneAbove",
     {},
     [](Ctx& c, Mgr& m)
     {
         // There is no tier below 0, so the step goes up to 1 instead.
         c.m_iHighest = 0;
         m.m_CurrentRequests = {0, 0, 0};
         m.m_AvailableCakes = {0};
     },
     {1},
     1},
    {"TheBandsDuplicateLimitApplies",
     [](cCakeRequestData& d) { d.m_iDupiicateMax = 2; },
     [](Ctx&, Mgr& m)
     {
         // Two open requests would be under the default limit of 3, so the change from 4 to 5
         // comes from the band's own limit of 2.
         m.m_CurrentRequests = {4, 4};
         m.m_AvailableCakes = {4};
     },
     {1},
     5},
};

INSTANTIATE_TEST_SUITE_P(CakeRequestManager, GetLevelBranches, ::testing::ValuesIn(LEVEL_CASES),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.m_sName; });

TEST(CakeRequestManager, BelowQuickBuyRequestRestartsTheAdTimer)
{
    Chooser chooser;
    chooser.m_Manager.m_fAdTimer = 91.0f;
    chooser.m_Context->m_Rolls = {1};
    EXPECT_EQ(chooser.m_Manager.GetLevel(false), 1);
    // Without the restart the elapsed timer would send the following requests below the quick-buy
    // tier too.
    EXPECT_FLOAT_EQ(chooser.m_Manager.m_fAdTimer, 0.0f);
}

// ---- the chance tests of a band ----

TEST(CakeRequestData, AboveMaxTierChanceFollowsTheFreeBoardSlots)
{
    cCakeRequestData data;
    data.m_fCoolDown_NonOwnedCake_AboveMaxTierChance = 10.0f;
    data.m_fGridSpace0_NonOwnedCake_AboveMaxTierChance = 20.0f;
    data.m_fGridSpace1_NonOwnedCake_AboveMaxTierChance = 30.0f;
    data.m_fGridSpace2_NonOwnedCake_AboveMaxTierChance = 40.0f;
    data.m_fNonOwnedCake_AboveMaxTierChance = 50.0f;
    struct Row
    {
        bool m_bCoolDown;
        int m_iFreeSlots;
        int m_iChance;
    };
    // The cool-down chance goes before the slot count, a negative count is treated as 0, and from
    // three free slots on the ordinary chance applies.
    const Row rows[] = {{true, 0, 10},  {true, 5, 10},  {false, -1, 20}, {false, 0, 20},
                        {false, 1, 30}, {false, 2, 40}, {false, 3, 50},  {false, 16, 50}};
    for (const Row& row : rows)
    {
        EXPECT_TRUE(data.AboveMaxTierChance(row.m_bCoolDown, row.m_iFreeSlots, row.m_iChance))
            << row.m_bCoolDown << " " << row.m_iFreeSlots;
        // Testing the chance and the next roll up pins down which field was used: with two free
        // slots 40 passes and 41 fails.
        EXPECT_FALSE(data.AboveMaxTierChance(row.m_bCoolDown, row.m_iFreeSlots, row.m_iChance + 1))
            << row.m_bCoolDown << " " << row.m_iFreeSlots;
    }
}

TEST(CakeRequestData, ChanceHundredAlwaysPassesAndZeroNever)
{
    // Dice run from 1 to 100 and pass at or below the chance, so the lowest roll already fails at
    // 0 and the highest still passes at 100.
    for (int roll = 1; roll <= 100; ++roll)
    {
        EXPECT_TRUE(cCakeRequestData::Passes(100.0f, roll));
        EXPECT_FALSE(cCakeRequestData::Passes(0.0f, roll));
    }
    cCakeRequestData data;
    EXPECT_FALSE(data.CheckCantAffordQB(true, 1)) << "an affordable quick-buy cake never forces";
    EXPECT_TRUE(data.CheckCantAffordQB(false, 100));
}

TEST(CakeRequestData, ChecksRefuseUnplayableBands)
{
    cCakeRequestTable table;
    EXPECT_FALSE(table.CheckValues().empty()) << "an empty band list";
    table.m_Datas.resize(2);
    // Two default bands share one bound, which the check refuses, so one of them is moved first.
    table.m_Datas[1].m_iMaxTierForThisData = 12;
    EXPECT_TRUE(table.CheckValues().empty());
    table.m_Datas[0].m_fOwnedCakeChance = 120.0f;
    table.m_Datas[1].m_iDupiicateMax = 0;
    table.m_Datas[1].m_fAdTime = -1.0f;
    const std::vector<std::string> problems = table.CheckValues();
    // One problem for each broken field, listed in band order, so the first entry belongs to band
    // 0.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("m_Datas[0].m_fOwnedCakeChance"), std::string::npos);
    table.m_Datas[0] = cCakeRequestData();
    table.m_Datas[1] = cCakeRequestData();
    EXPECT_EQ(table.CheckValues().size(), 1u) << "two bands with one bound";
}

// ---- the band in force ----

TEST(CakeRequestManager, CurrentBandIsTheFirstSortedBoundAtOrAboveTheHighestTier)
{
    Chooser chooser;
    // Each band's duplicate limit repeats its bound and so tells below which band was picked. They
    // are handed over out of order on purpose.
    cCakeRequestData a, b, c;
    a.m_iMaxTierForThisData = 13;
    a.m_iDupiicateMax = 13;
    b.m_iMaxTierForThisData = 5;
    b.m_iDupiicateMax = 5;
    c.m_iMaxTierForThisData = 29;
    c.m_iDupiicateMax = 29;
    chooser.m_Manager.SetDatas({a, b, c});
    // A bound includes its own tier: 5 still gets band 5 and 6 moves on to 13. A highest tier
    // above the last bound, 40, keeps the last band.
    const std::pair<int, int> rows[] = {{0, 5}, {5, 5}, {6, 13}, {13, 13}, {14, 29}, {40, 29}};
    for (const auto& [highest, band] : rows)
    {
        chooser.m_Context->m_iHighest = highest;
        EXPECT_EQ(chooser.m_Manager.GetCurrentData().m_iDupiicateMax, band) << highest;
    }
}

TEST(CakeRequestManager, NoBandInDataGivesTheDefaultBand)
{
    Chooser chooser;
    // An empty list must not leave the manager without a band: the defaults take over and GetLevel
    // still works with them.
    chooser.m_Manager.SetDatas({});
    EXPECT_EQ(chooser.m_Manager.GetCurrentData().m_iDupiicateMax, 3);
    EXPECT_FLOAT_EQ(chooser.m_Manager.m_CurrentData.m_fMergeTimerForceNonOwned, 30.0f);
    chooser.m_Manager.m_AvailableCakes = {3};
    chooser.m_Context->m_Rolls = {1};
    EXPECT_EQ(chooser.m_Manager.GetLevel(false), 3);
}

TEST(CakeRequestManager, EmptyTierTableGivesNeutralTiers)
{
    Chooser chooser;
    CakeRequestTestContext& context = *chooser.m_Context;
    // -1 is the top index of a table without tiers. The quick-buy tier 2 is then clamped to 0 and
    // not to -1.
    context.m_iMaxLevel = -1;
    context.m_iHighest = 0;
    context.m_bMerging = true;
    EXPECT_EQ(chooser.m_Manager.GetLevel(false), 1) << "tier 0 clamped, plus one";
    context.m_bMerging = false;
    context.m_Rolls = {51, 50};
    EXPECT_EQ(chooser.m_Manager.GetLevel(false), 0) << "a locked pick with no tiers asks for tier 0";
}

// ---- the lists, from the events ----

TEST(CakeRequestManager, SeedsTheUnlockedTiersFromTheRecord)
{
    Chooser chooser;
    chooser.m_Context->m_iHighest = 5;
    chooser.m_Context->m_iMinDrop = 2;
    chooser.m_Manager.SeedFromPlayerRecord();
    EXPECT_EQ(chooser.m_Manager.m_iMinDropLevel, 2);
    // The range includes both ends, from the minimum drop level to the highest tier.
    EXPECT_EQ(chooser.m_Manager.m_NonOwnedUnlockedCakes, (Lists{2, 3, 4, 5}));
    chooser.m_Manager.OnNewCakeArrival(3);
    chooser.m_Manager.OnNewCakeArrival(3);
    // The board list has one entry per cake, so two arrivals give two 3s, while the lacking list
    // drops the tier once.
    EXPECT_EQ(chooser.m_Manager.m_AvailableCakes, (Lists{3, 3}));
    EXPECT_EQ(chooser.m_Manager.m_NonOwnedUnlockedCakes, (Lists{2, 4, 5}));
}

TEST(CakeRequestManager, TiersBelowTheMinimumDropLevelStayOutOfTheCakeLists)
{
    Chooser chooser;
    cCakeRequestManager& m = chooser.m_Manager;
    m.m_iMinDropLevel = 3;
    m.OnNewCakeArrival(2);
    m.OnMerge(3); // makes 3 from two 2s: the 2 is below the minimum, so it is not missed either
    m.OnCakeRemoved(1);
    m.OnCakeReturn(2);
    m.OnNewRequest(1);
    // Closes the request for 1 but does not put the served cake among those in use, as tier 1 is
    // below the minimum of 3.
    m.OnRequestFulfilled(1);
    EXPECT_EQ(m.m_AvailableCakes, (Lists{3}));
    EXPECT_TRUE(m.m_InUseCakes.empty());
    EXPECT_TRUE(m.m_NonOwnedUnlockedCakes.empty());
    m.OnNewRequest(2);
    EXPECT_EQ(m.m_CurrentRequests, (Lists{2})) << "requests take any tier";
}

TEST(CakeRequestManager, ACakeServedReturnedMergedAndRemovedMovesBetweenTheLists)
{
    Chooser chooser;
    cCakeRequestManager& m = chooser.m_Manager;
    m.OnNewCakeArrival(4);
    m.OnNewCakeArrival(4);
    m.OnNewRequest(4);
    // Does two things: closes one open request for the tier and moves one cake of it from the
    // board list to the tables.
    m.OnRequestFulfilled(4);
    EXPECT_TRUE(m.m_CurrentRequests.empty());
    EXPECT_EQ(m.m_AvailableCakes, (Lists{4}));
    EXPECT_EQ(m.m_InUseCakes, (Lists{4}));
    m.OnCakeReturn(4);
    EXPECT_EQ(m.m_AvailableCakes, (Lists{4, 4}));
    EXPECT_TRUE(m.m_InUseCakes.empty());

    // A merge of the two: the held cake leaves the pool first, then the target becomes tier 5.
    m.m_fTimeSinceLastMerge = 0.0f;
    m.OnCakeRemoved(4);
    EXPECT_EQ(m.m_AvailableCakes, (Lists{4})) << "the target still counts";
    EXPECT_TRUE(m.m_NonOwnedUnlockedCakes.empty());
    // The argument is the new tier. One cake of the tier below leaves the board list, and since
    // that was the last 4, the tier becomes lacking. The merge timer goes back to the band's 30
    // seconds.
    m.OnMerge(5);
    EXPECT_EQ(m.m_AvailableCakes, (Lists{5}));
    EXPECT_EQ(m.m_NonOwnedUnlockedCakes, (Lists{4})) << "no tier-4 cake left anywhere";
    EXPECT_FLOAT_EQ(m.m_fTimeSinceLastMerge, 30.0f);

    m.OnCakeRemoved(5);
    EXPECT_TRUE(m.m_AvailableCakes.empty());
    EXPECT_EQ(m.m_NonOwnedUnlockedCakes, (Lists{4, 5}));
}

TEST(CakeRequestManager, ANewTierStartsTheCoolDownAndDropsTiersBelowTheNewMinimum)
{
    Chooser chooser([](cCakeRequestData& d) { d.m_fCoolDown_Timer = 12.0f; });
    cCakeRequestManager& m = chooser.m_Manager;
    m.m_AvailableCakes = {0, 1, 2, 3};
    m.m_InUseCakes = {1, 4};
    m.m_NonOwnedUnlockedCakes = {0, 2};
    m.m_CurrentRequests = {0, 4};
    chooser.m_Context->m_iMinDrop = 2;
    // Reads the minimum drop level from the context again, cuts the cake lists to it and starts
    // the cool-down with the band's time.
    m.OnNewTierUnlocked();
    EXPECT_FLOAT_EQ(m.m_fCooldownTimer, 12.0f);
    EXPECT_EQ(m.m_iMinDropLevel, 2);
    EXPECT_EQ(m.m_AvailableCakes, (Lists{2, 3}));
    EXPECT_EQ(m.m_InUseCakes, (Lists{4}));
    EXPECT_EQ(m.m_NonOwnedUnlockedCakes, (Lists{2}));
    EXPECT_EQ(m.m_CurrentRequests, (Lists{0, 4})) << "open requests are kept";
}

TEST(CakeRequestManager, AWithdrawnRequestLeavesTheOpenRequests)
{
    Chooser chooser;
    cCakeRequestManager& m = chooser.m_Manager;
    m.OnNewRequest(3);
    m.OnNewRequest(3);
    m.OnNewRequest(5);
    // Takes out one entry only: the other customer asking for 3 is still waiting.
    m.OnRequestWithdrawn(3);
    EXPECT_EQ(m.m_CurrentRequests, (Lists{3, 5}));
    m.OnRequestWithdrawn(7);
    EXPECT_EQ(m.m_CurrentRequests, (Lists{3, 5})) << "nothing to remove";
    EXPECT_FALSE(m.IsCurrentlyRequesting(7));
    EXPECT_TRUE(m.IsCurrentlyRequesting(5));
}

TEST(CakeRequestManager, QueriesChangeNoList)
{
    Chooser chooser;
    cCakeRequestManager& m = chooser.m_Manager;
    m.m_CurrentRequests = {2, 6, 4};
    m.m_AvailableCakes = {4, 9, 2, 4};
    m.m_InUseCakes = {3};
    m.m_NonOwnedUnlockedCakes = {5};
    // Copies, so that a query which sorted or trimmed a list in place would show up in the
    // comparison.
    const Lists requests = m.m_CurrentRequests, available = m.m_AvailableCakes, inUse = m.m_InUseCakes,
                lacking = m.m_NonOwnedUnlockedCakes;

    // Tiers 2 and 4 are both requested and on the board. 6 is only requested and 9 only on the
    // board, so the answer is 4.
    EXPECT_EQ(m.GetHighestRequestedAndAvailable(), 4);
    EXPECT_TRUE(m.IsCurrentlyRequesting(6));
    EXPECT_FALSE(m.IsAdTimerElapsed());
    EXPECT_FALSE(m.IsMergeTimeExpired());
    EXPECT_EQ(m.GetCurrentData().m_iMaxTierForThisData, 29);

    EXPECT_EQ(m.m_CurrentRequests, requests);
    EXPECT_EQ(m.m_AvailableCakes, available);
    EXPECT_EQ(m.m_InUseCakes, inUse);
    EXPECT_EQ(m.m_NonOwnedUnlockedCakes, lacking);

    m.m_CurrentRequests = {7};
    EXPECT_EQ(m.GetHighestRequestedAndAvailable(), -1);
}

TEST(CakeRequestManager, TimersCountAsTheyShould)
{
    Chooser chooser;
    cCakeRequestManager& m = chooser.m_Manager;
    m.m_fTimeSinceLastMerge = 1.0f;
    m.m_fCooldownTimer = 0.5f;
    m.m_fTappedCooldownTimer = 0.0f;
    // The merge timer goes 1.0, 0.25, then stops at 0 instead of -0.5. The cool-down reaches -0.25
    // in this tick and is left alone in the next, while the advert timer counts up to 1.5.
    m.Tick(0.75f);
    m.Tick(0.75f);
    EXPECT_FLOAT_EQ(m.m_fTimeSinceLastMerge, 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(m.m_fAdTimer, 1.5f);
    EXPECT_FLOAT_EQ(m.m_fCooldownTimer, -0.25f) << "stops once not above 0";
    EXPECT_FLOAT_EQ(m.m_fTappedCooldownTimer, 0.0f);
    EXPECT_TRUE(m.IsMergeTimeExpired());

    m.OnCakeTapped();
    EXPECT_FLOAT_EQ(m.m_fTappedCooldownTimer, 10.0f);
    m.m_fAdTimer = 100.0f;
    EXPECT_TRUE(m.IsAdTimerElapsed());
    // The timer restarts when the advert ends, not when it starts.
    m.OnAdvertShown(true);
    EXPECT_FLOAT_EQ(m.m_fAdTimer, 100.0f) << "an advert starting keeps the timer";
    m.OnAdvertShown(false);
    EXPECT_FLOAT_EQ(m.m_fAdTimer, 0.0f);
}

// ---- as a scene object: registration and the events ----

class CakeRequestSceneTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        World::Get().RegisterScene("Test", [](Scene&) {});
        World::Get().LoadScene("Test");
        World::Get().Frame(0.1f);
        m_Scene = World::Get().FindScene("Test");
    }
    void TearDown() override { StaticState::Reset(); }
    Scene* m_Scene = nullptr;
};

TEST_F(CakeRequestSceneTest, ListensToTheGameEventsWhileItLives)
{
    GameObject* object = m_Scene->CreateObject("CakeRequestManager");
    auto* manager = object->AddComponent<cCakeRequestManager>();
    auto context = std::make_unique<CakeRequestTestContext>();
    context->m_iHighest = 3;
    // Must be in place before the next frame, because Start reads the highest tier from the
    // context to fill the lacking list.
    manager->SetContext(std::move(context));
    ASSERT_EQ(Main::CakeRequestManager, manager);
    World::Get().Frame(0.1f); // Start seeds from the record
    EXPECT_EQ(manager->m_NonOwnedUnlockedCakes, (Lists{0, 1, 2, 3}));

    cEventManager::OnNewCakeAvailable.Raise(2);
    cEventManager::OnNewCakeRequest.Raise(2);
    cMergeItemRequest::OnRequestWithdrawn.Raise(2);
    cEventManager::OnNewCakeRequest.Raise(1);
    // Request 2 was withdrawn above, so there is none to close and the open request for 1 stays.
    // The cake itself still moves from the board to the tables.
    cEventManager::OnCakeRequestFulfilled.Raise(2);
    cEventManager::OnCakeTapped.Raise();
    AdFrameworkManager::AdvertsHaveAudio.Raise(false);
    EXPECT_EQ(manager->m_AvailableCakes, Lists{});
    EXPECT_EQ(manager->m_InUseCakes, (Lists{2}));
    EXPECT_EQ(manager->m_CurrentRequests, (Lists{1}));
    EXPECT_FLOAT_EQ(manager->m_fTappedCooldownTimer, 10.0f);

    GameObject::Destroy(object);
    World::Get().Frame(0.1f);
    EXPECT_EQ(Main::CakeRequestManager, nullptr);
    // A listener left behind would call into a destroyed manager at the next event.
    EXPECT_EQ(cEventManager::OnNewCakeRequest.Count(), 0u);
    EXPECT_EQ(cMergeItemRequest::OnRequestWithdrawn.Count(), 0u);
    EXPECT_EQ(AdFrameworkManager::AdvertsHaveAudio.Count(), 0u);
}
} // namespace
