/*
 * Exercises the table of float counters that is kept twice, once for the running session and once
 * for the save. Tests write through IncreaseStat and SetStat, or straight into the arrays when a
 * value must arrive untouched, and read back through the int and float getters. Bad indexes and
 * undefined types are checked through captured log lines as well as through unchanged counters.
 * The rest covers serialising, repair of unusable values, the two resets and the counter names.
 */
#include "core/savedata/cSaveDataStats.h"

#include "engine/Log.h"
#include "engine/nrbf/Nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace
{
using eStats = cSaveDataStats::eStats;
using eStatType = cSaveDataStats::eStatType;

// Searches the raw stream, which works because type and field names are stored in it as readable
// text.
bool Contains(const Nrbf::Bytes& bytes, std::string_view text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class StatsTest : public ::testing::Test
{
protected:
    // Echo is a global log switch, so TearDown turns it back on; the framework runs that even
    // after a fatal assertion in the test.
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(StatsTest, RoundTripsEveryCounterOfBothArrays)
{
    cSaveDataStats written;
    for (std::size_t i = 0; i < cSaveDataStats::m_NumStats; ++i)
    {
        // The two arrays get different values at each index, so swapped arrays or shifted elements
        // would show. Quarters and small whole numbers are exact in a float, which permits exact
        // comparison.
        written.m_ThisSessionStats[i] = static_cast<float>(i) + 0.25f;
        written.m_SaveStats[i] = static_cast<float>(1000 + i * 7);
    }
    const Nrbf::Bytes bytes = Nrbf::Serialize(written);
    // cShortStats below reuses this type name and one of the field names to be read as the same
    // record.
    EXPECT_TRUE(Contains(bytes, "cSaveDataComponent_Stats+cSaveDataStats"));
    EXPECT_TRUE(Contains(bytes, "m_ThisSessionStats"));
    EXPECT_TRUE(Contains(bytes, "m_SaveStats"));

    cSaveDataStats read;
    std::string error;
    ASSERT_TRUE(Nrbf::Deserialize(bytes, read, &error)) << error;
    for (std::size_t i = 0; i < cSaveDataStats::m_NumStats; ++i)
    {
        EXPECT_EQ(read.m_ThisSessionStats[i], written.m_ThisSessionStats[i]) << i;
        EXPECT_EQ(read.m_SaveStats[i], written.m_SaveStats[i]) << i;
    }
}

// An older file whose arrays are shorter fills the front; the rest stay 0.
struct cShortStats
{
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Stats+cSaveDataStats";
    // Ten elements make this array too short, and the session array is left out altogether, so one
    // load covers both cases.
    std::vector<float> m_SaveStats = std::vector<float>(10, 7.0f);
    template <class V> void Visit(V& v) { v("m_SaveStats", m_SaveStats); }
};

TEST_F(StatsTest, ShortOrMissingArraysKeepTheirFixedSize)
{
    cSaveDataStats read;
    ASSERT_TRUE(Nrbf::Deserialize(Nrbf::Serialize(cShortStats{}), read));
    // Loading must leave the array at its full length, or later indexing by counter would run past
    // the end.
    EXPECT_EQ(read.m_SaveStats.size(), cSaveDataStats::m_NumStats);
    // TAPPED lies within the ten stored elements and reads 7; BOOST_24HR_PURCHASED lies beyond
    // them and reads 0.
    EXPECT_EQ(read.GetStatAsFloat(eStats::TAPPED, eStatType::SAVE_STAT), 7.0f);
    EXPECT_EQ(read.GetStatAsFloat(eStats::BOOST_24HR_PURCHASED, eStatType::SAVE_STAT), 0.0f);
    EXPECT_EQ(read.GetStatAsFloat(eStats::TAPPED, eStatType::THIS_SESSION), 0.0f);
    // Every counter can be counted without reaching past the array.
    read.IncreaseStat(eStats::BOOST_24HR_PURCHASED, 1, true);
    EXPECT_EQ(read.GetStatAsInt(eStats::BOOST_24HR_PURCHASED, eStatType::SAVE_STAT), 1);
}

TEST_F(StatsTest, IncreaseAddsToTheSessionAndTheSave)
{
    cSaveDataStats stats;
    // Only the save starts at 40, so two steps of 1 give 2 for the session and 42 for the save.
    stats.SetStat(eStats::MERGED_ITEM, 40, eStatType::SAVE_STAT);
    stats.IncreaseStat(eStats::MERGED_ITEM, 1, true);
    stats.IncreaseStat(eStats::MERGED_ITEM, 1, true);
    EXPECT_EQ(stats.GetStatAsInt(eStats::MERGED_ITEM, eStatType::THIS_SESSION), 2);
    EXPECT_EQ(stats.GetStatAsInt(eStats::MERGED_ITEM, eStatType::SAVE_STAT), 42);

    // With false the amount goes to the session alone and the save stays at 0.
    stats.IncreaseStat(eStats::TAPPED, 0.5f, false);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::TAPPED, eStatType::THIS_SESSION), 0.5f);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::TAPPED, eStatType::SAVE_STAT), 0.0f);
}

TEST_F(StatsTest, SetStatWritesTheTypesItIsAskedTo)
{
    cSaveDataStats stats;
    // The bool form writes the session in either case and the save just when it is true. The
    // eStatType form writes the one array it names.
    stats.SetStat(eStats::SERVED_CUSTOMERS, 9.5f, false);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::SERVED_CUSTOMERS, eStatType::THIS_SESSION), 9.5f);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::SERVED_CUSTOMERS, eStatType::SAVE_STAT), 0.0f);
    stats.SetStat(eStats::SERVED_CUSTOMERS, 12, true);
    EXPECT_EQ(stats.GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::THIS_SESSION), 12);
    EXPECT_EQ(stats.GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::SAVE_STAT), 12);

    Log::Capture capture;
    // COUNT names neither array, so nothing is written, and unlike a bad counter index it leaves
    // no log line.
    stats.SetStat(eStats::SERVED_CUSTOMERS, 99, eStatType::COUNT);
    EXPECT_EQ(stats.GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::THIS_SESSION), 12);
    EXPECT_EQ(stats.GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::SAVE_STAT), 12);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StatsTest, EveryWriteOutsideTheTableLogsAndChangesNothing)
{
    // These numbers lie outside the usable table, on both sides, and are cast to eStats to get
    // past the type system.
    for (const std::int32_t index : {31, 49, 50, 1000, -1})
    {
        const auto stat = static_cast<eStats>(index);
        cSaveDataStats stats;
        // A new capture and a new record for each index tie the five messages, and the untouched
        // arrays, to the five writes below. Both the int and the float overloads are among them.
        Log::Capture capture;
        stats.IncreaseStat(stat, 1, true);
        stats.IncreaseStat(stat, 1.0f, true);
        stats.SetStat(stat, 5, true);
        stats.SetStat(stat, 5.0f, true);
        stats.SetStat(stat, 5, eStatType::SAVE_STAT);
        EXPECT_EQ(capture.Count("Trying to access an out of bounds stat"), 5) << index;
        EXPECT_TRUE(
            std::all_of(stats.m_SaveStats.begin(), stats.m_SaveStats.end(), [](float f) { return f == 0; }));
        EXPECT_TRUE(std::all_of(stats.m_ThisSessionStats.begin(), stats.m_ThisSessionStats.end(),
                                [](float f) { return f == 0; }));
        // Reading comes after the count was checked, so it has no part in the five; it returns 0.
        EXPECT_EQ(stats.GetStatAsInt(stat, eStatType::SAVE_STAT), 0);
    }
}

TEST_F(StatsTest, AnUndefinedTypeLogsTheStatAndReadsZero)
{
    cSaveDataStats stats;
    // Both arrays hold 4, so a reading of 0 can't have come from a real slot.
    stats.SetStat(eStats::BOUGHT_ITEM, 4, true);
    Log::Capture capture;
    EXPECT_EQ(stats.GetStatAsInt(eStats::BOUGHT_ITEM, static_cast<eStatType>(2)), 0);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::BOUGHT_ITEM, static_cast<eStatType>(-1)), 0.0f);
    // The 3 is the counter's number, not the type: types 2 and -1 produce the same text, hence the
    // count of 2.
    EXPECT_EQ(capture.Count("Trying to access an undefined stat: 3"), 2);
}

TEST_F(StatsTest, ReadingAsIntCutsTowardZeroAndSaturates)
{
    struct Case
    {
        float m_fStored;
        std::int32_t m_iExpected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 2.75 and -2.75 become 2 and -2, so the fraction is dropped rather than rounded down. 3.0e9
    // exceeds 2147483647 and stops there. A plain C++ cast of such values, infinities or NaN is
    // undefined, so the getter has to handle them before converting.
    for (const Case& c :
         {Case{2.75f, 2}, Case{-2.75f, -2}, Case{16777216.0f, 16777216}, Case{3.0e9f, INT32_MAX},
          Case{-3.0e9f, INT32_MIN}, Case{inf, INT32_MAX}, Case{-inf, INT32_MIN}, Case{nan, 0}})
    {
        cSaveDataStats stats;
        // Storing directly keeps SetStat out of the way, so the result depends on the getter
        // alone.
        stats.m_SaveStats[static_cast<std::size_t>(eStats::TAPPED)] = c.m_fStored;
        EXPECT_EQ(stats.GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), c.m_iExpected) << c.m_fStored;
    }
    cSaveDataStats stats;
    stats.SetStat(eStats::TAPPED, 2.75f, true);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::TAPPED, eStatType::SAVE_STAT), 2.75f);
}

TEST_F(StatsTest, RepairClearsValuesThatAreNotNumbers)
{
    cSaveDataStats stats;
    // NaN and infinity are planted directly. Repair sets both to 0 and must leave the ordinary 12
    // beside them alone.
    stats.m_SaveStats[1] = std::numeric_limits<float>::quiet_NaN();
    stats.m_SaveStats[2] = std::numeric_limits<float>::infinity();
    stats.m_SaveStats[3] = 12.0f;
    stats.FixSaveData();
    EXPECT_EQ(stats.m_SaveStats[1], 0.0f);
    EXPECT_EQ(stats.m_SaveStats[2], 0.0f);
    EXPECT_EQ(stats.m_SaveStats[3], 12.0f);
}

TEST_F(StatsTest, ResetsClearTheRightArrays)
{
    cSaveDataStats stats;
    // Both arrays start at 3. Resetting the session keeps the saved 3, and the full reset then
    // clears that too.
    stats.IncreaseStat(eStats::TAPPED, 3, true);
    stats.ResetThisSessionStats();
    EXPECT_EQ(stats.GetStatAsInt(eStats::TAPPED, eStatType::THIS_SESSION), 0);
    EXPECT_EQ(stats.GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), 3);
    stats.ResetToDefault();
    EXPECT_EQ(stats.GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), 0);
}

TEST_F(StatsTest, NamesFollowTheCounters)
{
    EXPECT_STREQ(cSaveDataStats::GetStatName(eStats::PREMIUM_CUSTOMERS_ACTIVATED),
                 "PREMIUM_CUSTOMERS_ACTIVATED");
    EXPECT_STREQ(cSaveDataStats::GetStatName(eStats::SERVED_CUSTOMERS), "SERVED_CUSTOMERS");
    // A number without a name gives an empty string, not a null pointer, which EXPECT_STREQ would
    // report as different.
    EXPECT_STREQ(cSaveDataStats::GetStatName(static_cast<eStats>(18)), "");
    EXPECT_STREQ(cSaveDataStats::GetStatName(eStats::WELCOME_BACK_SHOWN), "WELCOME_BACK_SHOWN");
    EXPECT_STREQ(cSaveDataStats::GetStatName(eStats::BOOST_24HR_PURCHASED), "BOOST_24HR_PURCHASED");
    EXPECT_STREQ(cSaveDataStats::GetStatName(eStats::STAT_COUNT), "");
}
} // namespace
