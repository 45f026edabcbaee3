// The statistics, achievements and store save components in their scene: loading, saving,
// restarting, and damaged files.

#include "tests/core/savedata/StoreSaveScene.h"

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Random.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace
{
using namespace StoreSave;
using eStats = cSaveDataStats::eStats;
using eStatType = cSaveDataStats::eStatType;
using eAchievements = cSaveDataComponent_Achievements::eAchievements;

// Adds nothing to Fixture but its own suite name. The tests call Build themselves, so one can put
// a file in place before the first Frame loads it.
class StoreSaveComponents : public Fixture
{
};

TEST_F(StoreSaveComponents, AFirstStartKeepsTheDefaultsAndEveryRecordIsReachable)
{
    Build();
    Frame();
    // These compare addresses, so Main must hand out the components' own records; an equal copy
    // would fail.
    EXPECT_EQ(Main::SaveDataStats(), &m_Stats->GetSaveData());
    EXPECT_EQ(Main::SaveDataAchievements(), &m_Achievements->GetSaveData());
    EXPECT_EQ(Main::SaveDataComponentZovStore, m_Store);
    EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
    EXPECT_EQ(m_Stats->GetSaveData().GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), 0);
    EXPECT_EQ(Main::SaveDataStats()->m_SaveStats.size(), 50u);
    EXPECT_EQ(Main::SaveDataAchievements()->m_AchievementProgressData.size(), 128u);
}

TEST_F(StoreSaveComponents, WhatWasSavedComesBackAfterARestartWithTheSessionCleared)
{
    Build();
    Frame();
    m_Stats->GetSaveData().IncreaseStat(eStats::MERGED_ITEM, 40, true);
    m_Stats->GetSaveData().IncreaseStat(eStats::TAPPED, 2.5f, true);
    // The setter takes a fraction and the record keeps a percent: 40 / 1337 goes in, and about
    // 2.99 comes back below from index 7.
    m_Achievements->SetAchievementProgress(eAchievements::MERGE_1337_CAKES, 40.0f / 1337.0f, false);
    m_Store->AddCurrency("Gems", 75);
    // This key is not among the defaults, so its return shows that loading also brings back keys
    // the defaults lack.
    m_Store->AddCurrency("Gems_starting", 5);
    ASSERT_TRUE(m_Manager->SaveGame());

    Restart();
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 0); // defaults until the files load
    Frame();
    const cSaveDataStats& stats = m_Stats->GetSaveData();
    EXPECT_EQ(stats.GetStatAsInt(eStats::MERGED_ITEM, eStatType::SAVE_STAT), 40);
    EXPECT_EQ(stats.GetStatAsFloat(eStats::TAPPED, eStatType::SAVE_STAT), 2.5f);
    EXPECT_EQ(stats.GetStatAsInt(eStats::MERGED_ITEM, eStatType::THIS_SESSION), 0);
    EXPECT_FLOAT_EQ(m_Achievements->GetSaveData().GetProgress(7), 4000.0f / 1337.0f);
    EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies,
              (cZovStoreStrInt{{"Gems", 75}, {"Gems_starting", 5}}));
}

TEST_F(StoreSaveComponents, TheStoreFileIsEncryptedAndNamesItsClasses)
{
    Build();
    Frame();
    m_Store->AddCurrency("Gems", 12);
    ASSERT_TRUE(m_Manager->SaveGame());
    const std::optional<Bytes> file = Files::ReadBytes(PathOf(*m_Store));
    ASSERT_TRUE(file);
    const std::string_view name = "cSaveDataComponent_ZovStore+cSaveDataZovStore";
    // std::search returns the end when nothing matches, so this passes only if the class name
    // cannot be read in the raw file.
    EXPECT_EQ(std::search(file->begin(), file->end(), name.begin(), name.end()), file->end());

    // The names must be readable again after decryption; otherwise their absence above could just
    // as well come from a file with the wrong content.
    StreamEncryption::DecryptResult plain = StreamEncryption::Decrypt(RemoteDataFile::GameIDKey(), *file);
    ASSERT_TRUE(plain.Ok());
    for (const std::string_view text :
         {name, std::string_view("cSaveDataComponent_ZovStore+cZovStoreStrInt"),
          std::string_view("m_ZovStoreCurrencies"), std::string_view("KeyValuePairs")})
    {
        EXPECT_NE(std::search(plain.m_Payload.begin(), plain.m_Payload.end(), text.begin(), text.end()),
                  plain.m_Payload.end())
            << text;
    }
    const std::optional<Bytes> achievements = Files::ReadBytes(PathOf(*m_Achievements));
    ASSERT_TRUE(achievements);
    const std::string_view achievementsName =
        "Trevalk.SaveData.cSaveDataComponent_Achievements+cSaveDataAchievements";
    EXPECT_NE(std::search(achievements->begin(), achievements->end(), achievementsName.begin(),
                          achievementsName.end()),
              achievements->end());
}

// One kind of damage: the bytes that replace a good file.
struct Damage
{
    const char* m_sName;
    std::function<Bytes(const Bytes& good)> m_Make;
};

// Flips one bit in the fourth character of the first match, which changes a letter's case:
// "cSaveData" becomes "cSaVeData". The length stays the same, so only the name is wrong. Without a
// match the bytes come back unchanged, and Check then fails because it is handed a good file. The
// text needs at least four characters.
Bytes Flip(Bytes bytes, std::string_view inside)
{
    const auto at = std::search(bytes.begin(), bytes.end(), inside.begin(), inside.end());
    if (at != bytes.end())
    {
        *(at + 3) ^= 0x20;
    }
    return bytes;
}

// A record of a class no component saves.
struct cForeign
{
    // The stream made from this record is well formed; its class and member names are what make it
    // the wrong one.
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Other+cForeign";
    std::int32_t m_iValue = 3;
    template <class V> void Visit(V& v) { v("m_iValue", m_iValue); }
};

// Writes 0x7FFFFFFF, low byte first, over four bytes that the caller must know to exist.
void SetHuge(Bytes& bytes, std::size_t at)
{
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0x7F;
}

// A good stream whose first array claims 2^31 - 1 elements.
Bytes HugeArray(Bytes bytes)
{
    // Looks for byte patterns instead of parsing, and changes only the first match. The furthest
    // byte touched is i + 13, the end of a BinaryArray length, so the bound keeps every access
    // inside the buffer; a stream under 15 bytes skips the loop.
    for (std::size_t i = 0; i + 14 < bytes.size(); ++i)
    {
        // ArraySinglePrimitive: record 15, id, length, primitive type 11 (Single).
        if (bytes[i] == 15 && bytes[i + 9] == 11)
        {
            SetHuge(bytes, i + 5);
            return bytes;
        }
        // BinaryArray of rank 1: record 7, id, array type 0 (single), rank 1, length.
        if (bytes[i] == 7 && bytes[i + 5] == 0 && bytes[i + 6] == 1 && bytes[i + 7] == 0 &&
            bytes[i + 8] == 0 && bytes[i + 9] == 0)
        {
            // The length follows one record byte, four id bytes, one array type byte and four rank
            // bytes, hence offset 10.
            SetHuge(bytes, i + 10);
            return bytes;
        }
    }
    // ADD_FAILURE records the failure and carries on, which a function returning a value needs; a
    // fatal assertion would not compile here.
    ADD_FAILURE() << "no array in the stream";
    return bytes;
}

// The kinds range from no bytes at all to a valid stream of the wrong class. className is captured
// by value because the functions are called after this one has returned.
std::vector<Damage> Damages(const std::string& className)
{
    return {
        {"empty", [](const Bytes&) { return Bytes{}; }},
        {"half", [](const Bytes& good) { return Bytes(good.begin(), good.begin() + good.size() / 2); }},
        {"last byte missing", [](const Bytes& good) { return Bytes(good.begin(), good.end() - 1); }},
        {"random bytes",
         [](const Bytes& good)
         {
             Bytes noise(good.size());
             for (auto& b : noise)
             {
                 b = static_cast<std::uint8_t>(Random::Shared().Range(0, 256));
             }
             return noise;
         }},
        {"flipped class name", [className](const Bytes& good) { return Flip(good, className); }},
        {"2^31 elements", [](const Bytes& good) { return HugeArray(good); }},
        {"another record", [](const Bytes&) { return Nrbf::Serialize(cForeign{}); }},
    };
}

// Writes damaged bytes in place of a component's file and starts the game on them.
class DamagedFiles : public Fixture
{
protected:
    // For each kind of damage, saves a changed record, replaces its file, restarts and expects the
    // defaults. The component is passed as a function because each Restart builds new components,
    // so a pointer taken once would go stale. A fatal assertion leaves the whole loop, and the
    // later kinds are then not tried.
    void Check(const std::function<cSaveDataComponent*()>& component, const std::string& className,
               const std::function<void()>& expectDefaults, const std::function<void()>& spoil)
    {
        for (const Damage& damage : Damages(className))
        {
            Restart(false);
            Frame();
            // Moves the record off its defaults; otherwise expectDefaults would pass even if the
            // file had loaded. It comes after the frame because that is when the existing files
            // load.
            spoil();
            ASSERT_TRUE(m_Manager->SaveGame());
            const std::string path = PathOf(*component());
            const std::optional<Bytes> good = Files::ReadBytes(path);
            ASSERT_TRUE(good);
            const Bytes bad = damage.m_Make(*good);
            ASSERT_TRUE(Files::WriteAtomic(path, bad));

            Restart(false);
            // Starts after the rebuild and before the loading frame, so the message found below
            // belongs to the damaged file.
            Log::Capture capture;
            Frame();
            SCOPED_TRACE(damage.m_sName);
            EXPECT_TRUE(capture.Contains("cSaveDataComponent.LoadFile( " +
                                         m_Manager->GetFileName(*component()) + " ) failed with: "));
            expectDefaults();
            // The damaged bytes are kept beside, and the next save cannot destroy them.
            EXPECT_FALSE(Files::Exists(path));
            bool kept = false;
            for (const std::string& name : FilesIn(m_Folder.Path()))
            {
                // The text after the prefix is left open, so the content is compared too: the kept
                // file must hold exactly the damaged bytes.
                if (name.rfind(m_Manager->GetFileName(*component()) + ".corrupt-", 0) == 0 &&
                    Files::ReadBytes(m_Folder.File(name)) == bad)
                {
                    kept = true;
                    // Leaves the next kind of damage to find only its own copy. FilesIn has
                    // already returned the full list, so removing a file does not disturb the
                    // loop.
                    std::filesystem::remove(m_Folder.File(name));
                }
            }
            EXPECT_TRUE(kept);
        }
    }
};

TEST_F(DamagedFiles, StatisticsStartFromZero)
{
    Check([this] { return m_Stats; }, "cSaveDataComponent_Stats+cSaveDataStats",
          [this]
          {
              EXPECT_EQ(m_Stats->GetSaveData().GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), 0);
              EXPECT_EQ(m_Stats->GetSaveData().m_SaveStats.size(), 50u);
          },
          [this] { m_Stats->GetSaveData().IncreaseStat(eStats::TAPPED, 9, true); });
}

TEST_F(DamagedFiles, AchievementsStartFromZero)
{
    Check([this] { return m_Achievements; }, "cSaveDataComponent_Achievements+cSaveDataAchievements",
          [this] { EXPECT_EQ(m_Achievements->GetSaveData().GetProgress(6), 0.0f); },
          [this] { m_Achievements->SetAchievementProgress(6, 0.5f, false); });
}

TEST_F(DamagedFiles, TheStoreStartsOnTheCatalogueDefaults)
{
    // Store files are encrypted in the game; written plain here so the stream itself can be damaged.
    Check([this] { return m_Store; }, "cSaveDataComponent_ZovStore+cSaveDataZovStore",
          [this] {
              // The refused file held 44 gems; the key must be there at zero, not missing from the
              // map.
              EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
          },
          [this] { m_Store->AddCurrency("Gems", 44); });
}

TEST_F(DamagedFiles, EveryTruncationOfTheStatisticsFileIsRefused)
{
    Build(false);
    Frame();
    m_Stats->GetSaveData().IncreaseStat(eStats::SERVED_CUSTOMERS, 3, true);
    ASSERT_TRUE(m_Manager->SaveGame());
    const std::string name = m_Manager->GetFileName(*m_Stats);
    const std::optional<Bytes> good = Files::ReadBytes(PathOf(*m_Stats));
    ASSERT_TRUE(good);
    for (std::size_t length = 0; length < good->size(); ++length)
    {
        ASSERT_TRUE(Files::WriteAtomic(PathOf(*m_Stats), std::span(good->data(), length)));
        // On the first pass the record still holds the 3 set above. Resetting it makes the zero
        // checked below mean that nothing from the cut file got in.
        m_Stats->GetSaveData().ResetToDefault();
        EXPECT_EQ(m_Stats->LoadFile(name), cSaveDataComponent::eLoadResult::REFUSED) << length;
        EXPECT_EQ(m_Stats->GetSaveData().GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::SAVE_STAT), 0);
        // Each refusal can leave a kept copy, so these are cleared to stop one per length piling
        // up.
        for (const std::string& file : FilesIn(m_Folder.Path()))
        {
            if (file.find(".corrupt-") != std::string::npos)
            {
                std::filesystem::remove(m_Folder.File(file));
            }
        }
    }
    // The same call accepts the whole file, which shows that the missing bytes caused the refusals
    // above.
    ASSERT_TRUE(Files::WriteAtomic(PathOf(*m_Stats), *good));
    EXPECT_EQ(m_Stats->LoadFile(name), cSaveDataComponent::eLoadResult::LOADED);
    EXPECT_EQ(m_Stats->GetSaveData().GetStatAsInt(eStats::SERVED_CUSTOMERS, eStatType::SAVE_STAT), 3);
}

TEST_F(DamagedFiles, APlainStoreFileIsRefusedWhenTheStoreIsEncrypted)
{
    Build(false);
    Frame();
    m_Store->AddCurrency("Gems", 30);
    ASSERT_TRUE(m_Manager->SaveGame());
    // The bytes on disk are a good plain save; only the encryption setting differs between writing
    // and reading.
    Restart(true);
    Log::Capture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("failed with: "));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 0);
    EXPECT_EQ(CountStartingWith(m_Folder.Path(), m_Manager->GetFileName(*m_Store) + ".corrupt-"), 1);
}

// An achievements file with values no game code writes, and a short array.
struct cWildAchievements
{
    // Carries the real record's class name, so the stream is taken for one and its values reach
    // the range check.
    static constexpr const char* TYPE_NAME =
        "Trevalk.SaveData.cSaveDataComponent_Achievements+cSaveDataAchievements";
    std::vector<float> m_AchievementProgressData = {250.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(),
                                                    55.5f};
    template <class V> void Visit(V& v) { v("m_AchievementProgressData", m_AchievementProgressData); }
};

TEST_F(StoreSaveComponents, LoadedAchievementsAreHeldWithinAHundredPercent)
{
    Build();
    // The path needs the manager that Build creates, and the next Frame loads the file, so the
    // write belongs between them.
    ASSERT_TRUE(Files::WriteAtomic(PathOf(*m_Achievements), Nrbf::Serialize(cWildAchievements{})));
    Frame();
    const cSaveDataAchievements& record = m_Achievements->GetSaveData();
    // Four entries were written, yet the array has its full length again. 250 becomes 100, -4 and
    // NaN become 0, 55.5 stays, and index 4, absent from the file, reads 0.
    EXPECT_EQ(record.m_AchievementProgressData.size(), 128u);
    EXPECT_EQ(record.GetProgress(0), 100.0f);
    EXPECT_EQ(record.GetProgress(1), 0.0f);
    EXPECT_EQ(record.GetProgress(2), 0.0f);
    EXPECT_EQ(record.GetProgress(3), 55.5f);
    EXPECT_EQ(record.GetProgress(4), 0.0f);
}

TEST_F(StoreSaveComponents, DeletingTheSaveResetsTheRecords)
{
    Build();
    Frame();
    m_Stats->GetSaveData().IncreaseStat(eStats::TAPPED, 3, true);
    m_Store->AddCurrency("Gems", 9);
    ASSERT_TRUE(m_Manager->SaveGame());
    // No frame or restart follows, so the records in memory must be reset by this call itself.
    m_Manager->DeleteSave();
    EXPECT_EQ(m_Stats->GetSaveData().GetStatAsInt(eStats::TAPPED, eStatType::SAVE_STAT), 0);
    EXPECT_EQ(m_Store->GetSaveData().m_ZovStoreCurrencies, (cZovStoreStrInt{{"Gems", 0}}));
    EXPECT_FALSE(Files::Exists(PathOf(*m_Stats)));
}
} // namespace
