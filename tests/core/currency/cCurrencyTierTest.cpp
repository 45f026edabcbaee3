/*
 * Checks amounts stored as a mantissa times a power of the tier multiplier M: how they are
 * normalised, combined, compared and written as text. The tuning that sets M and the mantissa band
 * is shared by all amounts, so the fixture hands it over before each test and takes it away
 * afterwards. Tables of worked cases cover the boundaries, while seeded random runs compare the
 * fast paths with slower reference calculations kept beside the tests. Many amounts are built
 * without normalising on purpose, so that an operator meets exactly the tier and mantissa written
 * in the table.
 */
#include "core/currency/cCurrencyTier.h"

#include "core/utils/NumberFormat.h"
#include "core/utils/cSpeedString.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The game's tuning: M = 1000, mantissas from 1 up to 1000.
class CurrencyTierFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tuning is process-wide state and is read during this call, so m_Tuning must hold its
        // final values by now.
        cCurrencyTier::SetTuning(&m_Tuning);
        Settings::Remove("number.decimal_separator");
        // The separator is cached apart from the setting, so a refresh follows each change of the
        // setting before any text is made.
        NumberFormat::RefreshDecimalSeparator();
    }
    void TearDown() override
    {
        // m_Tuning dies with the fixture, so the pointer handed over in SetUp is withdrawn here.
        cCurrencyTier::SetTuning(nullptr);
        Settings::Remove("number.decimal_separator");
        NumberFormat::RefreshDecimalSeparator();
    }

    cCurrencyTier::Tuning m_Tuning;
};

// The tolerance is relative to the expected mantissa, which suits both 1.5 and -2e9. For an
// expected 0 it shrinks to nothing, so the result must be exactly 0.
void ExpectAmount(const cCurrencyTier& actual, int tier, double currency)
{
    EXPECT_EQ(actual.m_Tier, tier);
    EXPECT_NEAR(actual.m_Currency, currency, std::abs(currency) * 1e-12);
}

// An amount before normalising and the tier and mantissa it must end with.
struct NormaliseCase
{
    int m_iTier;
    double m_Currency;
    int m_iExpectedTier;
    double m_ExpectedCurrency;
};

TEST_F(CurrencyTierFixture, NormalisesUpAndDown)
{
    // The lower bound belongs to the band and the upper does not: (1, 1) stays, while (0, 1000)
    // becomes (1, 1). Small mantissas step down until they fit, so (2, 0.0005) goes through (1,
    // 0.5) to (0, 500). Tier 0 has nothing below it, so 0.5 stays there. A negative mantissa lies
    // below the band at every tier and goes all the way down: -2 at tier 3 is -2 * 1000^3 = -2e9
    // at tier 0. Zero ends at tier 0 too.
    const NormaliseCase cases[] = {
        {0, 1500, 1, 1.5},        {2, 0.5, 1, 500}, {3, -2, 0, -2e9},    {0, 999.5, 0, 999.5},
        {0, 1000, 1, 1},          {0, 0.5, 0, 0.5}, {5, 0, 0, 0},        {0, 1.5e9, 3, 1.5},
        {1, 1e6, 3, 1},           {4, 0.002, 3, 2}, {2, 0.0005, 0, 500}, {1, 1, 1, 1},
        {7, 999.999, 7, 999.999},
    };
    for (const NormaliseCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.m_iTier << ", " << c.m_Currency << ")");
        ExpectAmount(cCurrencyTier(c.m_iTier, c.m_Currency, true), c.m_iExpectedTier, c.m_ExpectedCurrency);
        // CalculateTier changes both of its arguments in place, so it works on copies of the case.
        int tier = c.m_iTier;
        double currency = c.m_Currency;
        cCurrencyTier::CalculateTier(tier, currency);
        EXPECT_EQ(tier, c.m_iExpectedTier);
    }
}

TEST_F(CurrencyTierFixture, StoresWithoutNormalisingWhenAsked)
{
    ExpectAmount(cCurrencyTier(0, 1500, false), 0, 1500);
    cCurrencyTier amount;
    ExpectAmount(amount, 0, 0);
    amount.Set(2, 0.5, false);
    ExpectAmount(amount, 2, 0.5);
    // The same input as above, now normalised: 0.5 at tier 2 is 500 at tier 1.
    amount.Set(2, 0.5, true);
    ExpectAmount(amount, 1, 500);
}

TEST_F(CurrencyTierFixture, NothingIsNormalisedWithoutTuning)
{
    // Without tuning there is no band to fit, so 1500 stays at tier 0 although normalising is
    // asked for.
    cCurrencyTier::SetTuning(nullptr);
    ExpectAmount(cCurrencyTier(0, 1500, true), 0, 1500);
    // Arithmetic still uses the default multiplier.
    ExpectAmount(cCurrencyTier(1, 2, false) + cCurrencyTier(0, 500, false), 1, 2.5);
}

TEST_F(CurrencyTierFixture, UnusableTuningAndEndlessMantissasNeverHang)
{
    cCurrencyTier::Tuning broken;
    // Dividing by 1 would never bring a mantissa below the upper bound, so a loop that normalises
    // with it could not end.
    broken.m_TierMultiplier = 1;
    {
        Log::Capture capture;
        cCurrencyTier::SetTuning(&broken);
        EXPECT_TRUE(capture.Contains("cannot be used"));
    }
    // The refused tuning also ends the use of the one set before it: no tuning is left, and 1500
    // stays as it is.
    EXPECT_EQ(cCurrencyTier::GetTuning(), nullptr);
    ExpectAmount(cCurrencyTier(0, 1500, true), 0, 1500);

    cCurrencyTier::SetTuning(&m_Tuning);
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity divided by 1000 is still infinity, so the tier has to stay at 2 instead of climbing
    // without end. NaN fails every ordered comparison and must pass through as well.
    EXPECT_EQ(cCurrencyTier(2, infinity, true).m_Tier, 2);
    EXPECT_TRUE(std::isnan(cCurrencyTier(2, std::nan(""), true).m_Currency));
    // 0 / 0 at tier 0.
    const cCurrencyTier ratio = cCurrencyTier(0, 0, false) / cCurrencyTier(0, 0, false);
    EXPECT_TRUE(std::isnan(ratio.m_Currency));
    // Far-apart tiers.
    ExpectAmount(cCurrencyTier(2000000000, 5, false) + cCurrencyTier(0, 7, false), 2000000000, 5);
    // Walking from one tier to the other in single steps would take two billion rounds, so the
    // distance has to be handled as a whole.
    EXPECT_TRUE(cCurrencyTier(0, 999, false) < cCurrencyTier(2000000000, 1, false));
}

TEST_F(CurrencyTierFixture, TuningIsReadWhenHandedOver)
{
    cCurrencyTier::Tuning tens;
    tens.m_TierMultiplier = 10;
    // With M = 10 the band ends at 10 too: 150 goes to 15 and then to 1.5 at tier 2, and 5 at tier
    // 0 adds 5 / 100 = 0.05 to an amount at tier 2.
    tens.m_TierRange.higher = 10;
    cCurrencyTier::SetTuning(&tens);
    ExpectAmount(cCurrencyTier(0, 150, true), 2, 1.5);
    ExpectAmount(cCurrencyTier(2, 1, false) + cCurrencyTier(0, 5, false), 2, 1.05);
    EXPECT_TRUE(cCurrencyTier(1, 1, false) >= cCurrencyTier(0, 10, false));
    // A change of the values counts once the tuning is handed over again.
    tens.m_TierMultiplier = 100;
    tens.m_TierRange.higher = 100;
    // This is still worked out with M = 10, as the changed values have not been handed over; with
    // M = 100 it would be tier 1.
    ExpectAmount(cCurrencyTier(0, 150, true), 2, 1.5);
    cCurrencyTier::SetTuning(&tens);
    ExpectAmount(cCurrencyTier(0, 150, true), 1, 1.5);
}

// Division appears twice because dividing by a float gives an amount, while dividing by another
// amount gives their ratio, counted from tier 0.
enum class eOp
{
    ADD,
    SUBTRACT,
    TIMES,
    DIVIDE_FLOAT,
    DIVIDE_AMOUNT,
};

struct OperatorCase
{
    eOp m_Op;
    int m_iLeftTier;
    double m_Left;
    int m_iRightTier; // unused for the float operators
    double m_Right;   // the float for the float operators
    int m_iTier;
    double m_Currency;
};

TEST_F(CurrencyTierFixture, OperatorsAcrossTiers)
{
    // Operands meet at a common tier and the result is normalised again: 999 + 2 = 1001 at tier 3
    // becomes 1.001 at tier 4, and 500 - 2 * 1000 = -1500 stays at tier 0 because it is negative.
    // A ratio works the same way: 1 at tier 3 over 1 at tier 1 is 1000^2, which is 1 at tier 2.
    const OperatorCase cases[] = {
        {eOp::ADD, 1, 2, 0, 500, 1, 2.5},          {eOp::ADD, 0, 500, 1, 2, 1, 2.5},
        {eOp::ADD, 0, 600, 0, 600, 1, 1.2},        {eOp::ADD, 2, 1, 0, 1, 2, 1.000001},
        {eOp::ADD, 3, 999, 3, 2, 4, 1.001},        {eOp::SUBTRACT, 1, 2, 0, 500, 1, 1.5},
        {eOp::SUBTRACT, 0, 500, 1, 2, 0, -1500},   {eOp::SUBTRACT, 2, 1, 1, 1, 1, 999},
        {eOp::SUBTRACT, 1, 1, 1, 1, 0, 0},         {eOp::TIMES, 1, 1.5, 0, 2, 1, 3},
        {eOp::TIMES, 1, 600, 0, 2, 2, 1.2},        {eOp::TIMES, 1, 1.5, 0, 0.5, 0, 750},
        {eOp::DIVIDE_FLOAT, 1, 3, 0, 2, 1, 1.5},   {eOp::DIVIDE_FLOAT, 1, 1, 0, 4, 0, 250},
        {eOp::DIVIDE_AMOUNT, 1, 3, 0, 1500, 0, 2}, {eOp::DIVIDE_AMOUNT, 0, 1500, 1, 3, 0, 0.5},
        {eOp::DIVIDE_AMOUNT, 3, 1, 1, 1, 2, 1},
    };
    for (const OperatorCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "op " << static_cast<int>(c.m_Op) << " (" << c.m_iLeftTier << ", " << c.m_Left
                     << ") with (" << c.m_iRightTier << ", " << c.m_Right << ")");
        const cCurrencyTier left(c.m_iLeftTier, c.m_Left, false);
        // For the float operators this amount is built from the factor all the same, but takes no
        // part in the result.
        const cCurrencyTier right(c.m_iRightTier, c.m_Right, false);
        cCurrencyTier result;
        switch (c.m_Op)
        {
        case eOp::ADD:
            result = left + right;
            break;
        case eOp::SUBTRACT:
            result = left - right;
            break;
        case eOp::TIMES:
            result = left * static_cast<float>(c.m_Right);
            break;
        case eOp::DIVIDE_FLOAT:
            result = left / static_cast<float>(c.m_Right);
            break;
        case eOp::DIVIDE_AMOUNT:
            result = left / right;
            break;
        }
        ExpectAmount(result, c.m_iTier, c.m_Currency);
        // The operands are untouched.
        ExpectAmount(left, c.m_iLeftTier, c.m_Left);
        ExpectAmount(right, c.m_iRightTier, c.m_Right);
    }
}

// The comparisons are exact on purpose. 0.1f widened to double is slightly more than 0.1, so a
// factor taken as the double 0.1 would give other bits and fail.
TEST_F(CurrencyTierFixture, FloatFactorsStayInSinglePrecision)
{
    // The factor is a float: 0.1f is not 0.1.
    EXPECT_EQ((cCurrencyTier(0, 1, false) * 0.1f).m_Currency, static_cast<double>(0.1f));
    EXPECT_EQ((cCurrencyTier(0, 1, false) / 0.1f).m_Currency, 1.0 / static_cast<double>(0.1f));
}

// The plain number an amount stands for. The base is fixed at 1000, so this holds under the
// fixture's own tuning and no other.
long double Value(const cCurrencyTier& amount)
{
    return static_cast<long double>(amount.m_Currency) * std::pow(1000.0L, amount.m_Tier);
}

// States the rule for a normalised result: finite, below 1000, and at least 1 above tier 0. Tier 0
// has no lower bound, which lets zero, fractions and negative differences pass. A failed ASSERT
// leaves this helper and not the test that called it.
void ExpectNormalised(const cCurrencyTier& amount)
{
    ASSERT_TRUE(std::isfinite(amount.m_Currency));
    if (amount.m_Tier > 0)
    {
        ASSERT_GE(amount.m_Currency, 1) << amount.m_Tier;
    }
    ASSERT_LT(amount.m_Currency, 1000) << amount.m_Tier;
}

// Random amounts through every operator, against the same sums in long double.
TEST_F(CurrencyTierFixture, OperatorsAgreeWithTheValuesTheyStandFor)
{
    // The fixed seed makes a failing round come back on the next run.
    Random random(4242);
    for (int i = 0; i < 20000; ++i)
    {
        // The thousandths are added in double, because a mantissa taken from a float alone would
        // have its low bits all zero and hide rounding errors.
        const cCurrencyTier a(random.Range(0, 40),
                              random.Range(1.0f, 999.0f) + random.Range(0, 1000) / 1000.0, true);
        const cCurrencyTier b(random.Range(0, 40),
                              random.Range(1.0f, 999.0f) + random.Range(0, 1000) / 1000.0, true);
        const float f = random.Range(0.01f, 100.0f);
        const long double va = Value(a);
        const long double vb = Value(b);
        // Sums and differences are measured against the larger operand. Two nearly equal amounts
        // almost cancel out, and an error judged against their tiny difference would look huge.
        const long double scale = std::max(std::fabs(va), std::fabs(vb));
        SCOPED_TRACE(testing::Message() << "(" << a.m_Tier << ", " << a.m_Currency << ") and (" << b.m_Tier
                                        << ", " << b.m_Currency << ") with " << f);

        const cCurrencyTier sum = a + b;
        ExpectNormalised(sum);
        ASSERT_NEAR(Value(sum) / scale, (va + vb) / scale, 1e-12L);
        const cCurrencyTier difference = a - b;
        ExpectNormalised(difference);
        ASSERT_NEAR(Value(difference) / scale, (va - vb) / scale, 1e-12L);
        const cCurrencyTier product = a * f;
        ExpectNormalised(product);
        ASSERT_NEAR(Value(product) / (va * f), 1.0L, 1e-12L);
        const cCurrencyTier quotient = a / f;
        ExpectNormalised(quotient);
        ASSERT_NEAR(Value(quotient) / (va / f), 1.0L, 1e-12L);
        const cCurrencyTier ratio = a / b;
        ExpectNormalised(ratio);
        ASSERT_NEAR(Value(ratio) / (va / vb), 1.0L, 1e-12L);
        // Closer than this, rounding in the reference values could decide the order, so such pairs
        // are left out. For the others CompareTo cannot be 0.
        if (std::fabs(va - vb) > scale * 1e-12L)
        {
            ASSERT_EQ(a < b, va < vb);
            ASSERT_EQ(a > b, va > vb);
            ASSERT_EQ(a <= b, va <= vb);
            ASSERT_EQ(a >= b, va >= vb);
            ASSERT_EQ(a.CompareTo(b), va < vb ? -1 : 1);
        }
    }
}

TEST_F(CurrencyTierFixture, NormalisesTheExtremes)
{
    // A mantissa too small for the table's powers in one step still comes into the band.
    cCurrencyTier tiny(200, 5e-324, true);
    ExpectNormalised(tiny);
    // The smallest positive double has a decimal logarithm of about -323.3, and 200 tiers of three
    // digits add 600. The value is near 10^276.7, which belongs at tier 92.
    EXPECT_NEAR(static_cast<double>(std::log10(Value(tiny))), -323.3 + 600, 0.1);
    cCurrencyTier huge(0, 1.7e308, true);
    ExpectNormalised(huge);
    // 1000^102 is 1e306, which leaves a mantissa of 170; one more step would take it below 1.
    EXPECT_EQ(huge.m_Tier, 102);
    // Below tier 0 (only a damaged save holds such a tier) a mantissa still moves up in one division
    // by M^k, not in k steps of M with a rounding each.
    const cCurrencyTier fromBelow(-2, 1000077700000.0, true);
    EXPECT_EQ(fromBelow.m_Tier, 2);
    EXPECT_EQ(fromBelow.m_Currency, 1000077700000.0 / std::pow(1000.0, 4));
    // Shows that the mantissa was chosen well: for this number four divisions by 1000 give other
    // bits than one division by 1000^4, so the check above can tell the two ways apart.
    EXPECT_NE(fromBelow.m_Currency, 1000077700000.0 / 1000 / 1000 / 1000 / 1000);
    const cCurrencyTier lowest(std::numeric_limits<int>::min(), 5000, true);
    // One step up is enough, 5000 / 1000 = 5, even though the tier starts at the lowest int.
    EXPECT_EQ(lowest.m_Tier, std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(lowest.m_Currency, 5);
    // Past the last int tier nothing moves further.
    cCurrencyTier top(2147483647, 5000, true);
    // One more tier would overflow the int, so the mantissa is left above the band.
    EXPECT_EQ(top.m_Tier, 2147483647);
    EXPECT_EQ(top.m_Currency, 5000);
}

// The ratio as the step-by-step road works it out: this mantissa brought to the other's tier, over
// the other's mantissa, normalised from tier 0.
cCurrencyTier StepByStepRatio(const cCurrencyTier& a, const cCurrencyTier& b)
{
    int tier = 0;
    // For (3, 1) over (1, 1) the mantissa becomes 1 * 1000^2 = 1e6. Divided by 1 and normalised
    // from tier 0, that gives 1 at tier 2.
    double currency = cCurrencyTier::BringToTier(a.m_Currency, a.m_Tier, b.m_Tier) / b.m_Currency;
    cCurrencyTier::CalculateTier(tier, currency);
    return cCurrencyTier(tier, currency, false);
}

// Compares the bits and not the values, since == takes 0.0 and -0.0 as equal and finds NaN unequal
// to itself.
void ExpectSameBits(const cCurrencyTier& actual, const cCurrencyTier& expected)
{
    EXPECT_EQ(actual.m_Tier, expected.m_Tier);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.m_Currency),
              std::bit_cast<std::uint64_t>(expected.m_Currency))
        << actual.m_Currency << " against " << expected.m_Currency;
}

// A ratio settled inline (by the steps guessed from the tiers and which mantissa is the larger)
// must be exactly the step-by-step one, to the last bit, beside every bound and under any tuning.
TEST_F(CurrencyTierFixture, RatiosAreExactlyTheStepByStepOnes)
{
    // The nearest doubles below the bounds, where a wrong guess by one step would show.
    const double belowOne = std::nextafter(1.0, 0.0);
    const double belowHigher = std::nextafter(1000.0, 0.0);
    const double infinity = std::numeric_limits<double>::infinity();
    // Equal mantissas give a ratio of exactly 1, while one a single bit below 500 over 500 falls
    // just under 1 and needs one tier less: tier 2 and not 3. Further down come zero, negative and
    // infinite mantissas, zero divisors, mantissas outside the band, a negative tier and tiers up
    // to 200 apart. The reference function supplies the expected results, so the table lists
    // operands alone.
    const cCurrencyTier pairs[][2] = {
        {{5, 500, false}, {2, 500, false}},
        {{3, belowHigher, false}, {0, 1, false}},
        {{4, std::nextafter(500.0, 0.0), false}, {1, 500, false}},
        {{4, std::nextafter(500.0, 1e9), false}, {1, 500, false}},
        {{10, 1, false}, {0, 999.999, false}},
        {{0, 999, false}, {3, 1, false}},
        {{0, 1, false}, {20, 999, false}},
        {{3, 5, false}, {3, 5, false}},
        {{2, 1, false}, {2, 999, false}},
        {{2, 999, false}, {2, 1, false}},
        {{1, 1, false}, {0, belowOne, false}},
        {{1, belowOne, false}, {0, 1, false}},
        {{8, 1, false}, {0, 1, false}},
        {{9, 123.456, false}, {1, 123.456, false}},
        {{0, 0, false}, {5, 3, false}},
        {{5, 0, false}, {1, 3, false}},
        {{4, -5, false}, {1, 2, false}},
        {{4, 5, false}, {1, -2, false}},
        {{1, 5, false}, {1, 0, false}},
        {{1, 5, false}, {3, -0.0, false}},
        {{3, 5000, false}, {1, 1, false}},
        {{5, 0.001, false}, {1, 1, false}},
        {{200, 5, false}, {0, 1, false}},
        {{0, 5, false}, {200, 1, false}},
        {{3, infinity, false}, {1, 2, false}},
        {{3, 2, false}, {1, infinity, false}},
        {{102, 999, false}, {0, 1, false}},
        {{-3, 5, false}, {1, 2, false}},
    };
    // Kept as a lambda so that the same pairs can run again under each tuning.
    const auto expectAll = [&pairs]
    {
        for (const auto& pair : pairs)
        {
            SCOPED_TRACE(testing::Message() << "(" << pair[0].m_Tier << ", " << pair[0].m_Currency << ") / ("
                                            << pair[1].m_Tier << ", " << pair[1].m_Currency << ")");
            ExpectSameBits(pair[0] / pair[1], StepByStepRatio(pair[0], pair[1]));
        }
        // Mantissas a few units of the last place either side of each other, and at random.
        Random random(77);
        for (int i = 0; i < 20000; ++i)
        {
            const double left = random.Range(1.0f, 999.0f) + random.Range(0, 1000) / 1000.0;
            // Rounds fall into groups of four: the first divides equal mantissas, the second
            // mantissas a few bits apart, and the other two draw an unrelated divisor below.
            // Adding to the bit pattern moves a positive double to a neighbour; a negative shift
            // wraps in unsigned arithmetic and so counts down.
            const double right =
                i % 2 == 0 ? left
                           : std::bit_cast<double>(std::bit_cast<std::uint64_t>(left) + random.Range(-3, 4));
            const cCurrencyTier a(random.Range(0, 30), left, false);
            const cCurrencyTier b(random.Range(0, 30), i % 4 < 2 ? right : random.Range(1.0f, 999.0f), false);
            SCOPED_TRACE(testing::Message() << "(" << a.m_Tier << ", " << a.m_Currency << ") / (" << b.m_Tier
                                            << ", " << b.m_Currency << ")");
            ExpectSameBits(a / b, StepByStepRatio(a, b));
        }
    };
    expectAll();
    // A multiplier other than higher (the guessed steps are often wrong), a narrow band, and tuning
    // that does not normalise quickly (lower at 0).
    for (const auto& [multiplier, lower, higher] : {std::tuple{10, 1, 100}, {2, 1, 2}, {1000, 0, 1000}})
    {
        SCOPED_TRACE(testing::Message() << "M = " << multiplier << ", band " << lower << " to " << higher);
        cCurrencyTier::Tuning tuning;
        tuning.m_TierMultiplier = multiplier;
        tuning.m_TierRange.lower = lower;
        tuning.m_TierRange.higher = higher;
        cCurrencyTier::SetTuning(&tuning);
        // The reference reads the same tuning, so both sides follow the new values.
        expectAll();
    }
}

// All five answers are written out for each pair, so an operator that disagrees with the others is
// caught.
struct CompareCase
{
    int m_iLeftTier;
    double m_Left;
    int m_iRightTier;
    double m_Right;
    bool m_bLess;
    bool m_bGreater;
    bool m_bLessOrEqual;
    bool m_bGreaterOrEqual;
    int m_iCompareTo;
};

TEST_F(CurrencyTierFixture, ComparisonsAcrossTiers)
{
    // A higher tier does not win by itself when mantissas are not normalised: 1 at tier 1 is 1000,
    // which is less than 1001 at tier 0 and equal to 1000. In the far rows 1e-98 * 1000^33 = 10
    // and 1e-101 * 1000^34 = 10, both more than 5. A zero mantissa loses to 1 however high its
    // tier.
    const CompareCase cases[] = {
        {1, 1, 0, 1001, true, false, true, false, -1},
        {1, 1, 0, 1000, false, false, true, true, 0},
        {0, 999, 1, 1, true, false, true, false, -1},
        {2, 1, 1, 999, false, true, false, true, 1},
        {3, 5, 3, 5, false, false, true, true, 0},
        {0, -5, 0, 0, true, false, true, false, -1},
        // Around the reach of the factor rows (33 tiers), zero mantissas far up, and tiers so far apart
        // that their distance does not fit an int.
        {0, 5, 33, 1e-98, true, false, true, false, -1},
        {33, 1e-98, 0, 5, false, true, false, true, 1},
        {0, 5, 34, 1e-101, true, false, true, false, -1},
        {34, 1e-101, 0, 5, false, true, false, true, 1},
        {0, 1, 34, 0, false, true, false, true, 1},
        {40, 0, 0, 1, true, false, true, false, -1},
        {-33, 1, 0, 1, true, false, true, false, -1},
        {2147483647, 1, -2147483647 - 1, 1, false, true, false, true, 1},
        {-2147483647 - 1, 1, 2147483647, 1, true, false, true, false, -1},
    };
    for (const CompareCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.m_iLeftTier << ", " << c.m_Left << ") vs ("
                                        << c.m_iRightTier << ", " << c.m_Right << ")");
        const cCurrencyTier left(c.m_iLeftTier, c.m_Left, false);
        const cCurrencyTier right(c.m_iRightTier, c.m_Right, false);
        EXPECT_EQ(left < right, c.m_bLess);
        EXPECT_EQ(left > right, c.m_bGreater);
        EXPECT_EQ(left <= right, c.m_bLessOrEqual);
        EXPECT_EQ(left >= right, c.m_bGreaterOrEqual);
        EXPECT_EQ(left.CompareTo(right), c.m_iCompareTo);
    }
}

// Without the fixture: run on its own (as ctest runs every test), this is a fresh process in which no
// tuning was handed over yet, and the comparisons and ratios read the factor rows straight away.
TEST(CurrencyTierAtStart, ComparesAndDividesBeforeAnyTuning)
{
    const cCurrencyTier one(0, 1, false);
    const cCurrencyTier thousand(1, 1, false);
    EXPECT_TRUE(one < thousand);
    EXPECT_TRUE(thousand > one);
    EXPECT_FALSE(thousand <= one);
    EXPECT_EQ(one.CompareTo(thousand), -1);
    // 1000 / 4 = 250 comes out at tier 0, so the result does not depend on normalising, which has
    // no tuning here.
    ExpectAmount(thousand / cCurrencyTier(0, 4, false), 0, 250);
}

// The factor rows reach 33 tiers for every multiplier: M^33 stays finite even for the largest int.
TEST_F(CurrencyTierFixture, TheLargestMultiplierStillComparesAndDividesAcrossTheReach)
{
    cCurrencyTier::Tuning largest;
    largest.m_TierMultiplier = std::numeric_limits<int>::max();
    // The upper bound is raised along with M, so the band is as wide as a whole tier.
    largest.m_TierRange.higher = std::numeric_limits<int>::max();
    cCurrencyTier::SetTuning(&largest);
    // M is 2^31 - 1, so M^33 is a little under 2^1023, about 9e307, and still fits a double. One
    // more tier would overflow to infinity.
    const long double power = std::pow(static_cast<long double>(largest.m_TierMultiplier), 33);
    // About 4.5e307 against 1.7e308: an endless factor would turn the order round.
    const cCurrencyTier high(33, 0.5, false);
    const cCurrencyTier low(0, 1.7e308, false);
    EXPECT_TRUE(high < low);
    EXPECT_TRUE(low > high);
    EXPECT_EQ(high.CompareTo(low), -1);
    const cCurrencyTier ratio = cCurrencyTier(33, 1, false) / cCurrencyTier(0, 2, false);
    // 1 / 2 is 0.5 at tier 33, below the band, so it moves down one tier to 0.5 * M at tier 32.
    EXPECT_EQ(ratio.m_Tier, 32);
    // Multiplying by M^32 and dividing by M^33 undoes that step and leaves the plain 0.5.
    EXPECT_NEAR(static_cast<long double>(ratio.m_Currency) *
                    std::pow(static_cast<long double>(largest.m_TierMultiplier), 32) / power,
                0.5L, 1e-12L);
}

TEST_F(CurrencyTierFixture, CompareToSortsEarningRatesHighestFirst)
{
    std::vector<cCurrencyTier> rates = {cCurrencyTier(0, 5, true), cCurrencyTier(2, 1, true),
                                        cCurrencyTier(1, 20, true), cCurrencyTier(0, 999, true)};
    // The strict > matters: std::sort needs an order in which equal elements are not before each
    // other, and >= 0 would break that.
    std::sort(rates.begin(), rates.end(),
              [](const cCurrencyTier& a, const cCurrencyTier& b) { return a.CompareTo(b) > 0; });
    EXPECT_EQ(rates[0].m_Tier, 2);
    EXPECT_EQ(rates[1].m_Tier, 1);
    EXPECT_EQ(rates[2].m_Currency, 999);
    EXPECT_EQ(rates[3].m_Currency, 5);
}

// An amount, whether decimals are wanted at tier 0, and the text expected with a point as
// separator.
struct TextCase
{
    int m_iTier;
    double m_Currency;
    bool m_bDecimals;
    const char* m_Text;
};

TEST_F(CurrencyTierFixture, GenerateTextAtTheBoundaries)
{
    // Above tier 0, or with decimals, the mantissa is cut to hundredths and then to four
    // characters, or three from 100 up: 99.999 becomes 99.99 and then 99.9. The separator and a
    // minus sign count as characters, so -5.50 ends as -5.5. At tier 0 without decimals the text
    // is a rounded whole number of any length.
    const TextCase cases[] = {
        {0, 999.999, false, "1000"},                                 // cut to 999.99, then whole: rounds up
        {1, 1.5, false, "1.50K"},       {2, 123.456, false, "123M"}, // three characters from 100 up
        {3, 100, false, "100B"},        {3, 99.999, false, "99.9B"}, // four characters below 100
        {1, 99.5, false, "99.5K"},      {4, 12.345, false, "12.3T"},
        {1, 12.339999, false, "12.3K"}, {5, 1, false, "1.00AA"},
        {31, 7.25, false, "7.25BA"},    {1, 0.001, false, "0.00K"},
        {1, 0.29, false, "0.28K"}, // cut from the binary value, 28.999... × 100
        {0, 5.5, true, "5.50"},    // tier 0 with decimals
        {0, 0, true, "0.00"},           {0, 0, false, "0"},
        {0, 5.5, false, "6"}, // halves away from zero
        {0, 4.5, false, "5"},           {0, 2.5, false, "3"},
        {0, 0.5, false, "1"},           {0, 812, false, "812"},
        {0, -1500, false, "-1500"},     {0, -5.5, true, "-5.5"},
        {-3, 1.5, true, "1.50"}, // a negative tier (only a damaged save holds one): no suffix
        {-1, 250, true, "250"},
    };
    cSpeedString builder(4);
    // One kept text rewritten case after case, starting longer than any of them (on the heap).
    std::string kept = "a kept text longer than any amount's text";
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.m_iTier << ", " << c.m_Currency << ")");
        EXPECT_EQ(cCurrencyTier::GenerateText(c.m_iTier, c.m_Currency, c.m_bDecimals), c.m_Text);
        EXPECT_EQ(cCurrencyTier(c.m_iTier, c.m_Currency, false).GenerateText(c.m_bDecimals), c.m_Text);
        builder.Clear();
        cCurrencyTier(c.m_iTier, c.m_Currency, false).GenerateText(builder, c.m_bDecimals);
        EXPECT_EQ(builder.ToString(), c.m_Text);
        // This overload replaces what the string holds, so kept is not cleared between cases as
        // the builder is.
        cCurrencyTier(c.m_iTier, c.m_Currency, false).GenerateText(kept, c.m_bDecimals);
        EXPECT_EQ(kept, c.m_Text);
    }
}

// The text as the rule states it, through the general fixed-point formatting.
std::string ReferenceText(int tier, double currency, bool decimals)
{
    // Cuts towards zero: 12.345 gives 1234.5, then 1234, then 12.34.
    const double truncated = std::trunc(currency * 100.0) / 100.0;
    char text[NumberFormat::BUFFER_SIZE];
    std::string result;
    if (tier > 0 || decimals)
    {
        result.assign(text, static_cast<std::size_t>(NumberFormat::Fixed(text, truncated, 2, ".")));
        // Drops characters and does not round, so 12.34 becomes 12.3. From 100 up three characters
        // end before the separator, where four would leave a bare point at the end. The minimum
        // keeps resize from padding a shorter text with null characters.
        result.resize(std::min<std::size_t>(result.size(), truncated >= 100 ? 3 : 4));
    }
    else
    {
        // The cut to hundredths comes before this rounding too, so 0.4999 is first 0.49; 999.999
        // becomes 999.99 and then 1000.
        result.assign(text, static_cast<std::size_t>(NumberFormat::Fixed(text, truncated, 0, ".")));
    }
    return result + cCurrencyTier::GetTierName(tier);
}

TEST_F(CurrencyTierFixture, GenerateTextMatchesTheRuleForManyMantissas)
{
    Random random(31);
    std::string kept;
    for (int i = 0; i < 20000; ++i)
    {
        // The range includes tier 0, where the decimals flag changes the text.
        const int tier = random.Range(0, 8);
        const bool decimals = random.Range(0, 2) == 1;
        double currency = 0;
        switch (i % 4)
        {
        case 0: // normalised
            currency = random.Range(1.0f, 1000.0f) + random.Range(0, 1000) / 1000.0;
            break;
        case 1: // whole hundredths and exact halves
            currency = random.Range(-100000, 100000) / 100.0;
            break;
        case 2: // any size
            // Powers of two from very small to far beyond the band, to reach mantissas that do not
            // fit the usual two or three digits.
            currency = std::ldexp(random.Range(-1.0f, 1.0f), random.Range(-60, 80));
            break;
        default: // halves at tier 0
            currency = random.Range(-2000, 2000) + 0.5;
            break;
        }
        const std::string expected = ReferenceText(tier, currency, decimals);
        ASSERT_EQ(cCurrencyTier::GenerateText(tier, currency, decimals), expected) << tier << " " << currency;
        // The kept string goes from round to round with its old content, so leftovers of a longer
        // text would show.
        cCurrencyTier(tier, currency, false).GenerateText(kept, decimals);
        ASSERT_EQ(kept, expected) << tier << " " << currency;
    }
}

TEST_F(CurrencyTierFixture, GenerateTextFollowsTheDecimalSeparator)
{
    Settings::Set("number.decimal_separator", ",");
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(cCurrencyTier(1, 1.5, false).GenerateText(false), "1,50K");
    // The comma takes the place of the point among the four characters: 12,34 is cut to 12,3.
    EXPECT_EQ(cCurrencyTier(2, 12.345, false).GenerateText(false), "12,3M");
    // A whole number has no separator, and thousands are not grouped.
    EXPECT_EQ(cCurrencyTier(0, 1234, false).GenerateText(false), "1234");
    // A separator of two bytes is still one character of the four kept.
    Settings::Set("number.decimal_separator", "\xD9\xAB");
    NumberFormat::RefreshDecimalSeparator();
    // The literal is split because a hex escape takes in every hex digit that follows, and the 5
    // and 0 would be read as part of it.
    EXPECT_EQ(cCurrencyTier(1, 1.5, false).GenerateText(false), "1\xD9\xAB"
                                                                "50K");
    Settings::Remove("number.decimal_separator");
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(cCurrencyTier(1, 1.5, false).GenerateText(false), "1.50K");
}

TEST_F(CurrencyTierFixture, TierNames)
{
    // After the four single letters, names count in base 26 from tier 5 with A as 0 and at least
    // two letters. Tier 30 is 25, AZ, and tier 31 is 26, BA. Tier 680 is 675 = 26^2 - 1, ZZ, so
    // tier 681 needs a third letter and becomes BAA, not AAA. Tiers of 0 and below have no name,
    // and the largest int needs seven letters.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "K"},
        {2, "M"},
        {3, "B"},
        {4, "T"},
        {5, "AA"},
        {6, "AB"},
        {30, "AZ"},
        {31, "BA"},
        {680, "ZZ"},
        {681, "BAA"},
        {-1, ""},
        {2147483647, "GYTISYS"},
    };
    cSpeedString builder(1);
    for (const auto& [tier, name] : cases)
    {
        SCOPED_TRACE(tier);
        EXPECT_EQ(cCurrencyTier::GetTierName(tier), name);
        // One builder serves all rows, so the last name has to go before the next is appended.
        builder.Clear();
        cCurrencyTier::AppendTierName(builder, tier);
        EXPECT_EQ(builder.ToString(), name);
    }
}
} // namespace
