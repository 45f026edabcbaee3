// Reading and writing files when something else is found in their place: links, named pipes,
// folders, devices, huge files, files that cannot be read, stale temporaries.

#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using Status = Files::eReadStatus;

// Gives each test two fresh folders: one where the files under test live and one that must stay
// untouched. The helpers look at the file system directly, so a result does not rest only on what
// Files reports about itself.
class FilesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both test hooks live outside the fixture, so one left set would make reads or writes
        // fail in later tests.
        Files::ClearReadFailuresForTests();
        Files::SetFailBeforeRenameForTests(false);
    }

    std::string PathOf(const std::string& name) const { return m_Folder.File(name); }

    // Runs a file operation that must not wait on a named pipe at `pipe`; should it wait, the pipe
    // is opened from the other end so that the test fails instead of hanging.
    static bool ReturnsPromptly(const std::function<void()>& operation, const std::string& pipe)
    {
        // Runs on its own thread, so this one stays free to notice that the operation is stuck.
        auto done = std::async(std::launch::async, operation);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return true;
        // The reader must be opened first: a non-blocking open for writing fails while a pipe has
        // no reader. Together the two ends release an operation stuck in either direction.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // Both ends stay open until the operation has finished; closed earlier, they could leave
        // it waiting again.
        done.wait();
        if (reader >= 0)
            ::close(reader);
        if (writer >= 0)
            ::close(writer);
        // The operation did end, but only with help, so this still counts as blocking.
        return false;
    }

    static bool IsRegularFile(const std::string& path)
    {
        // symlink_status looks at the link itself, so a link to a regular file gives false. With
        // the error code a missing path gives false too, instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
    }

    TempFolder m_Folder;
    // Stands outside the data folder: nothing the game writes may reach it.
    TempFolder m_Outside;
};

TEST_F(FilesTest, ReadRefusesWhatIsNotARegularFileWithoutBlocking)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> make;
        Status expected;
    };
    // Each case needs its own refusal: /dev/zero never ends, a pipe with no writer would block a
    // plain open, and a loop of links cannot be resolved. A link to nothing counts as a missing
    // file.
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, Status::NOT_A_FILE},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         Status::NOT_A_FILE},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         Status::NOT_A_FILE},
        {"a loop of links", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         Status::NOT_A_FILE},
        {"a 1 GB sparse file",
         [](const std::string& p)
         {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             // Sets the length to 1,073,741,824 bytes without writing them, so the case is quick
             // and takes almost no disk space. The read limit below is 8,388,608 bytes.
             ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
             ::close(fd);
         },
         Status::TOO_LARGE},
        {"a link to nothing",
         [](const std::string& p) { std::filesystem::create_symlink("/nonexistent/x", p); }, Status::MISSING},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("case" + std::to_string(n++));
        c.make(path);
        Files::ReadResult result;
        ASSERT_TRUE(ReturnsPromptly([&] { result = Files::Read(path, 8u << 20); }, path));
        EXPECT_EQ(result.m_Status, c.expected) << result.m_sError;
        EXPECT_TRUE(result.m_Data.empty());
        // Missing is the one status here that is not damage: there is nothing on disk to be
        // damaged.
        EXPECT_EQ(result.Damaged(), c.expected != Status::MISSING);
        Log::Capture quiet;
        EXPECT_FALSE(Files::ReadBytes(path, 8u << 20));
    }
}

TEST_F(FilesTest, AFileThatCannotBeReadIsUnreadableNotDamaged)
{
    const std::string path = PathOf("save.qvg");
    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("whole")));
    // The hook goes by the file's name without its folder and takes the errno value to report; 0
    // switches it off again.
    Files::SetReadFailureForTests("save.qvg", EACCES);
    Files::ReadResult result = Files::Read(path);
    EXPECT_EQ(result.m_Status, Status::UNREADABLE);
    // A refused read says nothing about the bytes, which may be whole, so it must not be reported
    // as damage.
    EXPECT_FALSE(result.Damaged());
    EXPECT_NE(result.m_sError.find(std::strerror(EACCES)), std::string::npos) << result.m_sError;
    Files::SetReadFailureForTests("save.qvg", EIO);
    EXPECT_EQ(Files::Read(path).m_Status, Status::UNREADABLE);
    Files::SetReadFailureForTests("save.qvg", 0);
    // With the hook off the same file reads whole, so the failed reads changed nothing.
    EXPECT_EQ(Files::Read(path).m_Data, (Bytes{'w', 'h', 'o', 'l', 'e'}));

    // Without the hook, where permission bits count (not as root), the real refusal reads the same.
    if (::geteuid() != 0)
    {
        // Root may read a file whatever its mode, so this part would fail for root.
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        EXPECT_EQ(Files::Read(path).m_Status, Status::UNREADABLE);
        ::chmod(path.c_str(), 0644);
    }
}

TEST_F(FilesTest, WritesNeverGoThroughWhatHoldsTheTemporaryOrTheFile)
{
    // The links planted below point here, so a write that followed one would change this text.
    const std::string outside = m_Outside.File("victim.txt");
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> plant;
    };
    // The order is fixed by the check after the loop: the case with a filled folder is the sixth,
    // so its path is file5. A new case belongs at the end.
    const Case cases[] = {
        {"a link at the temporary",
         [&](const std::string& p) { std::filesystem::create_symlink(outside, p + ".tmp"); }},
        {"a link to nothing at the temporary", [&](const std::string& p)
         { std::filesystem::create_symlink(m_Outside.File("new.txt"), p + ".tmp"); }},
        {"a named pipe at the temporary",
         [](const std::string& p) { ASSERT_EQ(::mkfifo((p + ".tmp").c_str(), 0644), 0); }},
        {"a stale temporary", [](const std::string& p)
         { ASSERT_TRUE(Files::WriteAtomic(p + ".tmp", std::string_view("stale"))); }},
        {"an empty folder at the temporary",
         [](const std::string& p) { std::filesystem::create_directory(p + ".tmp"); }},
        {"a folder with files at the temporary",
         [](const std::string& p)
         {
             std::filesystem::create_directory(p + ".tmp");
             // A folder with files in it cannot be removed by a plain rmdir or replaced by a
             // rename, so the write has to succeed by another name.
             ASSERT_TRUE(Files::WriteAtomic(p + ".tmp/inside", std::string_view("kept")));
         }},
        {"a link at the file", [&](const std::string& p) { std::filesystem::create_symlink(outside, p); }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that damage done by one case is not blamed on the next.
        ASSERT_TRUE(Files::WriteAtomic(outside, std::string_view("outside")));
        const std::string path = PathOf("file" + std::to_string(n++));
        c.plant(path);
        bool written = false;
        Log::Capture quiet;
        // The pipe to release is the one planted beside the file, not the file itself.
        ASSERT_TRUE(ReturnsPromptly([&] { written = Files::WriteAtomic(path, std::string_view("new")); },
                                    path + ".tmp"));
        EXPECT_TRUE(written);
        // For the link at the file this shows that the link was replaced, not followed.
        EXPECT_TRUE(IsRegularFile(path));
        EXPECT_EQ(Files::ReadText(path), "new");
        EXPECT_EQ(Files::ReadText(outside), "outside");
        // Creating a file through a link to nothing would make its target, so new.txt must not
        // appear.
        EXPECT_FALSE(Files::Exists(m_Outside.File("new.txt")));
        // Written a second time the same way: nothing of the write is left behind.
        EXPECT_TRUE(Files::WriteAtomic(path, std::string_view("newer")));
        EXPECT_EQ(Files::ReadText(path), "newer");
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            // A position of 0 means that the name starts with the prefix. For file3 that is
            // "file3.tmp-", so the planted "file3.tmp" is not counted, only names with something
            // after the dash.
            EXPECT_TRUE(name.rfind(path.substr(path.rfind('/') + 1) + ".tmp-", 0) != 0)
                << name << " left behind";
        }
    }
    EXPECT_EQ(Files::ReadText(PathOf("file5.tmp/inside")), "kept")
        << "a folder that is in the way is left alone";
}

TEST_F(FilesTest, TheIdentityOfAWrittenFileChangesWithAnythingDoneToIt)
{
    const std::string path = PathOf("save.qvg");
    Files::Identity written;
    // The identity is handed out by the write itself and must equal the one later read from the
    // path.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("0123456789"), &written));
    EXPECT_EQ(Files::IdentityOf(path), written);
    EXPECT_EQ(written.m_Size, 10);

    // Rewritten in place with bytes of the same length, later (file times move in coarse steps).
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    {
        // Opened without replacing it, the file keeps its place on disk and ends at the same 10
        // bytes, so size alone cannot tell the two apart and the file times have to.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "9876543210", 10), 10);
        ::close(fd);
    }
    EXPECT_NE(Files::IdentityOf(path), written);

    ASSERT_TRUE(Files::WriteAtomic(path, std::string_view("0123456789"), &written));
    ASSERT_TRUE(Files::Remove(path));
    // A file that is gone has no identity at all, so it cannot be taken for the one written.
    EXPECT_FALSE(Files::IdentityOf(path));
}
} // namespace
