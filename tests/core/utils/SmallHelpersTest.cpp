/*
 * Tests a group of small independent helpers: a value that glides to its target, a weighted random
 * table, float and int ranges, a slot that links a callback to a consumer, and attributes
 * describing ranges and flags. The weighted table and the random generator are shared by the whole
 * program, so tests reset the first and seed the second when results depend on them. The other
 * helpers are plain objects created inside each test.
 */
#include "core/utils/EditorAttributes.h"
#include "core/utils/Outlet.h"
#include "core/utils/RangedFloat.h"
#include "core/utils/RangedInt.h"
#include "core/utils/cRandomWeightedValue.h"
#include "core/utils/cSmoothValue.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

namespace
{
// --- cSmoothValue ---------------------------------------------------------------------------

TEST(cSmoothValue, GlidesOverTheSmoothTimeThenGoesIdle)
{
    // A new value starts at rest, which counts as full progress.
    cSmoothValue value(10.0f, 1.0f);
    EXPECT_TRUE(value.IsDone());
    EXPECT_FLOAT_EQ(value.GetProgress(), 1.0f);

    // Setting a target starts the glide but does not move the shown value; that takes a Tick.
    value.SetValue(20.0f);
    EXPECT_TRUE(value.IsBusy());
    EXPECT_FLOAT_EQ(value.GetValue(), 10.0f);
    value.Tick(0.5f);
    EXPECT_FLOAT_EQ(value.GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(value.GetValue(), 15.0f); // ease-in-out is half way at half time
    value.Tick(0.25f);
    EXPECT_GT(value.GetValue(), 15.0f);
    EXPECT_LT(value.GetValue(), 20.0f);
    // The ticks add up to 1.25 s, past the one second of glide, and the value must stop at 20
    // without running beyond it.
    value.Tick(0.5f);
    EXPECT_TRUE(value.IsDone());
    EXPECT_FLOAT_EQ(value.GetValue(), 20.0f);
}

TEST(cSmoothValue, SettingTheSameValueDoesNothing)
{
    cSmoothValue value(3.0f, 1.0f);
    // A target equal to the current one must not start a glide, or the value would report busy
    // with nothing to do.
    value.SetValue(3.0f);
    EXPECT_TRUE(value.IsDone());
}

TEST(cSmoothValue, NewValueMidwayStartsFromTheShownValue)
{
    cSmoothValue value(0.0f, 1.0f);
    value.SetValue(100.0f);
    value.Tick(0.5f);
    float shown = value.GetValue();
    // Turning back halfway must start from the shown 50, not from the old target of 100, or the
    // display would jump.
    value.SetValue(0.0f);
    EXPECT_FLOAT_EQ(value.GetValue(), shown);
    value.Tick(0.001f);
    // The slow start of the easing keeps the first millisecond within 0.01; a straight-line glide
    // from 50 to 0 would already have moved 0.05.
    EXPECT_NEAR(value.GetValue(), shown, 0.01f);
}

TEST(cSmoothValue, DelayWaitsAndItsOvershootCounts)
{
    cSmoothValue value(0.0f, 1.0f);
    value.SetDelay(0.5f);
    value.SetValue(10.0f);
    // 0.4 s is still inside the 0.5 s delay, so neither value nor progress moves.
    value.Tick(0.4f);
    EXPECT_FLOAT_EQ(value.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(value.GetProgress(), 0.0f);
    value.Tick(0.6f); // 0.1 s ends the delay, 0.5 s of glide
    EXPECT_FLOAT_EQ(value.GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(value.GetValue(), 5.0f);
}

TEST(cSmoothValue, SkipAndZeroSmoothTime)
{
    cSmoothValue value(0.0f, 2.0f);
    value.SetValue(4.0f);
    // Skip ends the glide at its target without any Tick.
    value.Skip();
    EXPECT_TRUE(value.IsDone());
    EXPECT_FLOAT_EQ(value.GetValue(), 4.0f);

    // With no smooth time there is nothing to divide progress by, so the first Tick has to finish
    // the change.
    cSmoothValue instant(0.0f, 0.0f);
    instant.SetValue(7.0f);
    instant.Tick(0.016f);
    EXPECT_TRUE(instant.IsDone());
    EXPECT_FLOAT_EQ(instant.GetValue(), 7.0f);
}

// --- cRandomWeightedValue -------------------------------------------------------------------

class WeightedFixture : public ::testing::Test
{
protected:
    // The table is static, so weights left by one test would otherwise count in the next.
    void SetUp() override { cRandomWeightedValue::Reset(); }
    void TearDown() override { cRandomWeightedValue::Reset(); }
};

TEST_F(WeightedFixture, DrawForRFollowsRunningSums)
{
    // The running sums are 1, 2 and 4. A draw equal to a sum belongs to the next item, so 1.0
    // gives item 1, but the very top, 4.0, stays with the last item.
    cRandomWeightedValue::AddWeighting(1.0f);
    cRandomWeightedValue::AddWeighting(1.0f);
    cRandomWeightedValue::AddWeighting(2.0f);
    struct Case
    {
        float r;
        int index;
    };
    for (Case c : {Case{0.0f, 0}, Case{0.99f, 0}, Case{1.0f, 1}, Case{1.5f, 1}, Case{2.0f, 2}, Case{3.9f, 2},
                   Case{4.0f, 2}})
    {
        EXPECT_EQ(cRandomWeightedValue::GetItemFor(c.r), c.index) << "r = " << c.r;
    }
}

TEST_F(WeightedFixture, DrawsRespectWeights)
{
    // A fixed seed makes the counts below repeatable.
    Random::Shared().Seed(42);
    cRandomWeightedValue::AddWeighting(1.0f);
    cRandomWeightedValue::AddWeighting(3.0f);
    cRandomWeightedValue::AddWeighting(0.0f);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i)
    {
        ++counts[cRandomWeightedValue::GetRandomItem()];
    }
    EXPECT_EQ(counts.count(2), 0u); // a zero weight is never drawn
    EXPECT_EQ(counts.count(-1), 0u);
    // Item 1 has 3 of the 4 parts of weight. Over 20000 draws the standard deviation is about
    // 0.003, so 0.02 leaves a wide margin.
    EXPECT_NEAR(counts[1] / 20000.0, 0.75, 0.02);
}

TEST_F(WeightedFixture, TopOfTheRangeNeverLandsOnTrailingZeroWeights)
{
    cRandomWeightedValue::AddWeighting(1.0f);
    cRandomWeightedValue::AddWeighting(0.0f);
    cRandomWeightedValue::AddWeighting(0.0f);
    // All running sums are 1, so a draw of exactly 1.0 lies below none of them; it must fall back
    // to the last item with a weight.
    EXPECT_EQ(cRandomWeightedValue::GetItemFor(1.0f), 0);
}

TEST_F(WeightedFixture, EmptyZeroAndNegativeTablesGiveMinusOne)
{
    EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), -1);
    cRandomWeightedValue::AddWeighting(0.0f);
    cRandomWeightedValue::AddWeighting(0.0f);
    EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), -1);
    Log::Capture capture;
    // Negative and NaN weights are logged and taken as 0, so they can neither lower the total nor
    // spoil it.
    cRandomWeightedValue::AddWeighting(-5.0f);
    cRandomWeightedValue::AddWeighting(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(capture.Count("counts as 0"), 2);
    EXPECT_FLOAT_EQ(cRandomWeightedValue::GetTotalWeighting(), 0.0f);
    EXPECT_EQ(cRandomWeightedValue::GetRandomItem(), -1);
    cRandomWeightedValue::Reset();
    EXPECT_EQ(cRandomWeightedValue::GetCount(), 0);
}

// --- RangedFloat / RangedInt ----------------------------------------------------------------

TEST(RangedFloat, SortsEndsAndInterpolates)
{
    // The constructor sorts its ends, so the lower one is always minValue here.
    RangedFloat range(5.0f, 2.0f);
    EXPECT_FLOAT_EQ(range.minValue, 2.0f);
    EXPECT_FLOAT_EQ(range.maxValue, 5.0f);
    // Lerp holds its input between 0 and 1, so -1 and 2 give the two ends. The unclamped form goes
    // on past them: 2 + 3 * 2 = 8.
    EXPECT_FLOAT_EQ(range.Lerp(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(range.Lerp(0.5f), 3.5f);
    EXPECT_FLOAT_EQ(range.Lerp(2.0f), 5.0f);
    EXPECT_FLOAT_EQ(range.LerpUnclamped(2.0f), 8.0f);
    // The curve at 0.25 is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625 of the width.
    EXPECT_FLOAT_EQ(range.SmoothStep(0.25f), 2.0f + 3.0f * 0.15625f);
    EXPECT_FLOAT_EQ(range.SmoothStep(3.0f), 5.0f);
}

TEST(RangedFloat, RandomStaysInsideBothEnds)
{
    Random::Shared().Seed(5);
    RangedFloat range(-1.0f, 1.0f);
    for (int i = 0; i < 5000; ++i)
    {
        float v = range.Random();
        // The fatal form stops at the first bad draw instead of reporting thousands.
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_FLOAT_EQ(RangedFloat(3.0f, 3.0f).Random(), 3.0f);
}

TEST(RangedInt, ExclusiveAndInclusiveTops)
{
    Random::Shared().Seed(11);
    RangedInt range(5, 2);
    EXPECT_EQ(range.minValue, 2);
    EXPECT_EQ(range.maxValue, 5);
    std::set<int> exclusive;
    std::set<int> inclusive;
    for (int i = 0; i < 2000; ++i)
    {
        // False leaves out the upper end and true includes it. With 2000 draws from at most four
        // values, a missing one is practically impossible.
        exclusive.insert(range.Random(false));
        inclusive.insert(range.Random(true));
    }
    EXPECT_EQ(exclusive, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(inclusive, (std::set<int>{2, 3, 4, 5}));
}

TEST(RangedInt, EdgesOfTheIntRangeAndEmptyRanges)
{
    Random::Shared().Seed(12);
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    std::set<int> top;
    for (int i = 0; i < 200; ++i)
    {
        // With the top at the largest int, an inclusive draw can't be made by adding 1 to it,
        // since that would overflow.
        top.insert(RangedInt(MAX - 1, MAX).Random(true));
    }
    EXPECT_EQ(top, (std::set<int>{MAX - 1, MAX}));
    EXPECT_EQ(RangedInt(MAX, MAX).Random(true), MAX);
    (void)RangedInt(MIN, MAX).Random(true); // the whole span: no overflow
    // Leaving out the top of 4 to 4 leaves no value at all, so the draw gives the lower end.
    EXPECT_EQ(RangedInt(4, 4).Random(false), 4);
    EXPECT_EQ(RangedInt(4, 4).Random(true), 4);
    RangedInt loaded; // data may give the ends the wrong way round
    loaded.minValue = 9;
    loaded.maxValue = 3;
    // Setting the fields directly skips the constructor's sorting. A reversed range is not swapped
    // on drawing; it gives minValue, here 9.
    EXPECT_EQ(loaded.Random(true), 9);
}

struct FieldNames
{
    std::vector<std::string> names;
    // Being a template, one visitor takes both the float and the int fields and keeps just their
    // names.
    template <class T> void operator()(const char* name, T&) { names.push_back(name); }
};

TEST(RangedValues, VisitListsBothEnds)
{
    FieldNames visitor;
    RangedFloat f;
    RangedInt i;
    f.Visit(visitor);
    i.Visit(visitor);
    EXPECT_EQ(visitor.names, (std::vector<std::string>{"minValue", "maxValue", "minValue", "maxValue"}));
}

// --- Outlet ---------------------------------------------------------------------------------

struct Consumer
{
    int m_iId = 0;
};

TEST(Outlet, CallbackRunsOnceWhenTheConsumerArrives)
{
    Outlet<Consumer> outlet;
    int calls = 0;
    // False means the callback was stored to wait for a consumer; SetConsumer runs it later.
    EXPECT_FALSE(outlet.Connect([&] { ++calls; }));
    Consumer consumer;
    EXPECT_TRUE(outlet.SetConsumer(&consumer));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(outlet.Consumer(), &consumer);
    // True means the consumer is already there. This callback is not run, so the count stays at 1
    // and the caller has to carry on by itself.
    EXPECT_TRUE(outlet.Connect([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
}

TEST(Outlet, LaterConnectReplacesThePendingCallback)
{
    Outlet<Consumer> outlet;
    int first = 0;
    int second = 0;
    // There is room for one waiting callback, so the second Connect drops this one unrun.
    outlet.Connect([&] { ++first; });
    outlet.Connect([&] { ++second; });
    Consumer consumer;
    outlet.SetConsumer(&consumer);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Outlet, SecondOrNullConsumerIsRefused)
{
    Outlet<Consumer> outlet;
    Consumer a;
    Consumer b;
    Log::Capture capture;
    EXPECT_FALSE(outlet.SetConsumer(nullptr));
    EXPECT_TRUE(capture.Contains("Consumer cannot be null"));
    EXPECT_TRUE(outlet.SetConsumer(&a));
    // The refused consumer does not displace the first; Reset has to empty the slot before another
    // is accepted.
    EXPECT_FALSE(outlet.SetConsumer(&b));
    EXPECT_TRUE(capture.Contains("Consumer already set."));
    EXPECT_EQ(outlet.Consumer(), &a);
    outlet.Reset();
    EXPECT_EQ(outlet.Consumer(), nullptr);
    EXPECT_TRUE(outlet.SetConsumer(&b));
}

// --- Editor attributes ------------------------------------------------------------------------

TEST(MinMaxRangeAttribute, OrdersItsEndsAndTellsWhetherARangeKeepsInside)
{
    const MinMaxRangeAttribute floats(5.0f, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(floats.Min(), 2.0f);
    EXPECT_FLOAT_EQ(floats.Max(), 5.0f);
    EXPECT_FLOAT_EQ(floats.Increment(), 0.5f);
    // Integer ends are sorted too and are read back as floats.
    const MinMaxRangeAttribute ints(10, -3, 1);
    EXPECT_FLOAT_EQ(ints.Min(), -3.0f);
    EXPECT_FLOAT_EQ(ints.Max(), 10.0f);

    struct Case
    {
        float m_fMin, m_fMax;
        bool m_bHolds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Touching either end still counts as inside, and so does a range of zero width. A reversed
    // range fails although both its ends lie within the limits, and NaN at either end fails as
    // well.
    for (const Case& c : {Case{2, 5, true}, Case{3, 3, true}, Case{1.9f, 4, false}, Case{2, 5.1f, false},
                          Case{4, 3, false}, Case{nan, 4, false}, Case{2, nan, false}})
    {
        RangedFloat range;
        range.minValue = c.m_fMin; // as loaded: the ends stand as written
        range.maxValue = c.m_fMax;
        EXPECT_EQ(floats.Holds(range), c.m_bHolds) << c.m_fMin << " to " << c.m_fMax;
    }
    EXPECT_TRUE(ints.Holds(RangedInt(-3, 10)));
    EXPECT_FALSE(ints.Holds(RangedInt(-4, 0)));
    // The fields are set by hand because the constructor would have put them in order.
    RangedInt reversed;
    reversed.minValue = 5;
    reversed.maxValue = 1;
    EXPECT_FALSE(ints.Holds(reversed));
}

TEST(EnumFlagAttribute, KeepsItsColumnCount)
{
    EXPECT_EQ(EnumFlagAttribute(3).columnCount, 3);
    // Without an argument the column count is 0.
    EXPECT_EQ(EnumFlagAttribute().columnCount, 0);
}
} // namespace
