// The tier table's data rules, and the tier record's draws.

#include "floor/board/cMergeItemDataTable.h"

#include "engine/Files.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Tests the tier table's Check, and the drop levels and earnings that a tier record works out.
// ValidTable builds a small table in memory that passes Check. Every rejection case starts from a
// new one, breaks a single field and searches the returned problems for that field's path. Its
// prices rise as 100, 200, 300 and its earnings as 5, 10, 15, so each tier beats the one below it.
// The table under the source tree's data folder goes through the same Check after loading.
cMergeItemDataTable ValidTable(int tiers = 3)
{
    cMergeItemDataTable table;
    for (int i = 0; i < tiers; ++i)
    {
        cMergeItemData tier;
        tier.m_Title = "Cakes/Tier0" + std::to_string(i);
        tier.m_StartingPrice = cCurrencyTier(0, 100.0 * (i + 1), false);
        tier.m_EarnPerSecond = cCurrencyTier(0, 5.0 * (i + 1), false);
        tier.m_fTimeToEarn = 4.0f;
        // Tier 0 earns 0 XP here and still passes Check, so the no xp case has to zero tier 1
        // instead.
        tier.m_EarnXP = i;
        tier.m_DropLevels = {0.0f, 0.0f};
        tier.m_SpawnIntervals = {3.0f, 5.0f};
        table.m_Data.push_back(tier);
    }
    return table;
}

class TierTableTest : public ::testing::Test
{
protected:
    // Load is given a path relative to this root, so the root has to be set before a test body
    // runs.
    void SetUp() override { Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data"); }
};

TEST_F(TierTableTest, TheGamesTableIsPlayable)
{
    cMergeItemDataTable table;
    ASSERT_TRUE(table.Load("config/tiers.json"));
    EXPECT_GE(table.m_Data.size(), 25u); // past the end-game phase (tier 24)
    // Comparing with an empty list, instead of asking for empty(), makes a failure print the
    // problems themselves.
    EXPECT_EQ(table.Check(), std::vector<std::string>{});
    std::vector<std::string> problems;
    cMergeItemDataTable::ValidateDataFile(problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(TierTableTest, ABrokenTableIsRejected)
{
    // The unbroken table has to be free of problems first, or a case could pass on a problem that
    // was there all along.
    EXPECT_EQ(ValidTable().Check(), std::vector<std::string>{});
    struct Case
    {
        const char* name;
        std::function<void(cMergeItemDataTable&)> breakIt;
        // Part of the wanted problem text: the field's path, in some cases with the message after
        // it.
        const char* expected;
    };
    const Case cases[] = {
        {"one tier", [](cMergeItemDataTable& t) { t.m_Data.resize(1); }, "m_Data: needs at least 2 tiers"},
        {"no title", [](cMergeItemDataTable& t) { t.m_Data[1].m_Title.clear(); },
         "m_Data[1].m_Title: is empty"},
        {"untranslated", [](cMergeItemDataTable& t) { t.m_Data[1].m_Title = "Cakes/Nope"; },
         "m_Data[1].m_Title"},
        {"free cake", [](cMergeItemDataTable& t) { t.m_Data[0].m_StartingPrice = {}; },
         "m_Data[0].m_StartingPrice"},
        {"no earning", [](cMergeItemDataTable& t) { t.m_Data[2].m_EarnPerSecond = {}; },
         "m_Data[2].m_EarnPerSecond"},
        {"zero time", [](cMergeItemDataTable& t) { t.m_Data[1].m_fTimeToEarn = 0.0f; },
         "m_Data[1].m_fTimeToEarn"},
        {"cheap growth", [](cMergeItemDataTable& t) { t.m_Data[1].m_fPriceMultiplier = 0.9f; },
         "m_Data[1].m_fPriceMultiplier"},
        {"no xp", [](cMergeItemDataTable& t) { t.m_Data[1].m_EarnXP = 0; }, "m_Data[1].m_EarnXP"},
        {"drops above the tier",
         [](cMergeItemDataTable& t) {
             // The range is in order, but its upper end 2 lies above the tier's own index 1.
             t.m_Data[1].m_DropLevels = {0.0f, 2.0f};
         },
         "m_Data[1].m_DropLevels"},
        {"drops upside down",
         [](cMergeItemDataTable& t) {
             // Both ends fit tier 2, so only their order is wrong.
             t.m_Data[2].m_DropLevels = {2.0f, 1.0f};
         },
         "m_Data[2].m_DropLevels"},
        {"no interval",
         [](cMergeItemDataTable& t) {
             t.m_Data[0].m_SpawnIntervals = {0.0f, 1.0f};
         },
         "m_Data[0].m_SpawnIntervals"},
        {"interval upside down",
         [](cMergeItemDataTable& t) {
             // Both ends are positive, which leaves the order as the one thing to reject.
             t.m_Data[0].m_SpawnIntervals = {5.0f, 1.0f};
         },
         "m_Data[0].m_SpawnIntervals"},
        {"bad colour", [](cMergeItemDataTable& t) { t.m_Data[0].m_Image.m_sColor = "pink"; },
         "m_Data[0].m_Image"},
        {"bad shape", [](cMergeItemDataTable& t) { t.m_Data[0].m_3DImage.m_sShape = "star"; },
         "m_Data[0].m_3DImage"},
        {"cheaper than below",
         [](cMergeItemDataTable& t) { t.m_Data[2].m_StartingPrice = cCurrencyTier(0, 50.0, false); },
         "m_Data[2].m_StartingPrice"},
        {"negative reward",
         [](cMergeItemDataTable& t) { t.m_Data[1].m_UnlockingReward = cCurrencyTier(0, -1.0, false); },
         "m_Data[1].m_UnlockingReward"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cMergeItemDataTable table = ValidTable();
        c.breakIt(table);
        const std::vector<std::string> problems = table.Check();
        // Stops the case here when nothing was reported, because front() below needs at least one
        // element.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const std::string& problem : problems)
            found = found || problem.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << problems.front();
    }
}

TEST(TierRecordTest, DropLevelsAreTruncatedAndIncludeBothEnds)
{
    // A fixed seed repeats the same 400 draws on each run, so seeing all three levels is not left
    // to luck.
    Random::Shared().Seed(7);
    cMergeItemData tier;
    // Truncation gives 1 and 3, where rounding would give 2 and 4.
    tier.m_DropLevels = {1.9f, 3.7f};
    bool seen[5] = {};
    for (int i = 0; i < 400; ++i)
    {
        const int level = tier.GetDropLevel();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 3);
        // The level serves as the index; the two asserts above keep it within 1 to 3, inside the
        // five elements.
        seen[level] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(tier.GetMinDropLevel(), 1);
    tier.m_DropLevels = {4.0f, 2.0f}; // upside down: the bottom
    EXPECT_EQ(tier.GetDropLevel(), 4);
}

TEST(TierRecordTest, OneEarningIsTheRateTimesTheTimeToEarn)
{
    cMergeItemData tier;
    tier.m_EarnPerSecond = cCurrencyTier(0, 12.0, false);
    tier.m_fTimeToEarn = 2.5f;
    const cCurrencyTier earned = tier.GetEarnedMoney(); // no VIP manager: factor 1
    // 12 per second for 2.5 s is 30. The amount is brought to tier 0 first, so the check holds
    // whichever tier the result is kept in.
    EXPECT_DOUBLE_EQ(cCurrencyTier::BringToTier(earned.m_Currency, earned.m_Tier, 0), 30.0);
}
} // namespace
