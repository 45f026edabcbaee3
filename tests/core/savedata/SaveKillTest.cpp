// A game that is killed at any moment of a save keeps a save that loads: a child process saves in
// a loop and reports each completed save; it is killed with SIGKILL at a random moment, and the
// files it leaves must load and hold one of the last two completed saves.

#include "tests/core/savedata/SaveDataTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SaveDataTest;

namespace
{
// What the child reports once it has loaded and is about to save.
constexpr std::int32_t READY = INT32_MIN;

class SaveKill : public Fixture
{
protected:
    // The child: starts the game's save data on the folder, then saves forever, writing the count
    // of each completed save to the pipe. Never returns.
    [[noreturn]] void SaveForever(int reportFd)
    {
        cSaveDataManager* manager = Start();
        cSaveDataPlayer* player = Main::SaveDataPlayer();
        if (manager == nullptr || player == nullptr || !manager->CanWrite())
            ::_exit(2);
        if (::write(reportFd, &READY, sizeof READY) != static_cast<ssize_t>(sizeof READY))
            ::_exit(4);
        for (int i = 0; i < 1'000'000; ++i)
        {
            player->m_SessionCount += 1;
            // Something that changes the stream's length as well as its values.
            player->m_WhatsNewVersion.assign(static_cast<std::size_t>(player->m_SessionCount % 97), 'v');
            if (!manager->SaveGame())
                ::_exit(3);
            const std::int32_t done = player->m_SessionCount;
            if (::write(reportFd, &done, sizeof done) != static_cast<ssize_t>(sizeof done))
                ::_exit(4);
        }
        ::_exit(0);
    }

    // The player's session count in the files as the next start reads them; -1 when they do not load.
    std::int32_t LoadedCount()
    {
        cSaveDataComponent_Player reader;
        reader.SetUseEncryption(true);
        const std::string name = "qvsvg01_Player.qvg";
        if (!Files::Exists(PathOf(name)))
            return 0;
        if (reader.LoadFile(name) != cSaveDataComponent::eLoadResult::LOADED)
            return -1;
        return reader.GetSaveData().m_SessionCount;
    }
};

TEST_F(SaveKill, KilledWhileSavingLeavesOneOfTheLastTwoSaves)
{
    std::mt19937 random(20260131);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    std::int32_t before = 0;
    int killedWithSavesDone = 0;
    int killedMidWrite = 0;
    // 200 kills at least; more while no kill has yet fallen after a completed save or in the middle
    // of a write, since how often each happens depends on the machine's speed.
    constexpr int ROUNDS = 200;
    constexpr int MOST_ROUNDS = 2000;
    for (int round = 0;
         round < MOST_ROUNDS && (round < ROUNDS || killedWithSavesDone == 0 || killedMidWrite == 0); ++round)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        // The kill falls at a random moment of the save loop, once the child has started it.
        std::int32_t ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        ASSERT_EQ(ready, READY);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

        std::int32_t lastReported = before;
        std::int32_t value = 0;
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            lastReported = value;
        ::close(fds[0]);
        if (lastReported > before)
            ++killedWithSavesDone;
        if (Files::Exists(PathOf("qvsvg01_Player.qvg.tmp")) || Files::Exists(PathOf("prefs.json.tmp")))
            ++killedMidWrite;

        // A save reported complete is on disk; the one after it may have completed unreported.
        const std::int32_t loaded = LoadedCount();
        ASSERT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "round " << round << ": loaded " << loaded << ", last reported " << lastReported;
        ASSERT_TRUE(FilesStartingWith(m_Folder.Path(), "qvsvg01_Player.qvg.corrupt").empty());
        ASSERT_TRUE(FilesStartingWith(m_Folder.Path(), "prefs.json.corrupt").empty());
        before = loaded;
    }
    // The kills fell after completed saves and in the middle of writes, not only before the first,
    // and every one of them left files that load (checked round by round above).
    EXPECT_GE(killedWithSavesDone, 1);
    EXPECT_GE(killedMidWrite, 1);
    RecordProperty("killed_after_saves", killedWithSavesDone);
    RecordProperty("killed_mid_write", killedMidWrite);
    // The version never runs ahead of the saves that completed.
    Prefs::Reload();
    EXPECT_LE(Prefs::GetInt("savedata_ver", 0), before);
}
} // namespace
