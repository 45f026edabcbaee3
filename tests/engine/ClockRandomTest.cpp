/*
 * Pins down how the clock, its DateTime values and the random source behave at their edges: kinds
 * packed into a 64-bit number, daylight saving changes, strict text forms and the ends of ranges.
 * The clock's moment and zone are global, so the clock tests share a fixture that puts both back
 * after each test. Where local time matters the zone is set first, because a local value is worked
 * out with the zone in force when it is built or read. The random tests need no fixture, as each
 * makes its own seeded generators.
 */
#include "engine/Clock.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace
{
class ClockFixture : public ::testing::Test
{
protected:
    // GoogleTest runs this after a failed ASSERT too, so a fixed moment or a foreign zone cannot
    // leak into the next test.
    void TearDown() override
    {
        Clock::UseSystem();
        Clock::SetTimeZone("UTC");
    }
};

TEST_F(ClockFixture, LocalBinaryFormKeepsUtcTicksWithLocalKind)
{
    Clock::SetTimeZone("Europe/London");
    // London is an hour ahead of UTC in July, so local noon must be stored as 11:00 UTC.
    DateTime local = DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTime::eKind::LOCAL);
    std::int64_t binary = local.ToBinary();
    std::uint64_t raw = static_cast<std::uint64_t>(binary);
    // The top two bits hold the kind, 2 for local. The other 62 hold 100 ns ticks counted from
    // year 1, and the number below is 2024-07-01 11:00 UTC, not noon.
    EXPECT_EQ(raw >> 62, 2u);
    EXPECT_EQ(static_cast<std::int64_t>(raw & ((1ull << 62) - 1)), 638554284000000000);
    DateTime back = DateTime::FromBinary(binary);
    EXPECT_EQ(back, local);
}

TEST_F(ClockFixture, ReadBackInTheCurrentZone)
{
    Clock::SetTimeZone("Europe/London");
    // In January London is on UTC, so 09:30 is stored as 09:30 UTC. Paris is then an hour ahead
    // and reads the same value as 10:30.
    std::int64_t binary = DateTime::FromParts(2024, 1, 15, 9, 30, 0, DateTime::eKind::LOCAL).ToBinary();
    Clock::SetTimeZone("Europe/Paris");
    DateTime paris = DateTime::FromBinary(binary);
    EXPECT_EQ(paris.Hour(), 10);
    EXPECT_EQ(paris.Minute(), 30);
    EXPECT_EQ(paris.m_Kind, DateTime::eKind::LOCAL);
}

TEST_F(ClockFixture, UtcAndUnspecifiedKinds)
{
    // 2000 is a leap year because it divides by 400, so 29 February exists. One second before
    // midnight would also show a day that rolls over too early.
    DateTime utc = DateTime::FromParts(2000, 2, 29, 23, 59, 59, DateTime::eKind::UTC);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
    // Kind 1 is UTC, and its ticks are stored with no zone shift.
    EXPECT_EQ(static_cast<std::uint64_t>(utc.ToBinary()) >> 62, 1u);
    EXPECT_EQ(DateTime::FromBinary(0).m_iTicks, 0);
    EXPECT_EQ(utc.Year(), 2000);
    EXPECT_EQ(utc.Month(), 2);
    EXPECT_EQ(utc.Day(), 29);
}

TEST_F(ClockFixture, FixedClockMovesOnlyWhenAdvanced)
{
    // This moment is 22:13:20 UTC. The advance of 120.5 s gives 22:15:20.5, and the ISO text
    // leaves out the half second.
    Clock::Set(1'700'000'000.0);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    Clock::Advance(120.5);
    EXPECT_DOUBLE_EQ(Clock::UnixSecondsPrecise(), 1'700'000'120.5);
    EXPECT_EQ(Clock::UtcNow().ToIsoString(), "2023-11-14T22:15:20Z");
}

// Offsets asked for over and over, around Paris's spring change (2026-03-29 01:00 UTC: +1 h to
// +2 h) and its autumn change (2026-10-25 01:00 UTC), in an order that would catch a remembered
// offset used past a change, and across a change of zone.
TEST_F(ClockFixture, UtcOffsetsFollowDaylightSavingChangesAndZoneChanges)
{
    constexpr double SPRING = 1'774'746'000.0; // 2026-03-29T01:00:00Z
    constexpr double AUTUMN = 1'792'890'000.0; // 2026-10-25T01:00:00Z
    Clock::SetTimeZone("Europe/Paris");
    struct Case
    {
        double m_fAt;
        std::int64_t m_iOffset;
    };
    // The order matters: the cases step over each change and back again. At AUTUMN - 0.5 the
    // summer offset still holds, so rounding the moment up to a whole second would wrongly give
    // 3600.
    const Case cases[] = {
        {SPRING - 600.0, 3600}, {SPRING - 1.0, 3600},   {SPRING, 7200},       {SPRING - 1.0, 3600},
        {SPRING + 1.0, 7200},   {SPRING + 899.0, 7200}, {AUTUMN - 1.0, 7200}, {AUTUMN, 3600},
        {AUTUMN - 0.5, 7200},   {AUTUMN + 900.0, 3600},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Clock::UtcOffsetSeconds(c.m_fAt), c.m_iOffset) << std::fixed << c.m_fAt;
        // The same question twice in a row, so that an answer kept from the first call is checked
        // as well as a fresh one.
        EXPECT_EQ(Clock::UtcOffsetSeconds(c.m_fAt), c.m_iOffset)
            << "asked again at " << std::fixed << c.m_fAt;
    }
    Clock::SetTimeZone("Asia/Kolkata");
    // This moment was already asked for under Paris, so an offset remembered by moment alone would
    // give 7200 here. India's offset of 19800 s also shows that offsets need not be whole hours.
    EXPECT_EQ(Clock::UtcOffsetSeconds(SPRING), 5 * 3600 + 1800);
    Clock::SetTimeZone("UTC");
    EXPECT_EQ(Clock::UtcOffsetSeconds(SPRING), 0);
}

// Local time asked again and again at one moment keeps its answer only while nothing moves: a change
// of zone, an advance of the clock, a new fixed moment or the system clock each give a new reading.
TEST_F(ClockFixture, LocalNowFollowsZoneChangesAndClockMoves)
{
    constexpr double NOON = 1'767'268'800.0; // 2026-01-01T12:00:00Z
    Clock::SetTimeZone("UTC");
    Clock::Set(NOON);
    EXPECT_EQ(Clock::Now().Hour(), 12);
    EXPECT_EQ(Clock::Now().Hour(), 12);
    Clock::SetTimeZone("Asia/Tokyo");
    // Tokyo is nine hours ahead all year, so noon UTC reads 21:00 although the clock itself has
    // not moved.
    EXPECT_EQ(Clock::Now().Hour(), 21);
    EXPECT_EQ(Clock::Now().m_Kind, DateTime::eKind::LOCAL);
    Clock::Advance(3600.0);
    EXPECT_EQ(Clock::Now().Hour(), 22);
    Clock::Set(NOON);
    // Going back to an earlier moment must drop the 22:00 reading, just as moving forward dropped
    // the one before it.
    EXPECT_EQ(Clock::Now().Hour(), 21);
    Clock::SetTimeZone("UTC");
    EXPECT_EQ(Clock::Now().Hour(), 12);
    Clock::Advance(0.25);
    // A quarter of a second must show, so a kept reading cannot be matched by whole seconds alone.
    EXPECT_NEAR(Clock::Now().SecondsSince(DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTime::eKind::LOCAL)),
                0.25, 1e-4);
    Clock::UseSystem();
    const DateTime first = Clock::Now();
    EXPECT_GT(first.Year(), 2000);
    EXPECT_NE(first, DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTime::eKind::LOCAL));
}

// Only whole, existing times are read: no rolled-over dates, no trailing text.
TEST_F(ClockFixture, IsoTimesMustBeWholeAndExist)
{
    struct Case
    {
        const char* m_sText;
        bool m_bOk;
    };
    // 2000 has a 29 February and 1900 has none, since a century year must divide by 400. Hour 24
    // and second 60 are refused rather than carried over. "+026" fills four characters but is not
    // four digits, and "2026-1-01" lacks its leading zero.
    const Case cases[] = {
        {"2026-01-01T12:00:00", true},       {"2026-01-01T12:00:00Z", true},
        {"2024-02-29T00:00:00", true},       {"2000-02-29T23:59:59Z", true},
        {"2026-02-30T00:00:00", false},      {"2026-02-29T00:00:00", false},
        {"1900-02-29T00:00:00", false},      {"2026-04-31T00:00:00", false},
        {"2026-01-01T12:00:00Zjunk", false}, {"2026-01-01T12:00:00junk", false},
        {"2026-01-01T12:00:00ZZ", false},    {"2026-01-01T24:00:00", false},
        {"2026-01-01T12:00:60", false},      {"2026-13-01T00:00:00", false},
        {"2026-00-01T00:00:00", false},      {"0000-01-01T00:00:00", false},
        {" 2026-01-01T12:00:00", false},     {"+026-01-01T12:00:00", false},
        {"2026-1-01T12:00:00", false},       {"", false},
    };
    for (const Case& c : cases)
    {
        DateTime moment;
        EXPECT_EQ(DateTime::TryParseIso(c.m_sText, moment), c.m_bOk) << "'" << c.m_sText << "'";
    }
    DateTime leap;
    ASSERT_TRUE(DateTime::TryParseIso("2024-02-29T06:30:15Z", leap));
    EXPECT_EQ(leap, DateTime::FromParts(2024, 2, 29, 6, 30, 15, DateTime::eKind::UTC));
    // The trailing Z makes the time UTC. The kind is checked by itself, so this holds whether or
    // not the comparison above looks at it.
    EXPECT_EQ(leap.m_Kind, DateTime::eKind::UTC);
}

TEST_F(ClockFixture, KnownTimeZonesAreTheDatabasesAndPosixRules)
{
    // A leading colon is the POSIX way to name a zone file, and "CET-1CEST" is a rule that needs
    // no file.
    for (const char* zone :
         {"UTC", "Europe/Paris", ":Europe/Paris", "America/New_York", "CET-1CEST", "EST5EDT", "<+03>-3"})
    {
        EXPECT_TRUE(Clock::IsKnownTimeZone(zone)) << zone;
    }
    // An empty name is refused rather than taken as UTC, and so is a path that leads out of the
    // zone folder.
    for (const char* zone : {"", "Mars/Olympus_Mons", "Europe/Atlantis", "../../etc/passwd", "Nowhere"})
    {
        EXPECT_FALSE(Clock::IsKnownTimeZone(zone)) << zone;
    }
}

// The POSIX rule test is read by hand; it must take exactly what the rule's regular expression takes.
// None of these names is a file of the zone database, so the rule alone decides.
TEST_F(ClockFixture, PosixRulesAreReadAsTheirRegularExpressionReadsThem)
{
    // The dot of this grammar matches neither \n nor \r, so "ABC1\nX" and "ABC1 \r" must be
    // refused, while a tab or trailing text after the digit passes.
    const std::regex rule(R"(^([A-Za-z]{3,}|<[A-Za-z0-9+-]{3,}>)[+-]?[0-9].*$)");
    for (const char* zone : {"CET-1CEST",
                             "EST5EDT",
                             "<+03>-3",
                             "<-0330>3:30",
                             "ABC1",
                             "abcdef+12",
                             "XYZ-0",
                             "AB1",
                             "A1",
                             "1ABC",
                             "ABC",
                             "ABC+",
                             "ABC-x1",
                             "ABC+-1",
                             "<AB>1",
                             "<ABC>",
                             "<ABC>x",
                             "<ABC1",
                             "<A+B-C>7",
                             "<ABC>+9",
                             "ABC1\nX",
                             "ABC1 \r",
                             "ABC1 trailing text",
                             "ÄBC1",
                             "AB\u00e91",
                             ":ABC1",
                             "<>1",
                             "<<ABC>>1",
                             "ABC1\t",
                             "abc9xyz,M3.2.0,M11.1.0"})
    {
        // The expression has no place for a leading colon, so it is taken off here. The clock
        // still gets the whole text, so ":ABC1" must be judged as "ABC1" is.
        const std::string name = zone[0] == ':' ? std::string(zone + 1) : std::string(zone);
        // A name that is a zone file is known whatever the rule says, so it would prove nothing
        // here. EST5EDT is such a file on many systems.
        const bool file = std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / name);
        if (file)
        {
            continue;
        }
        EXPECT_EQ(Clock::IsKnownTimeZone(zone), std::regex_match(name, rule)) << zone;
    }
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
    // A reversed range counts as empty and gives its first argument, not the smaller one.
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(0, 1), 0);
    // The width of this range is 2^32 - 1, which does not fit in an int, so it must be worked out
    // in a wider or unsigned type.
    int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, DecimalRangesIncludeBothEnds)
{
    Random random(11);
    for (int i = 0; i < 2000; ++i)
    {
        // The float arguments pick the decimal overload, where the top may come up, hence LE below
        // and not LT.
        float v = random.Range(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, PercentRollEdges)
{
    Random random(3);
    // Repeated because an off-by-one at 0 or 100 would show only on the rare draw at the very end
    // of the range.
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
        // The two generators draw in turn, so any state shared between them would make the values
        // part.
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}
} // namespace
