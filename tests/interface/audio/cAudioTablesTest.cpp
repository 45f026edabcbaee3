/*
 * Loads the audio tables from JSON and checks both the shipped data and the handling of bad
 * entries. Load reads relative to the read-only data folder, so the bad-data test points that
 * folder at a temporary one for a single call.
 */
#include "interface/audio/cAudioTables.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using eSound = cAudioManager::eSound;

// Each problem found by Validate becomes its own failure, so one run reports them all.
TEST(AudioTablesTest, TheShippedTablesListEverySoundAndTheThemeAndEveryClipLoads)
{
    const std::vector<std::string> problems = cAudioTables::Validate();
    for (const std::string& p : problems)
    {
        ADD_FAILURE() << p;
    }
    cAudioTables tables;
    ASSERT_TRUE(tables.Load("audio/sounds.json"));
    // Repeated sounds are skipped on loading, so a size equal to SOUND_COUNT means that each sound
    // is listed once.
    EXPECT_EQ(tables.m_Sounds.size(), static_cast<std::size_t>(cAudioManager::SOUND_COUNT));
    ASSERT_EQ(tables.m_Music.size(), 1u);
    EXPECT_TRUE(tables.m_Music[0].looped);
    int jukebox = 0;
    for (const auto& s : tables.m_Sounds)
    {
        jukebox += s.group == cAudioManager::eGroup::JUKEBOX ? 1 : 0;
    }
    EXPECT_EQ(jukebox, 5);
}

// Only row "a" survives: "b" names an unknown sound, "c" repeats the sound of "a", and "d" has an
// unknown group.
TEST(AudioTablesTest, UnknownNamesAndRepeatsAreReportedAndSkipped)
{
    TempFolder folder;
    Files::MakeFolders(folder.File("audio"));
    ASSERT_TRUE(Files::WriteAtomic(folder.File("audio/sounds.json"), R"({
        "sounds": [
            {"name": "a", "sound": "COINS_RECEIVED", "filePath": "x.json"},
            {"name": "b", "sound": "NO_SUCH_SOUND", "filePath": "x.json"},
            {"name": "c", "sound": "COINS_RECEIVED", "filePath": "y.json"},
            {"name": "d", "sound": "JUKEBOX_1", "group": "DISCO", "filePath": "x.json"}
        ],
        "music": [{"name": "m", "music": "MAIN_MENU", "filePath": "m.json"}],
        "ambient": [{"name": "rain", "ambient": "RAIN", "filePath": "r.json"}]
    })"));
    const std::string previous = Paths::ReadOnly();
    Paths::SetReadOnly(folder.Path());
    Json::WarningCollector collector;
    cAudioTables tables;
    const bool loaded = tables.Load("audio/sounds.json");
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would read the temporary folder.
    Paths::SetReadOnly(previous);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(tables.m_Sounds.size(), 1u);
    EXPECT_EQ(tables.m_Sounds[0].sound, eSound::COINS_RECEIVED);
    EXPECT_EQ(tables.m_Sounds[0].filePath, "x.json");
    EXPECT_EQ(tables.m_Music.size(), 1u);
    EXPECT_TRUE(tables.m_Ambient.empty());
    // One warning each for rows "b", "c" and "d", and one for the ambient entry.
    EXPECT_EQ(collector.Lines().size(), 4u);
}

TEST(AudioTablesTest, AMissingFileLoadsNothing)
{
    cAudioTables tables;
    EXPECT_FALSE(tables.Load("audio/no_such_table.json"));
    EXPECT_TRUE(tables.m_Sounds.empty());
}
