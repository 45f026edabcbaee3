/*
 * Checks the key-value store behind Prefs: values set in memory, written as JSON by Save, and read
 * back by Reload. Each test gets its own temporary folder and a store that has been reset, and a
 * reset store reads its file only when it is first used. Tests can therefore put a file in place
 * first and let the next Get, HasKey or Reload meet it. The clock, the forced rename failure and
 * the store itself are shared by the whole process, so the fixture puts them back after each test.
 * Damaged files must end up renamed with the clock's seconds in the name, never lost.
 */
#include "engine/Prefs.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
class PrefsFixture : public ::testing::Test
{
protected:
    // The folder is set before the reset, so whatever the store loads next comes from this test's
    // empty folder.
    void SetUp() override
    {
        Paths::SetPersistent(m_Folder.Path());
        Prefs::ResetForTests();
    }

    // Undoes the global switches even when a failed ASSERT left the test early. Otherwise a forced
    // rename failure or a fixed clock would carry over into the next test.
    void TearDown() override
    {
        Files::SetFailBeforeRenameForTests(false);
        Prefs::ResetForTests();
        Clock::UseSystem();
    }

    std::string PrefsFile() const { return m_Folder.File(Prefs::FILE_NAME); }

    // Directory order is unspecified, so callers may rely on how many names come back but not on
    // their order.
    std::vector<std::string> CorruptCopies() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. The live prefs.json does not match it.
            if (name.rfind("prefs.json.corrupt-", 0) == 0)
            {
                names.push_back(name);
            }
        }
        return names;
    }

    TempFolder m_Folder;
};

TEST_F(PrefsFixture, ValuesSurviveARestart)
{
    Prefs::SetInt("LS_SESSION_COUNT", -7);
    Prefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
    Prefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
    Prefs::SetFloat("volume", 0.1f);
    // JSON has no number for NaN or the infinities, so the file holds them as the strings "NaN",
    // "Infinity" and "-Infinity" in the floats section. Reading must turn them back into floats.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    Prefs::SetString("main_cdns", "[\"cdn.example\",\"b\"]");
    Prefs::SetString("unicode", "g\xC3\xA2teau \"quoted\"\n");
    ASSERT_TRUE(Prefs::Save());

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("LS_SESSION_COUNT"), -7);
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    // Exact comparison is right here: a float widened to double for the file and narrowed again
    // gives the same float.
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetString("main_cdns"), "[\"cdn.example\",\"b\"]");
    EXPECT_EQ(Prefs::GetString("unicode"), "g\xC3\xA2teau \"quoted\"\n");
    EXPECT_FALSE(Prefs::IsDirty());
}

TEST_F(PrefsFixture, UnsavedChangesAreLostOnReload)
{
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// A key belongs to one kind at a time. Reading it as another kind gives the caller's default, with
// no conversion, and setting it as another kind replaces the old value.
TEST_F(PrefsFixture, EachKeyKeepsOneKind)
{
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("k", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("k", 9), 5);

    Prefs::SetString("k", "text");
    // The earlier 5 is gone rather than hidden behind the string, so the default 9 comes back.
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);
    EXPECT_EQ(Prefs::GetString("k"), "text");

    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // The kind survives the file too: 3.0 stays a decimal.
    Prefs::SetFloat("f", 3.0f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetFloat("f"), 3.0f);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
}

TEST_F(PrefsFixture, DeleteAndDirtyTracking)
{
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::IsDirty());
    ASSERT_TRUE(Prefs::SaveIfDirty());
    EXPECT_FALSE(Prefs::IsDirty());

    Prefs::SetInt("a", 1); // same value: nothing to save
    EXPECT_FALSE(Prefs::IsDirty());
    // Deleting a key that is not there changes nothing, so it must not cause a write.
    Prefs::DeleteKey("missing");
    EXPECT_FALSE(Prefs::IsDirty());

    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::IsDirty());
    ASSERT_TRUE(Prefs::SaveIfDirty());
    // The file still holds b from the save above, so its absence after Reload shows that the
    // emptied store really was written.
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsFixture, NothingIsWrittenUntilSaved)
{
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Files::Exists(PrefsFile()));
    EXPECT_TRUE(Prefs::SaveIfDirty());
    EXPECT_TRUE(Files::Exists(PrefsFile()));
}

// A save writes the new text elsewhere and then renames it over the old file. When it stops before
// the rename, Save returns false, the old file stays byte for byte the same, and the store stays
// dirty so that a later save can try again.
TEST_F(PrefsFixture, CrashBeforeRenameKeepsTheOldFile)
{
    Prefs::SetInt("savedata_ver", 1);
    ASSERT_TRUE(Prefs::Save());
    const auto before = Files::ReadText(PrefsFile());

    Prefs::SetInt("savedata_ver", 2);
    Files::SetFailBeforeRenameForTests(true);
    {
        Log::Capture capture;
        EXPECT_FALSE(Prefs::Save());
    }
    Files::SetFailBeforeRenameForTests(false);
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Files::ReadText(PrefsFile()), before);

    Prefs::Reload(); // the "crashed" process is gone; a new one starts
    EXPECT_EQ(Prefs::GetInt("savedata_ver"), 1);
}

struct CorruptCase
{
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char* name;
    // Read up to its first zero byte, so a case cannot contain one.
    const char* text;
};

class PrefsCorruptFixture : public PrefsFixture, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(PrefsCorruptFixture, IsMovedAsideAndTheStoreStartsEmpty)
{
    // The store has not been read since SetUp reset it, so the file can be planted now and is
    // first met by the GetInt below.
    ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string_view(GetParam().text)));
    // The copy is named after the clock's whole seconds, so a fixed time makes its name
    // predictable.
    Clock::Set(1'700'000'000.0);

    Log::Capture capture;
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_TRUE(capture.Contains("corrupt"));
    EXPECT_FALSE(Files::Exists(PrefsFile()));
    EXPECT_EQ(Files::ReadText(m_Folder.File("prefs.json.corrupt-1700000000")), GetParam().text);

    // Saving afterwards writes a fresh file and leaves the damaged copy alone.
    Prefs::SetInt("a", 3);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Files::ReadText(m_Folder.File("prefs.json.corrupt-1700000000")), GetParam().text);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 3);
}

// Some cases are not JSON at all; others parse but break the store's own rules. 2147483648 is one
// more than the largest 32-bit int, 1e300 is far above the largest float (about 3.4e38), and
// KeyTwice puts the same key under two kinds. One bad entry condemns the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptFixture,
    ::testing::Values(CorruptCase{"Truncated", "{\"ints\": {\"a\": 1"}, CorruptCase{"Empty", ""},
                      CorruptCase{"Binary", "\x01\x02\xff"}, CorruptCase{"NotAnObject", "[1,2]"},
                      CorruptCase{"UnknownSection", "{\"bools\": {}}"},
                      CorruptCase{"WrongKind", "{\"ints\": {\"a\": \"1\"}}"},
                      CorruptCase{"IntOutOfRange", "{\"ints\": {\"a\": 2147483648}}"},
                      CorruptCase{"DecimalInInts", "{\"ints\": {\"a\": 1.5}}"},
                      CorruptCase{"FloatOutOfRange", "{\"floats\": {\"a\": 1e300}}"},
                      CorruptCase{"KeyTwice", "{\"ints\": {\"a\": 1}, \"strings\": {\"a\": \"x\"}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFixture, NestingBeyondTheSharedLimitIsDamage)
{
    // The values nest two levels deep; deeper text is refused before any tree is built.
    const std::string deep = "{\"strings\": " + std::string(10'000, '[') + std::string(10'000, ']') + "}";
    std::string saved;
    std::string reason;
    // The same text goes in twice, first directly and then as the file on disk, to show that both
    // ways refuse it for the same reason.
    EXPECT_FALSE(Prefs::ReadFileText(deep, saved, reason));
    EXPECT_NE(reason.find("nesting deeper than"), std::string::npos) << reason;

    ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string_view(deep)));
    Clock::Set(1'700'000'000.0);
    Log::Capture capture;
    EXPECT_FALSE(Prefs::HasKey("strings"));
    EXPECT_TRUE(capture.Contains("nesting deeper than"));
    EXPECT_EQ(Files::ReadText(m_Folder.File("prefs.json.corrupt-1700000000")), deep);
}

TEST_F(PrefsFixture, ReadFileTextGivesWhatSaveWrites)
{
    Prefs::SetInt("LS_SESSION_COUNT", 3);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("main_cdns", "[]");
    ASSERT_TRUE(Prefs::Save());
    const auto written = Files::ReadText(PrefsFile());
    ASSERT_TRUE(written.has_value());

    std::string saved;
    std::string reason;
    // The sections are in a different order and spacing from the saved file, so equality below
    // shows that the text is rebuilt in the store's own form and not passed through.
    ASSERT_TRUE(Prefs::ReadFileText(R"({"strings": {"main_cdns": "[]"}, "ints": {"LS_SESSION_COUNT": 3},
                                        "floats": {"volume": 0.5}})",
                                    saved, reason))
        << reason;
    EXPECT_EQ(saved, *written);
    EXPECT_FALSE(Prefs::ReadFileText("{\"ints\": {\"a\": 1.5}}", saved, reason));
    EXPECT_FALSE(reason.empty());
}

// With the clock fixed, both copies want the same name. The second takes the suffix -2 instead of
// overwriting the first.
TEST_F(PrefsFixture, TwoCorruptFilesInOneSecondAreBothKept)
{
    Clock::Set(1'700'000'000.0);
    ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string_view("first")));
    Log::Capture capture;
    Prefs::Reload();
    // The first Reload moved prefs.json away, so this creates it anew.
    ASSERT_TRUE(Files::WriteAtomic(PrefsFile(), std::string_view("second")));
    Prefs::Reload();
    EXPECT_EQ(CorruptCopies().size(), 2u);
    EXPECT_EQ(Files::ReadText(m_Folder.File("prefs.json.corrupt-1700000000")), "first");
    EXPECT_EQ(Files::ReadText(m_Folder.File("prefs.json.corrupt-1700000000-2")), "second");
}

TEST_F(PrefsFixture, MissingFileIsAFirstStartNotAnError)
{
    Log::Capture capture;
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(CorruptCopies().empty());
}
// The file is written the JSON library's way for every kind of value (its number forms, its escapes,
// empty sections), whether the text is made directly or, for text beyond ASCII, by the library.
TEST_F(PrefsFixture, TheFileTextIsTheJsonLibrarysOwnForEveryValue)
{
    // Each float is written as the double it widens to, so 0.1f appears as 0.10000000149011612.
    // The list includes negative zero, very small values, and 1e15f and 1e16f, which lie on either
    // side of the library's change to exponent form.
    const std::vector<float> floats = {
        0.0f,   -0.0f, 0.5f, 0.1f, 1.0f, -3.25f, 1e-7f, 1e-5f, 123456789.0f, 3.4e38f, -1.17549435e-38f,
        100.0f, 1e15f, 1e16f};
    const std::vector<std::int32_t> ints = {
        0, 1, -1, 42, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
    // The last two entries must stay last, because the code below picks them by position: valid
    // UTF-8 beyond ASCII, then a byte that is not UTF-8.
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "quote \" and \\ back",
                                            "tab\tnew\nline\r",
                                            "\b\f\x01\x1f\x7f",
                                            "[]",
                                            "caf\xc3\xa9 \xe2\x82\xac",
                                            "bad \xff byte"};
    struct Case
    {
        const char* m_Name;
        nlohmann::json m_File;
    };
    std::vector<Case> cases;
    cases.push_back({"empty",
                     {{"ints", nlohmann::json::object()},
                      {"floats", nlohmann::json::object()},
                      {"strings", nlohmann::json::object()}}});
    nlohmann::json all = {{"ints", nlohmann::json::object()},
                          {"floats", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (std::size_t i = 0; i < ints.size(); ++i)
        all["ints"]["i" + std::to_string(i)] = ints[i];
    for (std::size_t i = 0; i < floats.size(); ++i)
        all["floats"]["f" + std::to_string(i)] = static_cast<double>(floats[i]);
    all["floats"]["nan"] = "NaN";
    all["floats"]["inf"] = "Infinity";
    all["floats"]["-inf"] = "-Infinity";
    // Stops before the two non-ASCII texts, so indices 0 to 5 are used. The newline and quotes in
    // the key check that keys are escaped as values are.
    for (std::size_t i = 0; i < texts.size() - 2; ++i)
        all["strings"]["s" + std::to_string(i) + "\n\"key\""] = texts[i];
    cases.push_back({"ascii", all});
    nlohmann::json wide = all;
    wide["strings"]["wide"] = texts[texts.size() - 2];
    cases.push_back({"beyond ascii", wide});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::string saved;
        std::string reason;
        // A plain dump throws on invalid UTF-8, which is why the bad text is kept out of these
        // cases and goes through SetString further down.
        ASSERT_TRUE(Prefs::ReadFileText(c.m_File.dump(), saved, reason)) << reason;
        EXPECT_EQ(saved, c.m_File.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
    // A text that is not UTF-8 is written with replacement characters, as before.
    nlohmann::json bad = all;
    bad["strings"]["bad"] = texts.back();
    Prefs::SetString("bad", texts.back());
    ASSERT_TRUE(Prefs::Save());
    const auto written = Files::ReadText(PrefsFile());
    ASSERT_TRUE(written.has_value());
    // The three bytes are U+FFFD in UTF-8, put in place of the single bad byte while the text
    // around it is kept.
    EXPECT_NE(written->find("bad \xef\xbf\xbd byte"), std::string::npos) << *written;
}

// A save made while the values change writes whole files and leaves the store changed when the
// values it wrote are not the last ones; the save thread and the main thread save in turn.
TEST_F(PrefsFixture, SavesFromTwoThreadsWriteInTurnAndKeepLaterChangesMarked)
{
    Prefs::SetInt("count", 0);
    std::thread saver(
        []
        {
            for (int i = 0; i < 200; ++i)
                EXPECT_TRUE(Prefs::Save());
        });
    for (int i = 1; i <= 200; ++i)
    {
        Prefs::SetInt("count", i);
        if (i % 10 == 0)
        {
            EXPECT_TRUE(Prefs::Save());
        }
    }
    saver.join();
    // The loop ended on 200, and setting an equal value would not mark the store dirty. 201 is a
    // real change.
    Prefs::SetInt("count", 201);
    EXPECT_TRUE(Prefs::IsDirty());
    ASSERT_TRUE(Prefs::SaveIfDirty());
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("count"), 201);
    EXPECT_FALSE(Files::Exists(PrefsFile() + ".tmp"));
}
} // namespace
