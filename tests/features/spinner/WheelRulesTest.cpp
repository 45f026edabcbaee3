// The prize wheel's, the balloon's and the attention badges' rules on their own: the target angle,
// the weighted draw, the video-spin period, the prize texts, the data checks and each badge's row.

#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "features/badges/cCTAItem.h"
#include "features/badges/cCTAManager.h"
#include "features/spinner/cBalloonFlight.h"
#include "features/spinner/cSpinnerData.h"
#include "features/spinner/cSpinnerScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using eSpinnerPrize = cSpinnerPrize::eSpinnerPrize;
using eCTAType = cCTAManager::eCTAType;

// The target is an absolute angle, not a distance: the start is first carried on to the next whole
// turn, so the slice alone decides where the wheel stops. From 300 degrees, 60 complete the turn,
// 1080 are the three minimum turns and 300 belong to slice 5. The result, 1740, is 4 whole turns
// and 300 degrees.
TEST(WheelRules, TheTargetTurnsToAWholeTurnThenTheMinimumTurnsThenSixtyDegreesASlice)
{
    struct Case
    {
        float m_fStart;
        int m_iMinRotations;
        int m_iIndex;
        float m_fTarget;
    };
    const Case cases[] = {
        {0.0f, 3, 2, 1200.0f},   // 0 + 0 + 1080 + 120
        {120.0f, 3, 0, 1440.0f}, // 120 + 240 + 1080
        {0.0f, 3, 0, 1080.0f},   // from the top: no part turn
        {300.0f, 3, 5, 1740.0f}, // 300 + 60 + 1080 + 300
        {60.0f, 0, 1, 420.0f},   // no minimum turns
        {0.0f, 3, -1, 1080.0f},  // an index below 0 is slice 0
        {0.0f, 3, 9, 1380.0f},   // an index above 5 is slice 5
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(cSpinnerScreen::TargetRotation(c.m_fStart, c.m_iMinRotations, c.m_iIndex),
                        c.m_fTarget)
            << "start " << c.m_fStart << ", slice " << c.m_iIndex;
    }
}

// The roll r is passed in rather than drawn inside, so the edges of each slice's range can be
// tested exactly, without a random generator.
TEST(WheelRules, TheWeightedDrawAtItsEnds)
{
    // These weights add up to 100, with running sums of 30, 38, 42, 70, 98 and 100. The first sum
    // that is at least r picks the slice.
    const std::array<float, 6> game = {30.0f, 8.0f, 4.0f, 28.0f, 28.0f, 2.0f};
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(game, 0.0f), 0);
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(game, 100.0f), 5); // r = total
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(game, 30.0f), 0);  // a running sum that reaches r wins
    // 30.5 is past the first sum, 30, and is reached by the second, 38, which gives slice 1.
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(game, 30.5f), 1);

    // The running sum is 100 from the first slice on, so no roll from 0 to the total can reach a
    // slice without weight.
    const std::array<float, 6> onlyFirst = {100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (float r : {0.0f, 50.0f, 100.0f})
    {
        EXPECT_EQ(cSpinnerScreen::WeightedIndex(onlyFirst, r), 0) << r;
    }
    // The total lands on the last slice with a weight, not on the empty ones after it.
    const std::array<float, 6> firstTwo = {10.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // The running sums are 10, 30, 30 and so on; slice 1 is the first to reach 30, and the equal
    // sums after it come too late.
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(firstTwo, 30.0f), 1);
    // Beyond every sum: slice 0.
    EXPECT_EQ(cSpinnerScreen::WeightedIndex(firstTwo, 31.0f), 0);
}

// RefreshVideoSpins changes the record in place and returns true only when it gives the spins
// back. Pulling in an end date that lies too far ahead is a change as well, but it returns false.
TEST(WheelRules, TheVideoSpinPeriodEndsOnceAndAClockMovedBackNeverLengthensIt)
{
    // Six hours in seconds.
    constexpr std::int32_t PERIOD = 21600;
    // A fixed moment passed as an argument keeps the real clock out of the test, so the dates can
    // be compared exactly in their binary form.
    const DateTime now = DateTime::FromParts(2026, 1, 1, 12, 0, 0);
    struct Case
    {
        const char* m_sName;
        std::int32_t m_iUsed;
        // Offset of the period's end from now: negative means it has passed, and 0 already counts
        // as over.
        double m_fNextFromNow; // seconds
        std::int32_t m_iUsedAfter;
        double m_fNextFromNowAfter;
        bool m_bReset;
    };
    // With the clock moved back a day, the stored end lies 86400 + 21600 = 108000 seconds ahead.
    // That is more than one period, so it is cut to 21600 while the 3 used spins stay used.
    // Without the cut the player would wait 30 hours instead of 6.
    const Case cases[] = {
        {"no spin used: nothing to end", 0, -100.0, 0, -100.0, false},
        {"period running", 2, 3600.0, 2, 3600.0, false},
        {"period over", 3, -1.0, 0, -1.0, true},
        {"ends exactly now", 1, 0.0, 0, 0.0, true},
        {"clock moved back a day", 3, 86400.0 + PERIOD, 3, PERIOD, false},
    };
    for (const Case& c : cases)
    {
        cSaveDataPlayer record;
        record.m_iSpinnerSpinsSinceLastRefresh = c.m_iUsed;
        record._mISpinnerNextRefreshDate = now.AddSeconds(c.m_fNextFromNow).ToBinary();
        // This call does the work; the two checks after it read what it left in the record.
        EXPECT_EQ(cSpinnerScreen::RefreshVideoSpins(record, now, PERIOD), c.m_bReset) << c.m_sName;
        EXPECT_EQ(record.m_iSpinnerSpinsSinceLastRefresh, c.m_iUsedAfter) << c.m_sName;
        // A reset leaves the old end date in place, as the row with -1 shows: the spins return to
        // 0 but no new period is started here.
        EXPECT_EQ(record._mISpinnerNextRefreshDate, now.AddSeconds(c.m_fNextFromNowAfter).ToBinary())
            << c.m_sName;
        // Asked again at the same moment, nothing more happens: a period ends once.
        EXPECT_FALSE(cSpinnerScreen::RefreshVideoSpins(record, now, PERIOD)) << c.m_sName;
        // The repeat finds nothing to do: after a reset no spin is used, and after the cut the end
        // lies exactly one period ahead, which is not too far.
        EXPECT_EQ(record.m_iSpinnerSpinsSinceLastRefresh, c.m_iUsedAfter) << c.m_sName;
    }
}

TEST(WheelRules, PrizeTextsFollowTheirTypes)
{
    // The expected texts are compared word for word, so the localization must start from its reset
    // state.
    cLocalization::Reset();
    struct Case
    {
        eSpinnerPrize m_Type;
        int m_iValue;
        int m_iDuration;
        std::string m_sPopup;
    };
    // The unit depends on the length: 300 seconds become 5 minutes, while 120 stay seconds
    // although they make whole minutes, and 3600 read as 60 minutes, not an hour. Time warps count
    // days from the duration, 172800 / 86400 = 2, and not from the value, which is 1 in both rows.
    // A count of 1 takes the singular for gems and days, and COUNT, which is no prize, gives an
    // empty text.
    const Case cases[] = {
        {eSpinnerPrize::INCOME_2X_5_MINUTES, 2, 300, "x2 income for 5 minutes"},
        {eSpinnerPrize::INCOME_2X_5_MINUTES, 2, 120, "x2 income for 120 seconds"},
        {eSpinnerPrize::INCOME_5X_60_SEC, 5, 3600, "x5 income for 60 minutes"},
        {eSpinnerPrize::GEMS_20, 1, 0, "+1 gem"},
        {eSpinnerPrize::GEMS_50, 50, 0, "+50 gems"},
        {eSpinnerPrize::TIME_WARP_24_HOURS, 1, 86400, "Time warp: 1 day of shop income at once"},
        {eSpinnerPrize::TIME_WARP_24_HOURS, 1, 172800, "Time warp: 2 days of shop income at once"},
        {eSpinnerPrize::MYSTERY_BOXES_4, 4, 0, "4 mystery boxes"},
        {eSpinnerPrize::COUNT, 4, 0, ""},
    };
    for (const Case& c : cases)
    {
        cSpinnerPrize prize;
        prize.m_eSpinnerPrizeType = c.m_Type;
        prize.m_nPrizeValue = c.m_iValue;
        prize.m_nDuration = c.m_iDuration;
        EXPECT_EQ(prize.GetDescriptionString(), c.m_sPopup);
    }
    cSpinnerPrize slice;
    slice.m_eSpinnerPrizeType = eSpinnerPrize::INCOME_5X_60_SEC;
    // The wheel's short text is looked up through this term path, so it has to be changed along
    // with the type.
    slice.m_I2TermPath = "UI/Spinner/Slice/Income";
    EXPECT_EQ(slice.GetWheelString(), "x5 income"); // the configured multiplier, not the value
    slice.m_eSpinnerPrizeType = eSpinnerPrize::TIME_WARP_24_HOURS;
    slice.m_I2TermPath = "UI/Spinner/Slice/TimeWarp";
    slice.m_nDuration = 86400;
    EXPECT_EQ(slice.GetWheelString(), "1 day warp");
    // An unknown term falls back to a plain word, so the slice is never left blank or showing a
    // raw path.
    slice.m_I2TermPath = "UI/Spinner/NoSuchTerm";
    EXPECT_EQ(slice.GetWheelString(), "prize");
}

TEST(WheelRules, TheGameDataPassesItsChecksAndBrokenDataDoesNot)
{
    cSpinnerData data;
    // Fatal on failure, since everything below reads the loaded data.
    ASSERT_TRUE(Json::LoadDataFile(cSpinnerData::DATA_FILE, data));
    // CheckValues returns a list of complaints. Comparing it with an empty list, rather than
    // testing empty(), prints those complaints when the check fails.
    EXPECT_EQ(data.CheckValues(), std::vector<std::string>{});
    // Slices 1 and 5 are indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(data.m_PrizeList.size(), 6u);
    float total = 0.0f;
    for (const cSpinnerPrize& prize : data.m_PrizeList)
    {
        total += prize.m_fWeight;
    }
    // The gems a gem spin gives back on average stay below its price: the wheel is no gem mine.
    const float gems =
        (data.m_PrizeList[1].m_fWeight * static_cast<float>(data.m_PrizeList[1].m_nPrizeValue) +
         data.m_PrizeList[5].m_fWeight * static_cast<float>(data.m_PrizeList[5].m_nPrizeValue)) /
        total;
    // The average is each gem slice's weight times its value, divided by the total weight. Weights
    // of 8 and 2 in 100 with values of 20 and 50, for instance, give (160 + 100) / 100 = 2.6 gems
    // a spin. Only slices 1 and 5 are counted, so a gem prize placed on another slice must be
    // added to the sum.
    EXPECT_LT(gems, static_cast<float>(data.m_nGemCostPerSpin));

    // Each broken version is a copy of the good data with one change, so a complaint can only come
    // from that change.
    cSpinnerData rising = data;
    // The curve climbs from 0.2 to 1, and a wind-down curve must not rise.
    rising.m_WheelWindDownCurve.m_Keys = {{0.0f, 0.2f}, {1.0f, 1.0f}};
    EXPECT_FALSE(rising.CheckValues().empty());
    cSpinnerData five = data;
    five.m_PrizeList.pop_back();
    EXPECT_FALSE(five.CheckValues().empty());
    cSpinnerData weightless = data;
    for (cSpinnerPrize& prize : weightless.m_PrizeList)
    {
        // With every weight at 0 the draw has no total to work with.
        prize.m_fWeight = 0.0f;
    }
    EXPECT_FALSE(weightless.CheckValues().empty());

    cBalloonFlightData flight;
    ASSERT_TRUE(Json::LoadDataFile(cBalloonFlightData::DATA_FILE, flight));
    // The argument is the number of passes, which the time limit is checked against.
    EXPECT_EQ(flight.CheckValues(3), std::vector<std::string>{});
    // The limit is set equal to the three passes together, the edge case: it must be strictly
    // longer, or a normal flight could be cut off as it ends.
    flight.m_fExitTimeLimit = 3.0f * flight.m_fPassDuration; // no longer than the flight itself
    EXPECT_FALSE(flight.CheckValues(3).empty());
}

// Rule works out a badge from its type and a set of plain inputs, so each row can be tested
// without a save, a shop or a page.
TEST(BadgeRules, EachBadgeFollowsItsRow)
{
    using In = cCTAManager::cInputs;
    using Badge = cCTAManager::cBadge;
    // Builds a case's inputs from a quiet baseline. The change runs last, so it can override the
    // baseline too, as the wheel and low-tier cases do.
    auto with = [](auto change)
    {
        In in;
        // High enough for the shop badge to appear; the case with tier 2 shows that below the free
        // video tier it stays hidden.
        in.m_iShopCoinsTier = 5;
        in.m_iSpinsUsed = 3; // no spins left unless a case says so
        change(in);
        return in;
    };
    struct Case
    {
        const char* m_sName;
        eCTAType m_Type;
        In m_Inputs;
        // The first flag shows the badge, the second picks its free look; in this table only the
        // free video cake sets the second.
        Badge m_Expected;
    };
    const Case cases[] = {
        {"shop: nothing new", eCTAType::CAKE_SHOP_BUTTON, with([](In&) {}), {false, false}},
        {"shop: free video cake",
         eCTAType::CAKE_SHOP_BUTTON,
         with([](In& i) { i.m_bFreeVideoCake = true; }),
         {true, true}},
        {"shop: new cake",
         eCTAType::CAKE_SHOP_BUTTON,
         with([](In& i) { i.m_bNewCakeCTA = true; }),
         {true, false}},
        {"shop: below the free video tier",
         eCTAType::CAKE_SHOP_BUTTON,
         with(
             [](In& i)
             {
                 // Both reasons for a shop badge are set as well, to prove that the tier overrides
                 // them.
                 i.m_iShopCoinsTier = 2;
                 i.m_bFreeVideoCake = true;
                 i.m_bNewCakeCTA = true;
             }),
         {false, false}},
        {"mission button: standard",
         eCTAType::MISSION_BUTTON,
         with([](In& i) { i.m_bStandardToCollect = true; }),
         {true, false}},
        {"mission button: daily in the tutorial",
         eCTAType::MISSION_BUTTON,
         with(
             [](In& i)
             {
                 // The mission button still shows during the tutorial, while the same inputs hide
                 // the daily tab's badge further down.
                 i.m_bDailyToCollect = true;
                 i.m_bMissionsTutorial = true;
             }),
         {true, false}},
        {"mission button: nothing", eCTAType::MISSION_BUTTON, with([](In&) {}), {false, false}},
        {"daily tab",
         eCTAType::DAILY_MISSION_TAB,
         with([](In& i) { i.m_bDailyToCollect = true; }),
         {true, false}},
        {"daily tab: tutorial",
         eCTAType::DAILY_MISSION_TAB,
         with(
             [](In& i)
             {
                 i.m_bDailyToCollect = true;
                 i.m_bMissionsTutorial = true;
             }),
         {false, false}},
        {"daily tab: only standard",
         eCTAType::DAILY_MISSION_TAB,
         with([](In& i) { i.m_bStandardToCollect = true; }),
         {false, false}},
        {"mission tab",
         eCTAType::MISSION_TAB,
         with([](In& i) { i.m_bStandardToCollect = true; }),
         {true, false}},
        {"mission tab: tutorial",
         eCTAType::MISSION_TAB,
         with(
             [](In& i)
             {
                 i.m_bStandardToCollect = true;
                 i.m_bMissionsTutorial = true;
             }),
         {false, false}},
        {"wheel: spins left", eCTAType::SPINNER, with([](In& i) { i.m_iSpinsUsed = 2; }), {true, false}},
        {"wheel: none left", eCTAType::SPINNER, with([](In&) {}), {false, false}},
        {"unused", eCTAType::UNUSED, with([](In& i) { i.m_iSpinsUsed = 0; }), {false, false}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(cCTAManager::Rule(c.m_Type, c.m_Inputs), c.m_Expected) << c.m_sName;
    }
}

TEST(BadgeRules, TheLooksShowTheBadgeAndABadgeIsListedOnce)
{
    // The type is read from the object's name: the part after "CTA_" matches the enum entry
    // checked below.
    GameObject object("CTA_CAKE_SHOP_BUTTON", nullptr);
    GameObject* content = object.CreateChild("Content");
    GameObject* free = object.CreateChild("Free");
    cCTAItem::AddToPage(object);
    auto* item = object.GetComponent<cCTAItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_Type, eCTAType::CAKE_SHOP_BUTTON);
    // The two looks exclude each other: the normal one shows Content, the free one shows Free, and
    // switching hides the one shown before.
    item->SetActive(true, false);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(free->ActiveSelf());
    item->SetActive(true, true);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_TRUE(free->ActiveSelf());
    item->SetActive(false, false);
    EXPECT_FALSE(item->IsShown());

    cCTAManager manager;
    manager.RegisterCTAItem(item);
    // The second registration is ignored. A duplicate entry would outlive the single removal below
    // and leave the manager holding a pointer to a badge that had already signed off.
    manager.RegisterCTAItem(item);
    EXPECT_EQ(manager.m_Items.size(), 1u);
    manager.DeRegisterCTAItem(item);
    EXPECT_TRUE(manager.m_Items.empty());

    // Without a free look a free offer changes nothing.
    GameObject plain("CTA_SPINNER", nullptr);
    GameObject* look = plain.CreateChild("Content");
    cCTAItem::AddToPage(plain);
    auto* wheel = plain.GetComponent<cCTAItem>();
    ASSERT_NE(wheel, nullptr);
    // The badge is shown first so that the next call has a visible state it could wrongly change.
    wheel->SetActive(true, false);
    // Free is requested with active false; as the object has no Free child, the call is ignored
    // and Content stays visible instead of being hidden.
    wheel->SetActive(false, true);
    EXPECT_TRUE(look->ActiveSelf());
}

// The first request starts a one-second delay, and requests made while it runs are absorbed by it.
TEST(BadgeRules, ManyIncreasesWithinASecondAskForOneRefresh)
{
    cCTAManager manager;
    manager.ShouldCheckCTA();
    EXPECT_FLOAT_EQ(manager.m_fCheckDelay, 1.0f);
    // Sets the remaining time directly instead of running frames.
    manager.m_fCheckDelay = 0.4f; // time passes
    manager.ShouldCheckCTA();
    manager.ShouldCheckCTA();
    // Were the delay set back to 1 by each request, a steady stream of increases could put the
    // refresh off without end.
    EXPECT_FLOAT_EQ(manager.m_fCheckDelay, 0.4f); // the pending one stands
}
} // namespace
