// The game's stored files against what can happen to them from outside while it runs or before it
// starts: damaged mid-run, replaced by links, named pipes, folders, devices, huge or unreadable
// files, stale temporaries. The whole game runs on a fresh data folder, headless, frame by frame;
// progress is planted in every file first and must survive everything that can keep it.

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// A start or a save that takes longer than this has hung; the test process ends with SIGALRM.
constexpr unsigned WATCHDOG_SECONDS = 120;
// Game time a start may take to reach the title screen.
constexpr float START_LIMIT_SECONDS = 40.0f;

const std::string PLAYER = "qvsvg01_Player.qvg";
const std::string STATS = "qvsvg01_Stats.qvg";
const std::string ACHIEVEMENTS = "qvsvg01_Achievements.qvg";
const std::string STORE = "qvsvg01_ZovStore.qvg";
const std::string PREFS = Prefs::FILE_NAME;
const std::vector<std::string> SAVE_FILES = {PLAYER, STATS, ACHIEVEMENTS, STORE};
// The copies of downloaded remote data: the tweakables set, the asset data set and its manifest.
const std::vector<std::string> REMOTE_COPIES = {"qvdl001.dat", "qvrd001.dat", "remote_data_manifest .dat"};

// The progress planted in each file.
constexpr std::int32_t HIGH_SCORE = 431'000;
constexpr std::int32_t LEVEL = 7;
constexpr float STAT = 1234.0f;
constexpr float ACHIEVEMENT = 42.0f;
constexpr std::int32_t GEMS = 321;
constexpr std::int32_t PREFS_MARKER = 77;
const char* const PREFS_MARKER_KEY = "test_progress_marker";

template <class TComponent> std::unique_ptr<TComponent> Reader()
{
    auto reader = std::make_unique<TComponent>();
    reader->SetUseEncryption(true);
    return reader;
}

class SaveFilesGame : public GameFixture
{
protected:
    void SetUp() override
    {
        ::alarm(WATCHDOG_SECONDS);
        GameFixture::SetUp();
        Application::ClearFailures();
        Files::ClearReadFailuresForTests();
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        Files::ClearReadFailuresForTests();
        Application::ClearFailures();
        ::alarm(0);
    }

    std::string PathOf(const std::string& name) const { return m_Folder.File(name); }

    // Every save file and the preferences with progress in them, as an earlier run left them.
    void PlantProgress()
    {
        auto player = Reader<cSaveDataComponent_Player>();
        player->GetSaveData().m_HighScore = HIGH_SCORE;
        player->GetSaveData().m_Level = LEVEL;
        ASSERT_TRUE(player->SaveFile(PLAYER));
        auto stats = Reader<cSaveDataComponent_Stats>();
        stats->GetSaveData().m_SaveStats[0] = STAT;
        ASSERT_TRUE(stats->SaveFile(STATS));
        auto achievements = Reader<cSaveDataComponent_Achievements>();
        achievements->GetSaveData().m_AchievementProgressData[0] = ACHIEVEMENT;
        ASSERT_TRUE(achievements->SaveFile(ACHIEVEMENTS));
        auto store = Reader<cSaveDataComponent_ZovStore>();
        store->GetSaveData().m_ZovStoreCurrencies["Gems"] = GEMS;
        ASSERT_TRUE(store->SaveFile(STORE));
        nlohmann::json prefs = {{"ints", {{PREFS_MARKER_KEY, PREFS_MARKER}, {"savedata_ver", 3}}},
                                {"floats", nlohmann::json::object()},
                                {"strings", nlohmann::json::object()}};
        ASSERT_TRUE(Files::WriteAtomic(PathOf(PREFS), prefs.dump()));
    }

    // The bytes of a regular file (never a pipe or a device: the check must not hang).
    static std::optional<Bytes> ReadPath(const std::string& path)
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > (8u << 20))
            return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::optional<Bytes> ReadFile(const std::string& name) const { return ReadPath(PathOf(name)); }

    // Whether the file holds its planted progress (the game may have added to it).
    bool HasProgress(const std::string& name) const
    {
        const std::optional<Bytes> bytes = ReadFile(name);
        if (!bytes)
            return false;
        std::string error;
        if (name == PLAYER)
        {
            auto r = Reader<cSaveDataComponent_Player>();
            return r->DecodeFile(*bytes, error) && r->GetSaveData().m_HighScore == HIGH_SCORE;
        }
        if (name == STATS)
        {
            auto r = Reader<cSaveDataComponent_Stats>();
            return r->DecodeFile(*bytes, error) && r->GetSaveData().m_SaveStats[0] >= STAT;
        }
        if (name == ACHIEVEMENTS)
        {
            auto r = Reader<cSaveDataComponent_Achievements>();
            return r->DecodeFile(*bytes, error) &&
                   r->GetSaveData().m_AchievementProgressData[0] >= ACHIEVEMENT;
        }
        if (name == STORE)
        {
            auto r = Reader<cSaveDataComponent_ZovStore>();
            return r->DecodeFile(*bytes, error) && r->GetSaveData().m_ZovStoreCurrencies["Gems"] >= GEMS;
        }
        if (name == PREFS)
        {
            const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
            return json.is_object() && json.contains("ints") &&
                   json["ints"].value(PREFS_MARKER_KEY, 0) == PREFS_MARKER;
        }
        return false;
    }

    // Whether the file reads back as a record of its kind (or, for the preferences, as JSON).
    bool Loads(const std::string& name) const
    {
        const std::optional<Bytes> bytes = ReadFile(name);
        if (!bytes)
            return false;
        std::string error;
        if (name == PLAYER)
            return Reader<cSaveDataComponent_Player>()->DecodeFile(*bytes, error);
        if (name == STATS)
            return Reader<cSaveDataComponent_Stats>()->DecodeFile(*bytes, error);
        if (name == ACHIEVEMENTS)
            return Reader<cSaveDataComponent_Achievements>()->DecodeFile(*bytes, error);
        if (name == STORE)
            return Reader<cSaveDataComponent_ZovStore>()->DecodeFile(*bytes, error);
        return nlohmann::json::accept(bytes->begin(), bytes->end());
    }

    // The files that were moved or copied aside.
    std::set<std::string> AsideFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos)
                names.insert(name);
        }
        return names;
    }

    bool StartGame() { return StartSession(START_LIMIT_SECONDS); }

    void StopGame() { StopSession(); }

    int SaveCount() const { return Main::SaveDataManager->GetSaveDataVersion(); }

    // The native alerts shown with this title so far.
    static int AlertsTitled(const std::string& title)
    {
        NativeServices::Device().WaitUntilIdle(std::chrono::seconds(5));
        int count = 0;
        for (const auto& alert : NativeServices::Device().ShownAlerts())
            count += alert.m_Dialog.m_sTitle == title ? 1 : 0;
        return count;
    }

    // Stands outside the data folder: nothing the game writes may reach it.
    TempFolder m_Outside;
};

// ---- damaged mid-run ----

struct Damage
{
    const char* name;
    // Damages the file; `older` holds the bytes of an earlier save of it.
    std::function<void(const std::string& path, const Bytes& older)> apply;
};

void WriteInPlace(const std::string& path, const Bytes& bytes)
{
    // As a person or a program outside would: the same file, opened and rewritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

const Damage DAMAGES[] = {
    {"truncated to 0 bytes", [](const std::string& path, const Bytes&) { WriteInPlace(path, {}); }},
    {"deleted", [](const std::string& path, const Bytes&) { ASSERT_TRUE(Files::Remove(path)); }},
    {"replaced with random bytes",
     [](const std::string& path, const Bytes& older)
     {
         std::mt19937 random(7);
         Bytes noise(older.size() + 13);
         for (auto& b : noise)
             b = static_cast<std::uint8_t>(random());
         WriteInPlace(path, noise);
     }},
    {"replaced with an older copy",
     [](const std::string& path, const Bytes& older) { WriteInPlace(path, older); }},
};

TEST_F(SaveFilesGame, EveryWayOfDamagingAFileMidRunIsRepairedByTheNextSave)
{
    PlantProgress();
    // Each way the game saves: the script's `save`, the timed autosave, and pausing.
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"save", [] { ASSERT_TRUE(Main::SaveDataManager->SaveGame()); }},
        {"autosave",
         [this]
         {
             const int before = SaveCount();
             ASSERT_TRUE(RunUntil([&] { return SaveCount() > before; }, 30.0f));
         }},
        {"pause",
         [this]
         {
             const int before = SaveCount();
             World::Get().Pause(true);
             World::Get().Pause(false);
             m_Session->Frame(FRAME);
             ASSERT_GT(SaveCount(), before);
         }},
    };
    std::vector<std::string> files = SAVE_FILES;
    files.push_back(PREFS);
    for (const Damage& damage : DAMAGES)
    {
        SCOPED_TRACE(damage.name);
        ASSERT_TRUE(StartGame());
        ASSERT_TRUE(Main::SaveDataManager->SaveGame());
        std::map<std::string, Bytes> older;
        for (const std::string& file : files)
            older[file] = *ReadFile(file);
        Main::SaveDataPlayer()->m_HighScore += 1; // the copies above are now older than the game
        ASSERT_TRUE(Main::SaveDataManager->SaveGame());
        Main::SaveDataPlayer()->m_HighScore = HIGH_SCORE;
        ASSERT_TRUE(Main::SaveDataManager->SaveGame());
        // File times move in coarse steps: the damage comes later in the run, as it would.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));

        for (const auto& [how, save] : saves)
        {
            SCOPED_TRACE(how);
            for (const std::string& file : files)
                damage.apply(PathOf(file), older[file]);
            save();
            for (const std::string& file : files)
            {
                EXPECT_TRUE(Loads(file)) << file << " was not repaired";
                EXPECT_TRUE(HasProgress(file)) << file;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        StopGame();

        // The next start finds every file whole: nothing is moved aside, the progress is there.
        ASSERT_TRUE(StartGame());
        EXPECT_TRUE(AsideFiles().empty()) << *AsideFiles().begin();
        EXPECT_EQ(Main::SaveDataPlayer()->m_HighScore, HIGH_SCORE);
        StopGame();
        EXPECT_TRUE(Application::Failures().empty());
    }
}

// ---- a bad field in a readable file ----

TEST_F(SaveFilesGame, ABalanceThatCannotBeReadIsResetWithACopyOfTheFileKept)
{
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::pair<const char*, std::string> balances[] = {
        {"not JSON", "431K coins"},
        {"too deep", deep},
        {"a fractional tier",
         R"({"m_CurrencyTiers":[{"m_Tier":0.5,"m_Currency":431}],"m_TotalBalance":{"m_Tier":0,"m_Currency":431}})"},
        {"NaN", "NaN"},
    };
    for (const auto& [name, balance] : balances)
    {
        SCOPED_TRACE(name);
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            std::filesystem::remove_all(entry.path());
        PlantProgress();
        auto player = Reader<cSaveDataComponent_Player>();
        player->GetSaveData().m_HighScore = HIGH_SCORE;
        player->GetSaveData().m_Coins = balance;
        ASSERT_TRUE(player->SaveFile(PLAYER));
        const std::optional<Bytes> planted = ReadFile(PLAYER);

        Log::Capture log;
        ASSERT_TRUE(StartGame());
        ASSERT_TRUE(Main::SaveDataManager->SaveGame());
        StopGame();
        const std::set<std::string> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside.begin()->rfind(PLAYER + ".corrupt-", 0), 0u) << *aside.begin();
        EXPECT_EQ(ReadFile(*aside.begin()), planted) << "the copy is the file as it was loaded";
        EXPECT_TRUE(log.Contains("the saved balance m_Coins is reset")) << "no log line names the copy";
        EXPECT_TRUE(HasProgress(PLAYER)) << "the rest of the record is kept";

        // The file written since holds a balance that reads: the next start keeps nothing more aside.
        ASSERT_TRUE(StartGame());
        StopGame();
        EXPECT_EQ(AsideFiles(), aside);
    }
}

// ---- a save that fails as the game closes ----

TEST_F(SaveFilesGame, ASaveThatFailsAtQuitIsToldAndTheLastGoodFilesStay)
{
    PlantProgress();
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(Main::SaveDataManager->SaveGame());
    std::map<std::string, Bytes> good;
    for (const std::string& file : SAVE_FILES)
        good[file] = *ReadFile(file);
    Main::SaveDataPlayer()->m_HighScore += 5;

    Log::Capture log;
    Files::SetFailBeforeRenameForTests(true); // every write stops before its rename, as on a full disk
    StopGame();
    Files::SetFailBeforeRenameForTests(false);

    EXPECT_TRUE(log.Contains("The game could not be saved as it closed")) << "only the log said so";
    EXPECT_TRUE(log.Contains("Native alert shown: \"Saved game\"")) << "the window did not tell the player";
    EXPECT_FALSE(Application::Failures().empty()) << "a headless run would exit 0";
    for (const std::string& file : SAVE_FILES)
        EXPECT_EQ(ReadFile(file), good[file]) << file;
    EXPECT_TRUE(HasProgress(PLAYER));
}

// ---- hostile files ----

// What the game must make of a hostile thing in place of one of its files.
enum class eOutcome
{
    KEPT,        // the file's progress is used and saved; the thing is gone or left alone
    MOVED_ASIDE, // a damaged file: it is kept aside, the game starts that file fresh
    UNREADABLE,  // the file stays as it is, untouched, and the player is told
};

struct Hostile
{
    const char* name;
    // Puts the thing in place of (or beside) the file at `path`; `outside` lies outside the data folder.
    std::function<void(const std::string& path, const std::string& outside)> plant;
    eOutcome outcome;
};

void MakeSparse(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
}

const Hostile HOSTILES[] = {
    {"a link at the temporary",
     [](const std::string& p, const std::string& outside)
     { std::filesystem::create_symlink(outside, p + ".tmp"); },
     eOutcome::KEPT},
    {"a folder with files at the temporary",
     [](const std::string& p, const std::string&)
     {
         std::filesystem::create_directory(p + ".tmp");
         ASSERT_TRUE(Files::WriteAtomic(p + ".tmp/inside", std::string_view("in the way")));
     },
     eOutcome::KEPT},
    {"the file is a link to a file outside",
     [](const std::string& p, const std::string& outside)
     {
         std::filesystem::copy_file(p, outside, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::remove(p);
         std::filesystem::create_symlink(outside, p);
     },
     eOutcome::KEPT},
    {"a named pipe",
     [](const std::string& p, const std::string&)
     {
         std::filesystem::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
     },
     eOutcome::MOVED_ASIDE},
    {"a folder",
     [](const std::string& p, const std::string&)
     {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
         ASSERT_TRUE(Files::WriteAtomic(p + "/inside", std::string_view("a folder")));
     },
     eOutcome::MOVED_ASIDE},
    {"a link to /dev/zero",
     [](const std::string& p, const std::string&)
     {
         std::filesystem::remove(p);
         std::filesystem::create_symlink("/dev/zero", p);
     },
     eOutcome::MOVED_ASIDE},
    {"a 1 GB sparse file", [](const std::string& p, const std::string&) { MakeSparse(p); },
     eOutcome::MOVED_ASIDE},
    // Permission bits do not stop root, whom CI runs as: the reader's hook fails the read as EACCES would.
    {"a file that cannot be read",
     [](const std::string& p, const std::string&)
     { Files::SetReadFailureForTests(std::filesystem::path(p).filename().string(), EACCES); },
     eOutcome::UNREADABLE},
};

class HostileFiles : public SaveFilesGame, public ::testing::WithParamInterface<std::string>
{
protected:
    // Empties the data folder between cases (links go, not what they point to).
    void EmptyFolder()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            std::filesystem::remove_all(entry.path());
    }

    bool IsRegularFile(const std::string& name) const
    {
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(PathOf(name), ec));
    }

    std::vector<std::string> AsideFilesOf(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& aside : AsideFiles())
            if (aside.rfind(name + ".corrupt-", 0) == 0)
                found.push_back(aside);
        return found;
    }
};

TEST_P(HostileFiles, NoneIsWrittenThroughNoneHangsNoneLosesProgress)
{
    const std::string target = GetParam();
    const bool isRemoteCopy =
        std::find(REMOTE_COPIES.begin(), REMOTE_COPIES.end(), target) != REMOTE_COPIES.end();
    std::vector<std::string> progressFiles = SAVE_FILES;
    progressFiles.push_back(PREFS);
    const std::string outside = m_Outside.File("outside.dat");
    for (const Hostile& hostile : HOSTILES)
    {
        SCOPED_TRACE(hostile.name);
        ::alarm(WATCHDOG_SECONDS); // a case that hangs ends the test here
        EmptyFolder();
        Files::ClearReadFailuresForTests();
        Application::ClearFailures();
        PlantProgress();
        if (isRemoteCopy)
        {
            ASSERT_TRUE(Files::WriteAtomic(PathOf(target), std::string_view("an old copy")));
        }
        ASSERT_TRUE(Files::WriteAtomic(outside, std::string_view("outside")));
        const std::optional<Bytes> before = ReadFile(target);
        hostile.plant(PathOf(target), outside);
        const std::optional<Bytes> outsideBefore = ReadPath(outside);
        ASSERT_TRUE(outsideBefore);

        std::cerr << "[ hostile ] " << target << ": " << hostile.name << "\n"; // named should it hang
        ASSERT_TRUE(StartGame()) << "the game did not reach its title screen";
        const bool saved = Main::SaveDataManager->SaveGame();
        EXPECT_TRUE(saved || hostile.outcome == eOutcome::UNREADABLE) << "the save did not complete";
        const int alerts = AlertsTitled("Saved game");
        StopGame(); // the quit saves once more

        EXPECT_EQ(ReadPath(outside), outsideBefore) << "written through to a file outside the data folder";
        for (const std::string& file : progressFiles)
        {
            if (file != target)
            {
                EXPECT_TRUE(HasProgress(file)) << file;
            }
        }
        if (!isRemoteCopy)
        {
            switch (hostile.outcome)
            {
            case eOutcome::KEPT:
                EXPECT_TRUE(HasProgress(target));
                EXPECT_TRUE(IsRegularFile(target)) << "a link is replaced, never written through";
                EXPECT_TRUE(AsideFiles().empty());
                break;
            case eOutcome::MOVED_ASIDE:
                EXPECT_EQ(AsideFilesOf(target).size(), 1u);
                EXPECT_TRUE(IsRegularFile(target));
                EXPECT_TRUE(Loads(target));
                break;
            case eOutcome::UNREADABLE:
                EXPECT_EQ(ReadFile(target), before) << "saved over a file the game could not read";
                EXPECT_TRUE(AsideFiles().empty());
                EXPECT_GE(alerts, 1) << "the player was not told";
                EXPECT_FALSE(Application::Failures().empty()) << "a headless run would exit 0";
                break;
            }
        }

        // The next start: the file can be read again; nothing more is moved aside and the progress
        // that was kept is there.
        Files::ClearReadFailuresForTests();
        const std::set<std::string> aside = AsideFiles();
        ASSERT_TRUE(StartGame());
        StopGame();
        EXPECT_EQ(AsideFiles(), aside);
        if (!isRemoteCopy && hostile.outcome != eOutcome::MOVED_ASIDE)
        {
            EXPECT_TRUE(HasProgress(target));
        }
        EXPECT_EQ(ReadPath(outside), outsideBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, HostileFiles,
                         ::testing::Values(PREFS, PLAYER, STATS, ACHIEVEMENTS, STORE, REMOTE_COPIES[0],
                                           REMOTE_COPIES[1], REMOTE_COPIES[2]),
                         [](const auto& info)
                         {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
} // namespace
