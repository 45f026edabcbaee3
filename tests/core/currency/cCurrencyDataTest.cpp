/*
 * Checks the balance type that keeps an amount as buckets, where bucket i counts units of 1000^i,
 * together with a total held as one mantissa and tier. The first part covers the arithmetic:
 * buckets settle into 0 to 1000, removals borrow from higher buckets, and amounts that are not
 * covered or are broken are refused. Results are compared with a separate long double sum instead
 * of the type's own total. The second part covers the saved JSON text: its exact form, reading it
 * back bit for bit, and what damaged text leaves behind.
 */
#include "core/currency/cCurrencyData.h"

#include "core/utils/NumberFormat.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Lends its own tuning to the static hook for the length of one test. TearDown clears the hook
// before the member is destroyed, and puts the decimal separator back, since one test switches it
// to a comma.
class CurrencyDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cCurrencyTier::SetTuning(&m_Tuning);
        Log::SetEcho(false);
    }
    void TearDown() override
    {
        cCurrencyTier::SetTuning(nullptr);
        Settings::Remove("number.decimal_separator");
        NumberFormat::RefreshDecimalSeparator();
        Log::SetEcho(true);
    }

    cCurrencyTier::Tuning m_Tuning;
};

// A balance with exactly these buckets, recalculated.
cCurrencyData Balance(const std::vector<double>& buckets)
{
    cCurrencyData balance;
    for (std::size_t i = 0; i < buckets.size(); ++i)
    {
        // The last argument keeps the amount as given, so a test can start from buckets that are
        // not settled, such as 1500 or 0.5.
        balance.m_CurrencyTiers.emplace_back(static_cast<int>(i), buckets[i], false);
    }
    balance.Recalculate();
    return balance;
}

// The whole value in coins, summed in long double.
long double Value(const cCurrencyData& balance)
{
    long double total = 0;
    long double scale = 1;
    for (const cCurrencyTier& bucket : balance.m_CurrencyTiers)
    {
        // Scales by the bucket's position, not by its stored tier. {500, 2} gives 500 + 2 * 1000 =
        // 2500.
        total += static_cast<long double>(bucket.m_Currency) * scale;
        scale *= 1000;
    }
    return total;
}

long double Value(const cCurrencyTier& amount)
{
    return static_cast<long double>(amount.m_Currency) * std::pow(1000.0L, amount.m_Tier);
}

std::vector<double> Buckets(const cCurrencyData& balance)
{
    std::vector<double> result;
    for (const cCurrencyTier& bucket : balance.m_CurrencyTiers)
    {
        result.push_back(bucket.m_Currency);
    }
    return result;
}

// Every bucket in [0, 1000), finite, holding its own index as tier; the total is the buckets' value.
void ExpectSettled(const cCurrencyData& balance)
{
    for (std::size_t i = 0; i < balance.m_CurrencyTiers.size(); ++i)
    {
        const cCurrencyTier& bucket = balance.m_CurrencyTiers[i];
        EXPECT_EQ(bucket.m_Tier, static_cast<int>(i));
        EXPECT_TRUE(std::isfinite(bucket.m_Currency));
        EXPECT_GE(bucket.m_Currency, 0) << "bucket " << i;
        EXPECT_LT(bucket.m_Currency, 1000) << "bucket " << i;
    }
    // The absolute part, 1e-9, keeps the allowed difference above zero for an empty balance, where
    // the relative part vanishes.
    EXPECT_NEAR(static_cast<double>(Value(balance.GetCurrency())), static_cast<double>(Value(balance)),
                static_cast<double>(Value(balance)) * 1e-12 + 1e-9);
}

TEST_F(CurrencyDataFixture, TotalOfBucketsAndRemovalsItCannotCover)
{
    // 500 + 2000 = 2500, shown as 2.5 at tier 1. The removal of 3000 below is more than that, so
    // it must change nothing at all, not empty the balance.
    cCurrencyData balance = Balance({500, 2});
    EXPECT_EQ(balance.GetCurrency().m_Tier, 1);
    EXPECT_DOUBLE_EQ(balance.GetCurrency().m_Currency, 2.5);

    balance.Remove(cCurrencyTier(1, 3, false));
    EXPECT_EQ(Buckets(balance), (std::vector<double>{500, 2}));
    EXPECT_DOUBLE_EQ(balance.GetCurrency().m_Currency, 2.5);
}

TEST_F(CurrencyDataFixture, RemovalSettlesTheDebtFromTheBucketAboveInSinglePrecision)
{
    cCurrencyData balance = Balance({500, 2});
    // Bucket 0 goes to 500 - 700 = -200, so it is set to 0 and the missing 200 is charged to the
    // bucket above as 0.2 of its units.
    const cCurrencyTier& total = balance.Remove(cCurrencyTier(0, 700, false));
    // The debt of 200 is taken from tier 1 as the float 0.2f.
    EXPECT_EQ(Buckets(balance), (std::vector<double>{0, 2.0 - static_cast<double>(0.2f)}));
    EXPECT_EQ(total.m_Tier, 1);
    EXPECT_NEAR(total.m_Currency, 1.8, 1e-8);
}

TEST_F(CurrencyDataFixture, AddMakesTheMissingBucketsAndTheTotalIsLive)
{
    cCurrencyData balance = Balance({10});
    const cCurrencyTier& total = balance.GetCurrency();
    // Adding at tier 3 to a single bucket has to create tiers 1 and 2 as well, because a bucket's
    // index must equal its tier.
    balance.Add(cCurrencyTier(3, 1, false));
    ASSERT_EQ(balance.m_CurrencyTiers.size(), 4u);
    for (int tier = 0; tier <= 3; ++tier)
    {
        EXPECT_TRUE(balance.HasTier(tier));
    }
    EXPECT_FALSE(balance.HasTier(4));
    EXPECT_FALSE(balance.HasTier(-1));
    // The object handed out before the change shows the new total.
    EXPECT_EQ(total.m_Tier, 3);
    // 10 coins beside 1e9 are 1e-8 of a tier 3 unit, and the total still shows them.
    EXPECT_DOUBLE_EQ(total.m_Currency, 1.00000001);
    // Callers may keep the reference to the total, so a change must update that object in place
    // and not swap it for another.
    EXPECT_EQ(&total, &balance.GetCurrency());
}

TEST_F(CurrencyDataFixture, FoldsSmallBucketsDownAndCarriesFullOnesUp)
{
    // Half a tier 1 unit is worth 500 coins, so it moves down to bucket 0 and leaves tier 1 at
    // zero. The next line goes the other way: 1500 keeps 500 and carries 1.
    EXPECT_EQ(Buckets(Balance({0, 0.5})), (std::vector<double>{500, 0}));
    EXPECT_EQ(Buckets(Balance({1500})), (std::vector<double>{500, 1}));

    cCurrencyData balance = Balance({999, 999});
    // The carry runs through two buckets: 999 + 2 = 1001 leaves 1, then 999 + 1 = 1000 leaves 0,
    // and a new third bucket gets 1. The value is 1000001, or 1.000001 at tier 2.
    balance.Add(cCurrencyTier(0, 2, false));
    EXPECT_EQ(Buckets(balance), (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(balance.GetCurrency().m_Tier, 2);
    EXPECT_DOUBLE_EQ(balance.GetCurrency().m_Currency, 1.000001);
}

TEST_F(CurrencyDataFixture, HugeBucketsCarryWithoutHanging)
{
    // At this size taking away 1000 does not change a double, so a carry made by repeated
    // subtraction would never end. The carry has to divide, and spreads the value over about a
    // hundred buckets.
    cCurrencyData balance = Balance({1e300});
    ExpectSettled(balance);
    EXPECT_NEAR(static_cast<double>(Value(balance)), 1e300, 1e288);
    // 1e300 is 1000^100, but rounding during the carries may leave the top just under a full unit,
    // so tier 99 is accepted too.
    EXPECT_GE(balance.GetCurrency().m_Tier, 99);
}

TEST_F(CurrencyDataFixture, QueriesAtEveryTier)
{
    const cCurrencyData balance = Balance({500, 2});
    EXPECT_DOUBLE_EQ(balance.GetTotalCurrencyAtTier(0), 2500);
    EXPECT_DOUBLE_EQ(balance.GetTotalCurrencyAtTier(1), 2.5);
    // A tier above the last bucket is a valid question: 2500 coins are 0.0025 of a million.
    EXPECT_DOUBLE_EQ(balance.GetTotalCurrencyAtTier(2), 0.0025);
    EXPECT_EQ(balance.GetHighestTier(), 1);
    // Empty buckets at the top do not count, and a balance with no buckets at all reports tier 0.
    EXPECT_EQ(Balance({500, 0, 0}).GetHighestTier(), 0);
    EXPECT_EQ(cCurrencyData().GetHighestTier(), 0);

    // An amount exactly equal to the balance is covered, at whichever tier it is expressed; one
    // coin more is not.
    EXPECT_TRUE(balance.HasCurrency(cCurrencyTier(1, 2.5, false)));
    EXPECT_FALSE(balance.HasCurrency(cCurrencyTier(1, 2.6, false)));
    EXPECT_TRUE(balance.HasCurrency(cCurrencyTier(0, 2500, false)));
    EXPECT_FALSE(balance.HasCurrency(cCurrencyTier(0, 2501, false)));
    EXPECT_TRUE(balance.HasCurrency(cCurrencyTier(2, 0.0025, false)));
}

// A starting balance given as buckets, and the tier and mantissa of the amount to take from it.
// The amount must be covered, since the test asserts that first.
struct RemoveCase
{
    std::vector<double> m_Buckets;
    int m_iTier;
    double m_Currency;
};

TEST_F(CurrencyDataFixture, RemoveTakesTheWholeAmount)
{
    // Each row puts the debt in a different place. For {999, 0, 0, 2} less 1500, bucket 0 can give
    // 999 and the other 501 must come from tier 3 across two empty buckets: 2000000999 - 1500 =
    // 1999999499. For {500, 2} the amount 0.0001 at tier 2 is 100 coins and has no bucket of its
    // own.
    const RemoveCase cases[] = {
        {{3, 0, 5}, 0, 700},       // neither neighbour covers the debt: borrowed from tier 2
        {{0, 0, 0, 1}, 0, 1},      // from three tiers up
        {{999, 0, 0, 2}, 0, 1500}, // partly from the bucket itself, the rest far above
        {{500, 2}, 0, 700},        // from the bucket above
        {{500, 2}, 1, 2.5},        // everything
        {{10, 0, 1}, 1, 1},        // a debt at tier 1, covered by tier 2
        {{999, 999, 999}, 2, 999.5},
        {{1, 1, 1}, 0, 1000.5},
        {{500, 2}, 2, 0.0001}, // above the last bucket
        {{5}, 0, 0},
    };
    for (const RemoveCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "remove (" << c.m_iTier << ", " << c.m_Currency
                                        << ") from bucket 0 = " << c.m_Buckets[0]);
        cCurrencyData balance = Balance(c.m_Buckets);
        const cCurrencyTier amount(c.m_iTier, c.m_Currency, false);
        // Remove ignores an amount that is not covered, so without this check a bad row would look
        // like an arithmetic error.
        ASSERT_TRUE(balance.HasCurrency(amount));
        const long double before = Value(balance);
        balance.Remove(amount);
        const long double after = Value(balance);
        const long double expected = before - Value(amount);
        // One millionth of the amount allows for debts settled in single precision, and 1e-12 of
        // the balance for double rounding. Taking 700 from 5000003 allows about 0.0007 coins
        // either way.
        const double tolerance =
            static_cast<double>(Value(amount)) * 1e-6 + static_cast<double>(before) * 1e-12;
        // The upper bound catches coins that were not taken, the lower one coins lost from the
        // rest of the balance.
        EXPECT_LE(static_cast<double>(after), static_cast<double>(expected) + tolerance);
        EXPECT_GE(static_cast<double>(after), static_cast<double>(expected) - tolerance);
        ExpectSettled(balance);
    }
}

TEST_F(CurrencyDataFixture, TheThreeZeroFiveCaseKeepsTheRest)
{
    cCurrencyData balance = Balance({3, 0, 5});
    // Bucket 0 is short by 697 and bucket 1 is empty, so a unit of tier 2 has to be broken up.
    // 5000003 - 700 = 4999303, which is 4.999303 at tier 2.
    balance.Remove(cCurrencyTier(0, 700, false));
    EXPECT_EQ(balance.GetCurrency().m_Tier, 2);
    EXPECT_NEAR(balance.GetCurrency().m_Currency, 4.999303, 1e-9);
    EXPECT_NEAR(static_cast<double>(Value(balance)), 4999303, 1e-6);
}

TEST_F(CurrencyDataFixture, NegativeAddsAreDebtsAndNeverLeaveTheBalanceNegative)
{
    cCurrencyData balance = Balance({3, 0, 5});
    // A negative add borrows from higher buckets just as a removal does, and ends at the same
    // 4999303.
    balance.Add(cCurrencyTier(0, -700, false));
    EXPECT_NEAR(static_cast<double>(Value(balance)), 4999303, 1e-6);

    cCurrencyData small = Balance({5});
    // Here the two differ: Remove would refuse 10 from a balance of 5, while a negative add takes
    // what there is and stops at zero.
    small.Add(cCurrencyTier(0, -10, false));
    EXPECT_EQ(Buckets(small), (std::vector<double>{0}));
    EXPECT_EQ(small.GetCurrency().m_Currency, 0);
}

TEST_F(CurrencyDataFixture, BrokenAmountsChangeNothing)
{
    Log::Capture capture;
    cCurrencyData balance = Balance({500, 2});
    balance.Add(cCurrencyTier(0, std::nan(""), false));
    balance.Add(cCurrencyTier(0, std::numeric_limits<double>::infinity(), false));
    balance.Remove(cCurrencyTier(0, -std::numeric_limits<double>::infinity(), false));
    // Tiers run from 0 to MAX_TIERS - 1, so this is the first one refused. With the NaN and the
    // two infinities above it makes four refusals, each with its own log line.
    balance.Add(cCurrencyTier(cCurrencyData::MAX_TIERS, 1, false));
    EXPECT_EQ(Buckets(balance), (std::vector<double>{500, 2}));
    EXPECT_EQ(capture.Count("cCurrencyData: cannot"), 4);
}

// Random balances and random removals: whatever HasCurrency accepts is taken whole, nothing else is.
TEST_F(CurrencyDataFixture, RemoveNeverLeavesMoreThanBalanceMinusAmount)
{
    // The fixed seed gives the same balances and amounts in each run, so a failing round and step
    // can be repeated.
    Random random(20240601);
    for (int round = 0; round < 400; ++round)
    {
        cCurrencyData balance = Balance({0});
        const int adds = random.Range(1, 8);
        for (int i = 0; i < adds; ++i)
        {
            balance.Add(cCurrencyTier(random.Range(0, 7), random.Range(0.0f, 999.0f), false));
        }
        for (int step = 0; step < 12; ++step)
        {
            // The tier may lie above the highest filled one and the mantissa may pass 1000, so
            // both covered and uncovered amounts turn up.
            const cCurrencyTier amount(random.Range(0, balance.GetHighestTier() + 2),
                                       random.Range(0.0f, 1200.0f), false);
            const long double before = Value(balance);
            const std::vector<double> bucketsBefore = Buckets(balance);
            const bool covered = balance.HasCurrency(amount);
            balance.Remove(amount);
            const long double after = Value(balance);
            if (!covered)
            {
                // A refused removal must leave the buckets exactly as they were, so this compares
                // them without a tolerance.
                ASSERT_EQ(Buckets(balance), bucketsBefore);
                continue;
            }
            const long double expected = before - Value(amount);
            const long double tolerance = Value(amount) * 1e-6L + before * 1e-12L;
            ASSERT_LE(after, expected + tolerance) << "round " << round << " step " << step;
            ASSERT_GE(after, expected - tolerance) << "round " << round << " step " << step;
            ExpectSettled(balance);
        }
    }
}

TEST_F(CurrencyDataFixture, SavedTextHasTheMembersInOrder)
{
    cCurrencyData balance = Balance({0});
    balance.Add(cCurrencyTier(0, 812.5, false));
    // 812.5 + 3000 = 3812.5, hence the total of 3.8125 at tier 1. The whole number 3 is written as
    // 3.0 in the text.
    balance.Add(cCurrencyTier(1, 3, false));
    EXPECT_EQ(balance.ToJson(),
              "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":812.5},{\"m_Tier\":1,"
              "\"m_Currency\":3.0}],\"m_TotalBalance\":{\"m_Tier\":1,\"m_Currency\":3.8125}}");
    // The device language never changes the saved form.
    Settings::Set("number.decimal_separator", ",");
    NumberFormat::RefreshDecimalSeparator();
    // A comma in the number would break the JSON, so the saved form must ignore the separator used
    // for display.
    EXPECT_NE(balance.ToJson().find("812.5"), std::string::npos);
}

TEST_F(CurrencyDataFixture, SavedTextsReadBackToTheSameText)
{
    // The third text covers the number spellings: 1E+15 with an exponent but 100000000000000.0 in
    // full, 1E-05, negative zero, and the largest and smallest doubles. Its buckets are far from
    // settled, which also shows that reading does not recalculate; if it did, the text could not
    // come back unchanged.
    const char* texts[] = {
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":812.5},{\"m_Tier\":1,\"m_Currency\":3.0}],"
        "\"m_TotalBalance\":{\"m_Tier\":1,\"m_Currency\":3.8125}}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":0.0}],\"m_TotalBalance\":{\"m_Tier\":0,"
        "\"m_Currency\":0.0}}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":0.1},{\"m_Tier\":1,\"m_Currency\":0."
        "3333333333333333},"
        "{\"m_Tier\":2,\"m_Currency\":1000.0},{\"m_Tier\":3,\"m_Currency\":1E+15},{\"m_Tier\":4,"
        "\"m_Currency\":1E-05},{\"m_Tier\":5,\"m_Currency\":100000000000000.0},{\"m_Tier\":6,\"m_Currency\":-"
        "0.0},"
        "{\"m_Tier\":7,\"m_Currency\":1.7976931348623157E+308},{\"m_Tier\":8,\"m_Currency\":5E-324}],"
        "\"m_TotalBalance\":{\"m_Tier\":7,\"m_Currency\":123456789012345.67}}",
        "{\"m_CurrencyTiers\":[],\"m_TotalBalance\":{\"m_Tier\":0,\"m_Currency\":0.0}}",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        cCurrencyData balance;
        ASSERT_TRUE(cCurrencyData::TryFromJson(text, balance));
        EXPECT_EQ(balance.ToJson(), text);
    }
}

TEST_F(CurrencyDataFixture, RandomBalancesRoundTripBitForBit)
{
    Random random(99);
    for (int round = 0; round < 300; ++round)
    {
        cCurrencyData balance;
        const int count = random.Range(1, 12);
        for (int i = 0; i < count; ++i)
        {
            // Random bits instead of random amounts reach very large, very small and negative
            // values that play would hardly produce.
            std::uint64_t bits = (static_cast<std::uint64_t>(random.Next()) << 32) | random.Next();
            double value = 0;
            std::memcpy(&value, &bits, sizeof(value));
            // Infinities and NaN are replaced because saving turns them into zero, so they could
            // not come back the same. Dividing by 7 gives a value with a long fraction.
            if (!std::isfinite(value))
            {
                value = random.Range(0.0f, 1000.0f) / 7.0;
            }
            balance.m_CurrencyTiers.emplace_back(i, value, false);
        }
        // Set directly and not recalculated, because settling would change the random buckets the
        // test wants to compare.
        balance.m_TotalBalance = cCurrencyTier(random.Range(0, 100), random.Range(0.0f, 999.0f) / 3.0, false);
        const std::string text = balance.ToJson();
        const cCurrencyData read = cCurrencyData::FromJson(text);
        ASSERT_EQ(read.m_CurrencyTiers.size(), balance.m_CurrencyTiers.size());
        for (std::size_t i = 0; i < read.m_CurrencyTiers.size(); ++i)
        {
            // Compares the bytes because == treats 0.0 and -0.0 as equal and would miss a lost
            // sign.
            ASSERT_EQ(std::memcmp(&read.m_CurrencyTiers[i].m_Currency, &balance.m_CurrencyTiers[i].m_Currency,
                                  sizeof(double)),
                      0)
                << text;
        }
        ASSERT_EQ(read.ToJson(), text);
    }
}

TEST_F(CurrencyDataFixture, MissingMembersKeepTheirEmptyValues)
{
    cCurrencyData balance;
    ASSERT_TRUE(cCurrencyData::TryFromJson("{}", balance));
    EXPECT_TRUE(balance.m_CurrencyTiers.empty());
    EXPECT_EQ(balance.GetCurrency().m_Tier, 0);
    EXPECT_EQ(balance.GetCurrency().m_Currency, 0);

    // Reads into the object already used above. The first bucket has no tier, the second has no
    // members at all, and the unknown "extra" is skipped without failing the read.
    ASSERT_TRUE(cCurrencyData::TryFromJson("{\"m_CurrencyTiers\":[{\"m_Currency\":5.0},{}],\"extra\":[1,2]}",
                                           balance));
    ASSERT_EQ(balance.m_CurrencyTiers.size(), 2u);
    EXPECT_EQ(balance.m_CurrencyTiers[0].m_Currency, 5);
    // The read balance is as saved; the currency manager recalculates it.
    EXPECT_EQ(balance.GetCurrency().m_Currency, 0);
    EXPECT_EQ(balance.Recalculate().m_Currency, 5);
}

TEST_F(CurrencyDataFixture, ABucketWithTheWrongTierKeepsItsCoins)
{
    Log::Capture capture;
    // The position decides: the second bucket becomes tier 1 whatever its text says, and its
    // mantissa of 2 is kept. The mismatch is only logged.
    const cCurrencyData balance = cCurrencyData::FromJson(
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":1.0},{\"m_Tier\":5,\"m_Currency\":2.0}]}");
    ASSERT_EQ(balance.m_CurrencyTiers.size(), 2u);
    EXPECT_EQ(balance.m_CurrencyTiers[1].m_Tier, 1);
    EXPECT_EQ(balance.m_CurrencyTiers[1].m_Currency, 2);
    EXPECT_TRUE(capture.Contains("says tier 5"));
}

TEST_F(CurrencyDataFixture, BadTextsGiveAnEmptyBalanceAndALogLine)
{
    // Nested far deeper than a balance ever is, to check that the reader gives up cleanly.
    std::string deep(200, '[');
    // The padding alone is as long as the longest text allowed, so the whole text is over the
    // limit although it is well formed.
    std::string longText =
        "{\"m_CurrencyTiers\":[],\"pad\":\"" + std::string(cCurrencyData::MAX_TEXT_LENGTH, 'x') + "\"}";
    std::string manyTiers = "{\"m_CurrencyTiers\":[";
    // The <= is intended: it writes MAX_TIERS + 1 buckets, one more than a balance may have.
    for (int i = 0; i <= cCurrencyData::MAX_TIERS; ++i)
    {
        manyTiers += (i > 0 ? ",{\"m_Tier\":" : "{\"m_Tier\":") + std::to_string(i) + "}";
    }
    manyTiers += "]}";
    // Wrong shapes, wrong member types and cut-off texts, and also numbers that parse but do not
    // fit: 1e999 is beyond a double, and 3000000000 is beyond a 32-bit tier.
    const std::string texts[] = {
        "",
        "not json",
        "[]",
        "12",
        "null",
        "{\"m_CurrencyTiers\":5}",
        "{\"m_CurrencyTiers\":null}",
        "{\"m_CurrencyTiers\":[7]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":\"a\"}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":-1}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":1.5}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":99999999999999999999}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":\"12\"}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":1e999}]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":NaN}]}",
        "{\"m_TotalBalance\":{\"m_Tier\":3000000000}}",
        "{\"m_TotalBalance\":[]}",
        "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Cur",
        deep,
        longText,
        manyTiers,
    };
    for (const std::string& text : texts)
    {
        // Shortened because some of the texts are very long.
        SCOPED_TRACE(text.substr(0, 80));
        Log::Capture capture;
        // Starts with coins in it, so the checks below prove that a failed read clears the target
        // and does not leave the old or a half-read balance.
        cCurrencyData balance = Balance({1, 2, 3});
        EXPECT_FALSE(cCurrencyData::TryFromJson(text, balance));
        // A failed read leaves one bucket of zero, unlike the text "{}", which reads successfully
        // and leaves no buckets.
        EXPECT_EQ(Buckets(balance), (std::vector<double>{0}));
        EXPECT_EQ(balance.GetCurrency().m_Tier, 0);
        EXPECT_EQ(balance.GetCurrency().m_Currency, 0);
        EXPECT_EQ(capture.Count("cannot read the balance text"), 1);
        EXPECT_EQ(cCurrencyData::FromJson(text).ToJson(), cCurrencyData::Empty().ToJson());
    }
}

TEST_F(CurrencyDataFixture, NonFiniteMantissasAreSavedAsZero)
{
    Log::Capture capture;
    cCurrencyData balance;
    // Put straight into the list, because Add would refuse a NaN and it would never reach the
    // writer.
    balance.m_CurrencyTiers.emplace_back(0, std::nan(""), false);
    const std::string text = balance.ToJson();
    EXPECT_EQ(text,
              "{\"m_CurrencyTiers\":[{\"m_Tier\":0,\"m_Currency\":0.0}],\"m_TotalBalance\":{\"m_Tier\":0,"
              "\"m_Currency\":0.0}}");
    EXPECT_TRUE(capture.Contains("not a finite number"));
    cCurrencyData read;
    // The zero is what keeps the save readable: a text holding NaN is rejected as a whole, which
    // would cost the player the other buckets too.
    EXPECT_TRUE(cCurrencyData::TryFromJson(text, read));
}
} // namespace
