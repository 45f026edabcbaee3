/*
 * Tests the rules that XP tables and unlock levels must meet, first on values built in memory,
 * then on JSON files read from disk. The in-memory tests start from a valid table or list, break
 * one thing and search the returned problems for a piece of text. The file tests share a fixture
 * that copies the shipped config into a temporary folder and points the global read-only path
 * there. A test can then overwrite a copy and run ValidateProgressionData over the result.
 */
#include "engine/Files.h"
#include "engine/Json.h"
#include "features/xp/ProgressionScene.h"
#include "features/xp/cUnlockingManager.h"
#include "features/xp/cXPData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Builds four levels with XP 10 to 13, rewards 0, 100, 200 and 300, earning slots 1 to 4 and
// merging slots 6 to 9. Both slot counts rise with the level, so a row below can break the "fewer
// than the level before" rule by lowering a single number.
cXPData GoodTable()
{
    cXPData table;
    for (int i = 0; i < 4; ++i)
    {
        cXPLevel level;
        level.m_XP = 10 + i;
        // Level 0 is where a player starts, so it may pay nothing. A level that is reached must
        // pay something, hence 100 and up from index 1.
        level.m_Reward = cCurrencyTier(0, i == 0 ? 0.0 : 100.0 * i, false);
        level.m_EarningSlots = 1 + i;
        level.m_MergingSlots = 6 + i;
        table.m_Levels.push_back(level);
    }
    return table;
}

// Matches by substring, so a caller can give just the path of the bad value or the start of a
// message. An empty problem list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const std::string& problem : problems)
    {
        if (problem.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(ProgressionData, BadXPTablesAreRejected)
{
    // The unbroken table has to pass first, otherwise a problem found below could come from the
    // table and not from the row's change.
    EXPECT_TRUE(GoodTable().CheckValues(2).empty());
    struct Row
    {
        const char* m_sName;
        std::function<void(cXPData&)> m_Break;
        const char* m_sProblem;
    };
    // Each row makes one change. Level 2 with 6 merging slots falls below the 7 of level 1, and
    // level 3 with 1 earning slot falls below the 3 of level 2. 15 merging slots plus 2 VIP slots
    // make 17, one more than fits.
    const Row rows[] = {
        {"no level", [](cXPData& t) { t.m_Levels.clear(); }, "m_Levels: needs at least one level"},
        {"no XP to leave a level", [](cXPData& t) { t.m_Levels[1].m_XP = 0; }, "m_Levels[1].m_XP"},
        {"negative XP", [](cXPData& t) { t.m_Levels[3].m_XP = -5; }, "m_Levels[3].m_XP"},
        {"negative reward", [](cXPData& t) { t.m_Levels[2].m_Reward.m_Currency = -1.0; },
         "m_Levels[2].m_Reward"},
        {"broken reward", [](cXPData& t) { t.m_Levels[2].m_Reward.m_Currency = std::nan(""); },
         "m_Levels[2].m_Reward"},
        {"negative reward tier", [](cXPData& t) { t.m_Levels[2].m_Reward.m_Tier = -1; },
         "m_Levels[2].m_Reward"},
        {"a reached level paying nothing", [](cXPData& t) { t.m_Levels[1].m_Reward.m_Currency = 0.0; },
         "m_Levels[1].m_Reward: a level that is reached"},
        {"one merge slot", [](cXPData& t) { t.m_Levels[0].m_MergingSlots = 1; },
         "m_Levels[0].m_MergingSlots"},
        {"slots beyond the board with the VIP slots", [](cXPData& t) { t.m_Levels[3].m_MergingSlots = 15; },
         "m_Levels[3].m_MergingSlots: with the 2 VIP slots"},
        {"fewer slots than before", [](cXPData& t) { t.m_Levels[2].m_MergingSlots = 6; },
         "m_Levels[2].m_MergingSlots: fewer than the level before"},
        {"no table", [](cXPData& t) { t.m_Levels[0].m_EarningSlots = 0; }, "m_Levels[0].m_EarningSlots"},
        {"fewer tables than before", [](cXPData& t) { t.m_Levels[3].m_EarningSlots = 1; },
         "m_Levels[3].m_EarningSlots: fewer than the level before"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_sName);
        // A new table per row keeps one row's damage out of the next.
        cXPData table = GoodTable();
        row.m_Break(table);
        const std::vector<std::string> problems = table.CheckValues(2);
        // The empty check guards problems[0], which must not be read when nothing was reported.
        EXPECT_TRUE(Mentions(problems, row.m_sProblem)) << (problems.empty() ? "no problem" : problems[0]);
    }
    // The limit follows the VIP slots: 14 fits with 2, 15 with 1.
    cXPData table = GoodTable();
    // 14 + 2 and 15 + 1 both come to 16, the largest sum accepted.
    table.m_Levels[3].m_MergingSlots = 14;
    EXPECT_TRUE(table.CheckValues(2).empty());
    table.m_Levels[3].m_MergingSlots = 15;
    EXPECT_TRUE(table.CheckValues(1).empty());
}

TEST(ProgressionData, BadUnlockLevelsAreRejected)
{
    // The second argument is the highest level of the table. The next call shows that the ends of
    // the range are accepted: -1, 0 and 29 itself, as well as two features on the same level.
    EXPECT_TRUE(cUnlockingManager::CheckValues({2, 3, 5, 7, 4}, 29).empty());
    EXPECT_TRUE(cUnlockingManager::CheckValues({-1, 0, 29, 1, 1}, 29).empty());
    EXPECT_TRUE(Mentions(cUnlockingManager::CheckValues({2, 3, 5, 7}, 29), "needs exactly 5 levels"));
    EXPECT_TRUE(Mentions(cUnlockingManager::CheckValues({2, 3, 5, 7, 4, 6}, 29), "needs exactly 5 levels"));
    EXPECT_TRUE(
        Mentions(cUnlockingManager::CheckValues({2, 3, 30, 7, 4}, 29), "m_UnlockLevels.LIKESYSTEM_UPGRADES"));
    // -2 is one below the lowest accepted value. The message names the feature by its position in
    // the list: index 1 is MISSIONS, index 2 above is LIKESYSTEM_UPGRADES.
    EXPECT_TRUE(Mentions(cUnlockingManager::CheckValues({2, -2, 5, 7, 4}, 29), "m_UnlockLevels.MISSIONS"));
}

class ProgressionDataFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old path must be taken before SetReadOnly changes it. Copy reads from it, also when
        // a test calls Copy again after the switch.
        m_sOldReadOnly = Paths::ReadOnly();
        m_sShipped = m_sOldReadOnly;
        Files::MakeFolders(m_Folder.File("config"));
        Copy("config/gameplay.json");
        Copy("config/xp.json");
        Copy("config/unlocks.json");
        Paths::SetReadOnly(m_Folder.Path());
    }
    // The read-only path is global, so it is put back for the tests that run afterwards.
    void TearDown() override { Paths::SetReadOnly(m_sOldReadOnly); }

    void Copy(const std::string& name)
    {
        const auto text = Files::ReadText(m_sShipped + "/" + name);
        // Stops here if the shipped file can't be read, before the empty optional is dereferenced.
        ASSERT_TRUE(text.has_value()) << name;
        Write(name, *text);
    }
    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(name), text));
    }
    // Starts a new list on each call, so a test can rewrite a file and ask again without seeing
    // earlier problems.
    static std::vector<std::string> Problems()
    {
        std::vector<std::string> problems;
        ValidateProgressionData(problems);
        return problems;
    }

    TempFolder m_Folder;
    std::string m_sOldReadOnly;
    std::string m_sShipped;
};

TEST_F(ProgressionDataFiles, TheShippedFilesPass)
{
    // Comparing with an empty list, not calling empty(), makes a failure print the problems
    // themselves.
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ProgressionDataFiles, BrokenFilesAreReportedWithTheirNames)
{
    // A table of one level makes 0 the highest level. The unlock level 1 written below is then out
    // of range, while the zeros are fine.
    Write("config/xp.json", R"({"m_Levels": [{"m_XP": 0, "m_Reward": {"m_Tier": 0, "m_Currency": 0},
                                "m_EarningSlots": 1, "m_MergingSlots": 6}], "m_Extra": 1})");
    Write("config/unlocks.json", R"({"m_UnlockLevels": {"SHOP": 0, "MISSIONS": 0, "LIKESYSTEM_UPGRADES": 1,
                                                         "BOOSTS": 0, "SPINNER": 0}})");
    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(Mentions(problems, "config/xp.json: m_Levels[0].m_XP"));
    EXPECT_TRUE(Mentions(problems, "m_Extra")); // the unknown key
    EXPECT_TRUE(
        Mentions(problems, "config/unlocks.json: m_UnlockLevels.LIKESYSTEM_UPGRADES")); // beyond level 0

    // A table with more VIP slots than the board has room for.
    Copy("config/xp.json");
    // The shipped table is back, so what is tested is its slots together with 4 extra ones.
    Write("config/gameplay.json", R"({"m_iVIPPass_NumberOfExtraSlots": 4})");
    EXPECT_TRUE(Mentions(Problems(), "with the 4 VIP slots"));
}

TEST_F(ProgressionDataFiles, UnlockLevelsAreReadByName)
{
    using Levels = std::vector<std::int32_t>;
    cUnlockingManager::cUnlockLevelsFile shipped;
    ASSERT_TRUE(Json::LoadDataFile(cUnlockingManager::DATA_FILE, shipped));
    EXPECT_EQ(shipped.Levels(),
              (Levels{2, 3, 0, 7, 4})); // SHOP, MISSIONS, LIKESYSTEM_UPGRADES, BOOSTS, SPINNER

    // Order does not matter; a missing name keeps -1; an unknown one is reported and skipped.
    Write("config/unlocks.json", R"({"m_UnlockLevels": {"SPINNER": 4, "SHOP": 2, "BOOST": 7}})");
    cUnlockingManager::cUnlockLevelsFile file;
    {
        // The collector has to exist while the file loads. The braces end it before the later
        // loads in this test.
        Json::WarningCollector collector;
        ASSERT_TRUE(Json::LoadDataFile(cUnlockingManager::DATA_FILE, file));
        EXPECT_TRUE(Mentions(collector.Lines(), "m_UnlockLevels.BOOST: unknown key"));
    }
    // SPINNER comes first in the file but lands at index 4, since the list follows the feature
    // order. BOOST is not BOOSTS, so its 7 is dropped and BOOSTS stays at -1.
    EXPECT_EQ(file.Levels(), (Levels{2, -1, -1, -1, 4}));
    EXPECT_TRUE(Mentions(Problems(), "config/unlocks.json: m_UnlockLevels.BOOST"));

    // The old list form is not a keyed object: reported, and every feature keeps -1.
    Write("config/unlocks.json", R"({"m_UnlockLevels": [2, 3, 5, 7, 4]})");
    cUnlockingManager::cUnlockLevelsFile list;
    Json::LoadDataFile(cUnlockingManager::DATA_FILE, list);
    EXPECT_EQ(list.Levels(), (Levels{-1, -1, -1, -1, -1}));
    EXPECT_TRUE(Mentions(Problems(), "config/unlocks.json: m_UnlockLevels: expected an object"));
}

TEST_F(ProgressionDataFiles, AMissingFileIsReported)
{
    // Removes the temporary copy; the shipped file stays in place.
    std::filesystem::remove(m_Folder.File("config/xp.json"));
    EXPECT_FALSE(Problems().empty());
}
