#include "engine/Clock.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

namespace
{
class ClockFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Clock::UseSystem();
        Clock::SetTimeZone("UTC");
    }
};

TEST_F(ClockFixture, LocalBinaryFormKeepsUtcTicksWithLocalKind)
{
    Clock::SetTimeZone("Europe/London");
    DateTime local = DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTime::eKind::LOCAL);
    std::int64_t binary = local.ToBinary();
    std::uint64_t raw = static_cast<std::uint64_t>(binary);
    EXPECT_EQ(raw >> 62, 2u);
    EXPECT_EQ(static_cast<std::int64_t>(raw & ((1ull << 62) - 1)), 638554284000000000);
    DateTime back = DateTime::FromBinary(binary);
    EXPECT_EQ(back, local);
}

TEST_F(ClockFixture, ReadBackInTheCurrentZone)
{
    Clock::SetTimeZone("Europe/London");
    std::int64_t binary = DateTime::FromParts(2024, 1, 15, 9, 30, 0, DateTime::eKind::LOCAL).ToBinary();
    Clock::SetTimeZone("Europe/Paris");
    DateTime paris = DateTime::FromBinary(binary);
    EXPECT_EQ(paris.Hour(), 10);
    EXPECT_EQ(paris.Minute(), 30);
    EXPECT_EQ(paris.m_Kind, DateTime::eKind::LOCAL);
}

TEST_F(ClockFixture, UtcAndUnspecifiedKinds)
{
    DateTime utc = DateTime::FromParts(2000, 2, 29, 23, 59, 59, DateTime::eKind::UTC);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
    EXPECT_EQ(static_cast<std::uint64_t>(utc.ToBinary()) >> 62, 1u);
    EXPECT_EQ(DateTime::FromBinary(0).m_iTicks, 0);
    EXPECT_EQ(utc.Year(), 2000);
    EXPECT_EQ(utc.Month(), 2);
    EXPECT_EQ(utc.Day(), 29);
}

TEST_F(ClockFixture, FixedClockMovesOnlyWhenAdvanced)
{
    Clock::Set(1'700'000'000.0);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    Clock::Advance(120.5);
    EXPECT_DOUBLE_EQ(Clock::UnixSecondsPrecise(), 1'700'000'120.5);
    EXPECT_EQ(Clock::UtcNow().ToIsoString(), "2023-11-14T22:15:20Z");
}

TEST(RandomTest, WholeRangesExcludeTheTopAndEmptyRangesGiveTheBottom)
{
    Random random(7);
    bool sawBottom = false;
    for (int i = 0; i < 2000; ++i)
    {
        int v = random.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawBottom |= v == 3;
    }
    EXPECT_TRUE(sawBottom);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(0, 1), 0);
    int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, DecimalRangesIncludeBothEnds)
{
    Random random(11);
    for (int i = 0; i < 2000; ++i)
    {
        float v = random.Range(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, PercentRollEdges)
{
    Random random(3);
    for (int i = 0; i < 500; ++i)
    {
        ASSERT_FALSE(random.PercentRoll(0));
        ASSERT_TRUE(random.PercentRoll(100));
    }
}

TEST(RandomTest, SameSeedSameSequence)
{
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}
} // namespace
