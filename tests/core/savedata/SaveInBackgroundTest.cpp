// Saves written on the save thread: the frame that asks only prepares the records; the files, the
// count and OnGameDataSaved come once the manager takes the save back, saves asked for meanwhile are
// coalesced into one, and every other use of the files waits for the save under way.

#include "tests/core/savedata/SaveDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

using namespace SaveDataTest;

namespace
{
const std::string PLAYER_FILE = "qvsvg01_Player.qvg";

class SaveInBackground : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        cSaveDataManager::OnGameDataSaved.Add(this, 0, [this] { ++m_iSavedEvents; });
    }
    void TearDown() override
    {
        cSaveDataManager::OnGameDataSaved.RemoveAll(this);
        Fixture::TearDown();
    }

    // The player's level in the files as the next start reads them; -1 when they do not load.
    std::int32_t LevelOnDisk()
    {
        cSaveDataComponent_Player reader;
        reader.SetUseEncryption(true);
        if (reader.LoadFile(PLAYER_FILE) != cSaveDataComponent::eLoadResult::LOADED)
            return -1;
        return reader.GetSaveData().m_Level;
    }

    // Runs frames (the manager's frame step takes a finished save back) until none is under way.
    void FramesUntilSaved()
    {
        for (int i = 0; i < 100'000 && Main::SaveDataManager->IsSaving(); ++i)
        {
            World::Get().Frame(1.0f / 60.0f);
            if (Main::SaveDataManager->IsSaving())
                std::this_thread::yield();
        }
    }

    int m_iSavedEvents = 0;
};

TEST_F(SaveInBackground, TheFilesCountAndTheEventComeWhenTheSaveIsTakenBackOnTheMainThread)
{
    cSaveDataManager* manager = Start();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id raisedOn;
    cSaveDataManager::OnGameDataSaved.Add(&raisedOn, 0,
                                          [&raisedOn] { raisedOn = std::this_thread::get_id(); });
    Main::SaveDataPlayer()->m_Level = 9;

    ASSERT_TRUE(manager->SaveGameInBackground());
    EXPECT_TRUE(manager->IsSaving());
    EXPECT_EQ(m_iSavedEvents, 0); // nothing is told before the files are in place
    FramesUntilSaved();
    EXPECT_FALSE(manager->IsSaving());
    EXPECT_EQ(m_iSavedEvents, 1);
    EXPECT_EQ(raisedOn, mainThread);
    EXPECT_EQ(LevelOnDisk(), 9);
    EXPECT_EQ(manager->GetSaveDataVersion(), 1);
    EXPECT_FALSE(manager->LastSaveFailed());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("savedata_ver", -1), 1);
    cSaveDataManager::OnGameDataSaved.RemoveAll(&raisedOn);
}

TEST_F(SaveInBackground, SavesAskedForWhileOneIsUnderWayBecomeOneThatTakesTheLatestRecordsAndCountsForAll)
{
    cSaveDataManager* manager = Start();
    Main::SaveDataPlayer()->m_Level = 1;
    ASSERT_TRUE(manager->SaveGameInBackground());
    for (std::int32_t level = 2; level <= 5; ++level)
    {
        Main::SaveDataPlayer()->m_Level = level;
        ASSERT_TRUE(manager->SaveGameInBackground()); // under way: coalesced into the next save
    }
    FramesUntilSaved();
    // Two saves were written; the count has each of the five asked for, as five saves in a row
    // would have left it.
    EXPECT_EQ(m_iSavedEvents, 2);
    EXPECT_EQ(manager->GetSaveDataVersion(), 5);
    EXPECT_EQ(LevelOnDisk(), 5);
}

TEST_F(SaveInBackground, EveryOtherUseOfTheFilesWaitsForTheSaveUnderWay)
{
    cSaveDataManager* manager = Start();
    struct Use
    {
        const char* m_Name;
        std::function<void(cSaveDataManager&)> m_Use;
        std::int32_t m_LevelAfter; // the record's level once the use is over
    };
    const std::vector<Use> uses = {
        {"a full save", [](cSaveDataManager& m) { ASSERT_TRUE(m.SaveGame()); }, 7},
        {"a load", [](cSaveDataManager& m) { m.LoadSaveGame(); }, 7},
        {"the count", [](cSaveDataManager& m) { m.GetSaveDataVersion(); }, 7},
    };
    std::int32_t saves = 0;
    for (const Use& use : uses)
    {
        SCOPED_TRACE(use.m_Name);
        Main::SaveDataPlayer()->m_Level = 7;
        ASSERT_TRUE(manager->SaveGameInBackground());
        use.m_Use(*manager);
        saves += use.m_Name == std::string("a full save") ? 2 : 1;
        EXPECT_FALSE(manager->IsSaving());
        EXPECT_EQ(LevelOnDisk(), 7);
        EXPECT_EQ(Main::SaveDataPlayer()->m_Level, use.m_LevelAfter);
        EXPECT_EQ(m_iSavedEvents, saves);
    }
    EXPECT_EQ(manager->GetSaveDataVersion(), saves);
}

TEST_F(SaveInBackground, AFailedSaveIsNotCountedKeepsTheLastFilesAndTheNextOneWritesThem)
{
    cSaveDataManager* manager = Start();
    Main::SaveDataPlayer()->m_Level = 3;
    ASSERT_TRUE(manager->SaveGame());

    Main::SaveDataPlayer()->m_Level = 4;
    Files::SetFailBeforeRenameForTests(true);
    ASSERT_TRUE(manager->SaveGameInBackground());
    FramesUntilSaved();
    Files::SetFailBeforeRenameForTests(false);
    EXPECT_TRUE(manager->LastSaveFailed());
    EXPECT_EQ(manager->GetSaveDataVersion(), 1);
    EXPECT_EQ(m_iSavedEvents, 1);
    EXPECT_EQ(LevelOnDisk(), 3);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("savedata_ver", -1), 1);

    ASSERT_TRUE(manager->SaveGameInBackground());
    FramesUntilSaved();
    EXPECT_FALSE(manager->LastSaveFailed());
    EXPECT_EQ(manager->GetSaveDataVersion(), 2);
    EXPECT_EQ(LevelOnDisk(), 4);
}

TEST_F(SaveInBackground, AGameThatEndsWithASaveUnderWayLeavesItsFilesComplete)
{
    Start();
    Main::SaveDataPlayer()->m_Level = 11;
    ASSERT_TRUE(Main::SaveDataManager->SaveGameInBackground());
    // The next start (the quit and the restart of the scene) waits for the save under way.
    Start();
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 11);
    EXPECT_EQ(Main::SaveDataManager->GetSaveDataVersion(), 1);
    EXPECT_TRUE(FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt").empty());
}
} // namespace
