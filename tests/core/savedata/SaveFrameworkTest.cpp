/*
 * Drives the save manager and its components through whole starts, saves, loads, deletes and
 * restarts, then checks the files, the preferences, the log and the raised events. A test calls
 * Start() to build the scene, changes records through Main or a probe component, saves, and often
 * calls Start() again to play the part of a new run reading the same folder. Events and the
 * failing-write hook are static state shared between tests, so listeners unregister themselves and
 * the hook is switched off after use. Damaged or foreign files are put in place before a start or
 * load, which must fall back to defaults and keep the file under another name.
 */
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "core/savedata/cSaveDataComponent.h"
#include "tests/core/savedata/SaveDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace SaveDataTest;

namespace
{
const std::string PLAYER_FILE = "qvsvg01_Player.qvg";
// The two keys only need to differ. A file written under one is read under the other to force a
// refusal.
const std::string KEY_A = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
const std::string KEY_B = "ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8=";

// A component that records its hooks, on a small record of its own.
struct cProbeRecord
{
    // This name identifies the record type in a serialized stream, so a probe stream is well
    // formed yet has a different root class from a player stream.
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Probe+cProbeRecord";
    // The tests store other values (8, 30, 40), so a record that fell back to its default can be
    // told from one that was loaded.
    std::int32_t m_iValue = 7;
    // The visitor gets the field's name and a reference to it, so one function can serve both
    // writing and reading.
    template <class V> void Visit(V& v) { v("m_iValue", m_iValue); }
};

// Appends each hook's name to m_Hooks, so a test can compare the exact sequence or count a single
// hook. The list keeps growing until the test clears it, and hooks run by Start() are in it too.
class cProbeComponent : public cSaveDataComponentOf<cProbeRecord>
{
public:
    void BeforeSave() override { m_Hooks.push_back("BeforeSave"); }
    void AfterSave() override { m_Hooks.push_back("AfterSave"); }
    void FileNotFound() override { m_Hooks.push_back("FileNotFound"); }
    void BeforeLoad() override { m_Hooks.push_back("BeforeLoad"); }
    void AfterLoad() override { m_Hooks.push_back("AfterLoad"); }
    void BeforeDelete() override { m_Hooks.push_back("BeforeDelete"); }
    void AfterDelete() override { m_Hooks.push_back("AfterDelete"); }
    std::vector<std::string> m_Hooks;
};

// Counts raises of the three static events, in order.
struct EventLog
{
    std::vector<std::string> m_Raised;
    // The handlers capture this and are registered with this as their owner. Create the log before
    // Start() when the start's own events matter, since earlier raises are not seen.
    EventLog()
    {
        cSaveDataManager::OnGameDataLoaded.Add(this, 0, [this] { m_Raised.push_back("Loaded"); });
        cSaveDataManager::OnGameDataStart.Add(this, 0, [this] { m_Raised.push_back("Start"); });
        cSaveDataManager::OnGameDataSaved.Add(this, 0, [this] { m_Raised.push_back("Saved"); });
    }
    // The events are static and outlive the test. Handlers left behind would write into a
    // destroyed vector at the next raise.
    ~EventLog()
    {
        cSaveDataManager::OnGameDataLoaded.RemoveAll(this);
        cSaveDataManager::OnGameDataStart.RemoveAll(this);
        cSaveDataManager::OnGameDataSaved.RemoveAll(this);
    }
    long Count(const std::string& name) const { return std::count(m_Raised.begin(), m_Raised.end(), name); }
};

class SaveFramework : public Fixture
{
protected:
    // Starts, changes the player, saves fully and comes back with the record's level.
    void SaveLevel(std::int32_t level)
    {
        // Start() must have run before this, as both lines go through the objects held by Main. A
        // full save also adds one to the version, which later expectations in the callers count
        // on.
        Main::SaveDataPlayer()->m_Level = level;
        ASSERT_TRUE(Main::SaveDataManager->SaveGame());
    }
};

TEST_F(SaveFramework, FirstStartKeepsDefaultsAndRaisesLoadedThenStartOnce)
{
    EventLog events;
    cSaveDataManager* manager = Start();
    ASSERT_NE(manager, nullptr);
    // Comparing the whole list checks order and number at once: a second "Loaded", or "Start"
    // coming first, would fail here.
    EXPECT_EQ(events.m_Raised, (std::vector<std::string>{"Loaded", "Start"}));
    // A new player: the defaults, with the one-time tutorial migration marked done.
    cSaveDataPlayer newPlayer;
    newPlayer.m_bUpdatedVersionTutorial = true;
    EXPECT_EQ(*Main::SaveDataPlayer(), newPlayer);
    EXPECT_EQ(manager->GetSaveDataVersion(), 0);
    EXPECT_TRUE(Prefs::HasKey("savedata_ver"));
    // The fallback of -1 keeps a stored 0 apart from a missing entry.
    EXPECT_EQ(Prefs::GetInt("savedata_ver", -1), 0);
    // 18:30 in Paris, in the general date-and-time form.
    EXPECT_EQ(Prefs::GetString("FirstBootTime"), "01/31/2026 18:30:00");
    EXPECT_FALSE(Files::Exists(PathOf(PLAYER_FILE)));
}

TEST_F(SaveFramework, FirstBootTimeIsWrittenOnce)
{
    Start();
    // One hour on, a rewritten entry would read 19:30:00 instead of 18:30:00.
    Clock::Advance(3600);
    Start();
    EXPECT_EQ(Prefs::GetString("FirstBootTime"), "01/31/2026 18:30:00");
}

TEST_F(SaveFramework, FileIsNamedPrefixKeyExtensionInThePersistentFolder)
{
    cSaveDataManager* manager = Start([](GameObject& o) { AddPlayer(o, false, "P"); });
    // The key "P" sits between the fixed prefix and the extension: "qvsvg01_" + "P" + ".qvg".
    EXPECT_EQ(manager->GetFileName(*manager->GetSaveDataComponent("P")), "qvsvg01_P.qvg");
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_TRUE(Files::Exists(PathOf("qvsvg01_P.qvg")));
}

TEST_F(SaveFramework, FullSaveCountsOnceAndSingleSaveDoesNot)
{
    EventLog events;
    cSaveDataManager* manager = Start();
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_EQ(manager->GetSaveDataVersion(), 1);
    EXPECT_EQ(events.Count("Saved"), 1);
    // Both single-component forms, by key and by reference, write without counting: the version
    // stays at 1 and "Saved" stays at one raise.
    ASSERT_TRUE(manager->SaveGame("Player"));
    ASSERT_TRUE(manager->SaveGame(*manager->GetSaveDataComponent("Player")));
    EXPECT_EQ(manager->GetSaveDataVersion(), 1);
    EXPECT_EQ(events.Count("Saved"), 1);
    // An unknown key is reported as false and is not treated as an empty, successful save.
    EXPECT_FALSE(manager->SaveGame("Nobody"));
    // The version was committed with the preferences: a new process reads 1.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("savedata_ver", -1), 1);
}

TEST_F(SaveFramework, SavedPlayerComesBackAfterARestart)
{
    Start();
    SaveLevel(12);
    cSaveDataManager* again = Start();
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 12);
    EXPECT_EQ(again->GetSaveDataVersion(), 1);
}

TEST_F(SaveFramework, NothingIsWrittenBeforeTheFilesAreLoaded)
{
    // The game object exists, the first frame has not run.
    World::Get().RegisterScene("Early",
                               [](Scene& scene)
                               {
                                   GameObject* object = scene.CreateObject("SaveDataManager");
                                   AddPlayer(*object, false);
                                   object->AddComponent<cSaveDataManager>();
                               });
    World::Get().LoadScene("Early");
    ASSERT_NE(Main::SaveDataManager, nullptr);
    // A save accepted at this point would put default records over files that have not been read
    // yet. It has to return false, write no file and leave the version at 0.
    EXPECT_FALSE(Main::SaveDataManager->SaveGame());
    EXPECT_FALSE(Files::Exists(PathOf("qvsvg01_Player.qvg")));
    EXPECT_EQ(Main::SaveDataManager->GetSaveDataVersion(), 0);
}

TEST_F(SaveFramework, HooksRunInTheirOrder)
{
    // The game object owns the component; this pointer is only a view of it, filled in while
    // Start() builds the object.
    cProbeComponent* probe = nullptr;
    cSaveDataManager* manager = Start(
        [&probe](GameObject& o)
        {
            probe = o.AddComponent<cProbeComponent>();
            probe->SetSaveKey("Probe");
        });
    // With no file on disk only FileNotFound runs. The BeforeLoad and AfterLoad pair appears
    // further down, once a save has made the file.
    EXPECT_EQ(probe->m_Hooks, (std::vector<std::string>{"FileNotFound"}));
    probe->m_Hooks.clear();
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_EQ(probe->m_Hooks, (std::vector<std::string>{"BeforeSave", "AfterSave"}));
    probe->m_Hooks.clear();
    manager->LoadSaveGame("Probe");
    EXPECT_EQ(probe->m_Hooks, (std::vector<std::string>{"BeforeLoad", "AfterLoad"}));
    probe->m_Hooks.clear();
    manager->DeleteSave();
    // Deleting runs its own pair of hooks and does not report FileNotFound, although the file is
    // gone afterwards.
    EXPECT_EQ(probe->m_Hooks, (std::vector<std::string>{"BeforeDelete", "AfterDelete"}));
    EXPECT_FALSE(Files::Exists(PathOf("qvsvg01_Probe.qvg")));
    manager->DeleteSave(); // a missing file is no error
}

TEST_F(SaveFramework, DeleteSaveResetsThePlayer)
{
    cSaveDataManager* manager = Start();
    Main::SaveDataPlayer()->m_Level = 5;
    ASSERT_TRUE(manager->SaveGame());
    manager->DeleteSave();
    // The record in memory goes back to its default along with the file. If it stayed at 5, the
    // next save would bring the deleted progress back.
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 0);
    EXPECT_FALSE(Files::Exists(PathOf(PLAYER_FILE)));
}

// ---- Key checks ----

struct KeyCase
{
    const char* m_Name;
    std::vector<std::string> m_Keys;
    const char* m_LogLine;
};

class SaveFrameworkKeys : public SaveFramework, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(SaveFrameworkKeys, AFailedKeyCheckLoadsStartsAndWritesNothing)
{
    const KeyCase& c = GetParam();
    // A real save from an earlier run with the good key.
    Start([](GameObject& o) { AddPlayer(o, true, "Player"); });
    SaveLevel(9);
    // The bytes are taken before the failing start, so that any later write, delete or rename of
    // the file shows up as a difference.
    const std::optional<Bytes> before = Files::ReadBytes(PathOf(PLAYER_FILE));
    ASSERT_TRUE(before);

    Log::Capture log;
    EventLog events;
    // Adds the components in the order of the case's keys. For "duplicate" this makes two
    // components that would share qvsvg01_Player.qvg.
    cSaveDataManager* manager = Start(
        [&c](GameObject& o)
        {
            for (const std::string& key : c.m_Keys)
                AddPlayer(o, true, key);
        });
    EXPECT_TRUE(log.Contains(c.m_LogLine)) << c.m_Name;
    EXPECT_TRUE(manager->StartFailed());
    // Neither "Loaded" nor "Start" is raised after a failed key check. A refused file is
    // different: there the game starts on defaults and both are raised.
    EXPECT_TRUE(events.m_Raised.empty());
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 0); // nothing loaded

    EXPECT_FALSE(manager->SaveGame());
    EXPECT_FALSE(manager->SaveGame("Player"));
    // DeleteSave() must do nothing here either; the comparison below finds the file still present
    // with the same bytes.
    manager->DeleteSave();
    EXPECT_EQ(Files::ReadBytes(PathOf(PLAYER_FILE)), before);
    // The 1 comes from the earlier run's SaveLevel(9). The refused saves have not moved it.
    EXPECT_EQ(manager->GetSaveDataVersion(), 1);
    EXPECT_EQ(events.Count("Saved"), 0);
    // The good file is the only one with the prefix, so the failed start left neither a file for
    // the bad key nor a copy set aside.
    EXPECT_TRUE(FilesStartingWith(m_Folder.Path(), "qvsvg01_") == std::vector<std::string>{PLAYER_FILE});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveFrameworkKeys,
    ::testing::Values(KeyCase{"duplicate",
                              {"Player", "Player"},
                              "A duplicate save game component with game key Player has been found"},
                      KeyCase{"empty", {"Player", ""}, "Save Data must have a key set"},
                      KeyCase{"folder",
                              {"Player", "../Player"},
                              "The save game key ../Player cannot be part of a file name"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.m_Name); });

// ---- Failing writes ----

TEST_F(SaveFramework, AFailingWriteKeepsThePreviousFilesAndDoesNotCount)
{
    cProbeComponent* probe = nullptr;
    // Used for both starts. It captures probe by reference, so after the second Start() the
    // pointer refers to the new component and not to the destroyed one. The player is added first
    // and is therefore saved first.
    const auto add = [&probe](GameObject& o)
    {
        AddPlayer(o);
        probe = o.AddComponent<cProbeComponent>();
        probe->SetSaveKey("Probe");
    };
    cSaveDataManager* manager = Start(add);
    SaveLevel(3);
    probe->GetSaveData().m_iValue = 30;
    ASSERT_TRUE(manager->SaveGame());
    // SaveLevel(3) made the version 1 and the full save above made it 2. That second save is also
    // the one that stores the probe's 30.
    ASSERT_EQ(manager->GetSaveDataVersion(), 2);

    EventLog events;
    Main::SaveDataPlayer()->m_Level = 4;
    probe->GetSaveData().m_iValue = 40;
    Files::SetFailBeforeRenameForTests(true);
    // EXPECT is used because an ASSERT would return from the test before the next line switches
    // the hook off.
    EXPECT_FALSE(manager->SaveGame());
    Files::SetFailBeforeRenameForTests(false);
    EXPECT_EQ(events.Count("Saved"), 0);
    EXPECT_EQ(manager->GetSaveDataVersion(), 2);
    EXPECT_EQ(Prefs::GetInt("savedata_ver", -1), 2);
    // The later component was not written either (its hooks did not run).
    EXPECT_EQ(std::count(probe->m_Hooks.begin(), probe->m_Hooks.end(), "BeforeSave"), 2);

    // A restart reads the files of the last good save, so 3 and 30 come back instead of the 4 and
    // 40 that were only in memory.
    Start(add);
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 3);
    EXPECT_EQ(probe->GetSaveData().m_iValue, 30);
    EXPECT_EQ(Main::SaveDataManager->GetSaveDataVersion(), 2);
    // No file was set aside, so the failed write left nothing under the player's name that the
    // load had to refuse.
    EXPECT_TRUE(FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt").empty());
}

// ---- Damaged files ----

// The stream of a player record with some values, as a plain (unencrypted) file holds it.
Nrbf::Bytes PlayerStream()
{
    // The values differ from the defaults, so a damaged file that was partly loaded would show up
    // when the record is compared with a default one.
    cSaveDataPlayer player;
    player.m_Level = 8;
    player.m_Coins =
        R"({"m_CurrencyTiers":[{"m_Tier":0,"m_Currency":812.5}],"m_TotalBalance":{"m_Tier":0,"m_Currency":812.5}})";
    player.AddToItemQueue(2, 1);
    return Nrbf::Serialize(player);
}

// Where an ArraySinglePrimitive record of `length` Int32 elements starts.
std::size_t FindInt32Array(const Nrbf::Bytes& stream, std::int32_t length)
{
    // The layout matched is one byte of record type (15), four of object id, four of length at
    // offset 5, and one of element type (8, Int32) at offset 9. That makes ten bytes, hence the
    // bound. The length is compared in host byte order, which has to be little-endian to match the
    // stream.
    for (std::size_t i = 0; i + 10 <= stream.size(); ++i)
    {
        if (stream[i] == 15 && stream[i + 9] == 8 &&
            std::equal(stream.begin() + static_cast<std::ptrdiff_t>(i) + 5,
                       stream.begin() + static_cast<std::ptrdiff_t>(i) + 9,
                       reinterpret_cast<const std::uint8_t*>(&length)))
            return i;
    }
    // The size stands for "not found". Callers index with at(), so a record without such an array
    // throws instead of being patched past its end.
    return stream.size();
}

// One way to spoil a player file. m_bEncrypted sets up the component that reads, not the file,
// which lets two cases pair a plain file with an encrypted component and the reverse. m_Make is a
// function so that the bytes are built inside the running test.
struct Damage
{
    const char* m_Name;
    bool m_bEncrypted;
    std::function<Bytes(const Nrbf::Bytes& stream)> m_Make; // the file's bytes
};

Bytes Encrypted(const Nrbf::Bytes& stream)
{
    return *StreamEncryption::Encrypt(RemoteDataFile::GameIDKey(), stream);
}

std::vector<Damage> DamagedFiles()
{
    std::vector<Damage> cases;
    cases.push_back({"empty", false, [](const Nrbf::Bytes&) { return Bytes{}; }});
    cases.push_back({"random bytes", false,
                     [](const Nrbf::Bytes&)
                     {
                         // The fixed seed gives the same 4096 bytes in every run, so a failure can
                         // be repeated.
                         std::mt19937 random(12345);
                         Bytes bytes(4096);
                         for (std::uint8_t& b : bytes)
                             b = static_cast<std::uint8_t>(random());
                         return bytes;
                     }});
    cases.push_back({"flipped byte in the class name", false,
                     [](const Nrbf::Bytes& stream)
                     {
                         Bytes bytes = stream;
                         const std::string name = cSaveDataPlayer::TYPE_NAME;
                         auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
                         // One bit changes and the name keeps its length, so the damage lies in
                         // the text of the name alone.
                         at[5] ^= 0x20;
                         return bytes;
                     }});
    cases.push_back({"wrong root class", false,
                     [](const Nrbf::Bytes&)
                     {
                         // Nothing in this stream is broken. It is a valid serialized record, just
                         // not a player, so only a check of the root class can refuse it.
                         cProbeRecord other;
                         return Nrbf::Serialize(other);
                     }});
    cases.push_back({"array claiming 2^31 - 1 elements", false,
                     [](const Nrbf::Bytes& stream)
                     {
                         Bytes bytes = stream;
                         const std::size_t at = FindInt32Array(bytes, 512);
                         const std::int32_t huge = 0x7FFFFFFF;
                         // Offset 5 is the length field found by FindInt32Array. The array still
                         // holds 512 elements, so a reader that believed the new length would
                         // allocate for or read far more than the file has.
                         std::memcpy(&bytes.at(at + 5), &huge, 4);
                         return bytes;
                     }});
    cases.push_back({"array claiming -2^31 elements", false,
                     [](const Nrbf::Bytes& stream)
                     {
                         Bytes bytes = stream;
                         const std::size_t at = FindInt32Array(bytes, 512);
                         // The unsigned literal has the bit pattern of the Int32 value -2^31. It
                         // covers a reader that checks only an upper limit and lets a negative
                         // length through.
                         const std::uint32_t huge = 0x80000000u;
                         std::memcpy(&bytes.at(at + 5), &huge, 4);
                         return bytes;
                     }});
    cases.push_back(
        {"plain file for an encrypted component", true, [](const Nrbf::Bytes& stream) { return stream; }});
    cases.push_back({"encrypted file for a plain component", false,
                     [](const Nrbf::Bytes& stream) { return Encrypted(stream); }});
    cases.push_back({"flipped byte in the cipher text", true,
                     [](const Nrbf::Bytes& stream)
                     {
                         Bytes bytes = Encrypted(stream);
                         // Index ivSize is the first byte after the initialisation vector, so the
                         // vector stays intact and the cipher text itself is hit.
                         bytes[StreamEncryption::ivSize] ^= 0x01; // the block that holds the header
                         return bytes;
                     }});
    return cases;
}

class SaveFrameworkDamaged : public SaveFramework, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(SaveFrameworkDamaged, StartsOnDefaultsAndKeepsTheFileAside)
{
    const Damage& damage = GetParam();
    const Bytes file = damage.m_Make(PlayerStream());
    // The file is written before Start(), so the normal load at start-up is what finds it.
    ASSERT_TRUE(Files::WriteAtomic(PathOf(PLAYER_FILE), file));

    Log::Capture log;
    EventLog events;
    cSaveDataManager* manager = Start([&damage](GameObject& o) { AddPlayer(o, damage.m_bEncrypted); });
    EXPECT_TRUE(log.Contains("cSaveDataComponent.LoadFile( " + PLAYER_FILE + " ) failed with: "))
        << damage.m_Name;
    // A refused file does not fail the start: both events come once and in the usual order, as for
    // a new player.
    EXPECT_EQ(events.m_Raised, (std::vector<std::string>{"Loaded", "Start"}));

    // Defaults, repaired as after every load attempt.
    cSaveDataPlayer expected;
    // The repair step changes some defaults, so a freshly built record has to go through it before
    // it can equal the loaded one.
    expected.FixSaveData(cSaveDataComponent_Player::AppVersion());
    EXPECT_EQ(*Main::SaveDataPlayer(), expected);

    // The damaged file is kept, byte for byte, under its new name; its old name is free.
    EXPECT_FALSE(Files::Exists(PathOf(PLAYER_FILE)));
    const std::vector<std::string> aside = FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The suffix is the clock's time in seconds. The equality relies on the test clock not moving
    // between the load and this line.
    EXPECT_EQ(aside[0], PLAYER_FILE + ".corrupt-" + std::to_string(Clock::UnixSeconds()));
    EXPECT_EQ(Files::ReadBytes(PathOf(aside[0])), file);

    // The next save writes a new file and leaves the kept one alone.
    ASSERT_TRUE(manager->SaveGame());
    // The name is free again after the rename, so the new save cannot land on the kept file.
    EXPECT_EQ(Files::ReadBytes(PathOf(aside[0])), file);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFrameworkDamaged, ::testing::ValuesIn(DamagedFiles()),
                         [](const ::testing::TestParamInfo<Damage>& info)
                         {
                             // Test names may hold only letters, digits and underscores. "random
                             // bytes" becomes "random_bytes", and "2^31 - 1" becomes "2_31___1".
                             // The results must stay distinct, since duplicate test names are
                             // rejected.
                             std::string name = info.param.m_Name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST_F(SaveFramework, AFileOfAnotherKeyIsRefusedAndKept)
{
    Settings::Set("crypto.key_base64", KEY_A);
    // The reset follows each change of the key setting, so that the next use works with the new
    // key and not with state made under the former one.
    PlintharMain::ResetForTests();
    Start();
    SaveLevel(6);

    Settings::Set("crypto.key_base64", KEY_B);
    PlintharMain::ResetForTests();
    Log::Capture log;
    Start();
    EXPECT_TRUE(log.Contains("cSaveDataComponent.LoadFile( " + PLAYER_FILE + " ) failed with: "));
    // The file holds level 6; 0 shows that nothing of it reached the record.
    EXPECT_EQ(Main::SaveDataPlayer()->m_Level, 0);
    EXPECT_EQ(FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt-").size(), 1u);

    // With the right key again, the kept file still reads.
    Settings::Set("crypto.key_base64", KEY_A);
    PlintharMain::ResetForTests();
    // A component on its own, without a manager. DecodeFile works on bytes in memory, so the kept
    // file can be checked without being moved or renamed again.
    cSaveDataComponent_Player reader;
    reader.SetUseEncryption(true);
    const std::string aside = FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt-")[0];
    std::string error;
    ASSERT_TRUE(reader.DecodeFile(*Files::ReadBytes(PathOf(aside)), error)) << error;
    EXPECT_EQ(reader.GetSaveData().m_Level, 6);
}

// Writes a file without the atomic write's flush (thousands of damaged files in one test).
void WriteQuickly(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One file cut at every length: each gives defaults, the log line and the file kept aside.
TEST_F(SaveFramework, AFileTruncatedAtEveryLengthIsRefused)
{
    for (bool encrypted : {false, true})
    {
        cSaveDataComponent_Player writer;
        writer.SetUseEncryption(encrypted);
        writer.GetSaveData().m_Level = 8;
        const Bytes whole = *writer.EncodeFile();
        // Computed once for the whole loop, which works because the test clock stands still and
        // each kept file is removed before the next length.
        const std::string aside = PathOf(PLAYER_FILE + ".corrupt-" + std::to_string(Clock::UnixSeconds()));
        // Starts with an empty file and stops one byte short of the whole, so every proper prefix
        // is tried.
        for (std::size_t length = 0; length < whole.size(); ++length)
        {
            SCOPED_TRACE(std::to_string(length) + (encrypted ? " encrypted" : " plain"));
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            WriteQuickly(PathOf(PLAYER_FILE), cut);
            cSaveDataComponent_Player reader;
            reader.SetUseEncryption(encrypted);
            Log::Capture log;
            // ASSERT ends the test at the first bad length, and the trace above names it. EXPECT
            // could print thousands of failures for one cause.
            ASSERT_EQ(reader.LoadFile(PLAYER_FILE), cSaveDataComponent::eLoadResult::REFUSED);
            ASSERT_TRUE(log.Contains("cSaveDataComponent.LoadFile( " + PLAYER_FILE + " ) failed with: "));
            ASSERT_EQ(reader.GetSaveData().m_Level, 0);
            ASSERT_FALSE(Files::Exists(PathOf(PLAYER_FILE)));
            ASSERT_EQ(Files::ReadBytes(aside), cut);
            // Frees the name for the next round. Otherwise the next refusal in the same second
            // would get a different name and the check at aside would read this older file.
            ASSERT_TRUE(Files::Remove(aside));
        }
        // The whole file reads.
        ASSERT_TRUE(Files::WriteAtomic(PathOf(PLAYER_FILE), whole));
        cSaveDataComponent_Player reader;
        reader.SetUseEncryption(encrypted);
        // The counterpart to the loop: the same bytes load when complete, so the refusals came
        // from the cut and not from the writer or the encryption setting.
        EXPECT_EQ(reader.LoadFile(PLAYER_FILE), cSaveDataComponent::eLoadResult::LOADED);
        EXPECT_EQ(reader.GetSaveData().m_Level, 8);
    }
}

TEST_F(SaveFramework, TwoRefusalsInOneSecondKeepBothFiles)
{
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Files::WriteAtomic(PathOf(PLAYER_FILE), std::string_view("not a save")));
        cSaveDataComponent_Player reader;
        EXPECT_EQ(reader.LoadFile(PLAYER_FILE), cSaveDataComponent::eLoadResult::REFUSED);
    }
    // Both refusals happen at the same clock second, so a name built from the seconds alone would
    // collide. Two files show that the second one got a name of its own and did not replace the
    // first.
    EXPECT_EQ(FilesStartingWith(m_Folder.Path(), PLAYER_FILE + ".corrupt-").size(), 2u);
}

TEST_F(SaveFramework, DeepCloneAndBase64FormsReadBack)
{
    cSaveDataPlayer player;
    player.m_Level = 4;
    player.AddCustomerRequest(6);
    const std::optional<cSaveDataPlayer> copy = cSaveDataComponent::cSaveData::DeepClone(player);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, player);

    cSaveDataComponent_Player component;
    component.SetSaveData(player);
    cSaveDataComponent_Player other;
    // The text form goes from one component to another, so equality below cannot come from state
    // the first one still holds.
    EXPECT_TRUE(other.DeserializeObjectFromString(component.SerializeObjectToString()));
    EXPECT_EQ(other.GetSaveData(), player);
    EXPECT_FALSE(other.DeserializeObjectFromString("not base64!"));
    EXPECT_EQ(cSaveDataComponent::GetXMLSerialisationString(),
              "Can't get xml serialsation in non editor builds");
}
} // namespace

namespace
{
// A record unchanged since this run wrote it is not written again; a change, a failed write or a
// missing file makes the next save write it. (The write hook fails any write that happens.)
TEST_F(SaveFramework, AnUnchangedRecordIsNotWrittenAgainUntilItChangesOrItsFileGoes)
{
    cProbeComponent* probe = nullptr;
    Start(
        [&probe](GameObject& o)
        {
            AddPlayer(o);
            probe = o.AddComponent<cProbeComponent>();
            probe->SetSaveKey("Probe");
        });
    // A name apart from the component's own qvsvg01_Probe.qvg, since SaveFile is called directly
    // here and the manager takes no part.
    const std::string file = "probe_only.qvg";
    ASSERT_TRUE(probe->SaveFile(file));

    // The hook serves as a detector: while it is on, SaveFile can return true only if it did not
    // try to write.
    Files::SetFailBeforeRenameForTests(true);
    EXPECT_TRUE(probe->SaveFile(file)) << "unchanged: nothing to write";
    probe->GetSaveData().m_iValue = 8;
    EXPECT_FALSE(probe->SaveFile(file)) << "changed: written";
    // The value is still 8, as in the call before. A failed write must not be remembered as
    // written, or this call would wrongly return true.
    EXPECT_FALSE(probe->SaveFile(file)) << "the failed write is tried again";
    Files::SetFailBeforeRenameForTests(false);
    ASSERT_TRUE(probe->SaveFile(file));

    ASSERT_TRUE(Files::Remove(PathOf(file)));
    Files::SetFailBeforeRenameForTests(true);
    // The record has not changed since it was written, so only the missing file can cause this
    // attempt.
    EXPECT_FALSE(probe->SaveFile(file)) << "the file went: written again";
    Files::SetFailBeforeRenameForTests(false);
    ASSERT_TRUE(probe->SaveFile(file));
    // Four calls returned true: the first save, the skipped one and the two after the hook was
    // switched off. AfterSave therefore also runs when there was nothing to write, and does not
    // run for the three failures.
    EXPECT_EQ(std::count(probe->m_Hooks.begin(), probe->m_Hooks.end(), "AfterSave"), 4);

    // Changes the record in memory only, so the 8 read below has to come from the file.
    probe->GetSaveData().m_iValue = 1;
    EXPECT_EQ(probe->LoadFile(file), cSaveDataComponent::eLoadResult::LOADED);
    EXPECT_EQ(probe->GetSaveData().m_iValue, 8);
}
} // namespace
