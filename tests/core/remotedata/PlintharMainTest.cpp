/*
 * Checks how the install identifier and the game ID are made, stored and kept. Each fixture test
 * gets its own temporary folder and calls the static PlintharMain functions against zouid.txt
 * there, or against Settings for the game ID and its key. PlintharMain holds its results in memory
 * between calls, so a test that needs the start of a new run calls ResetForTests first.
 * Log::Capture then shows how often a problem was reported.
 */
#include "core/remotedata/PlintharMain.h"
#include "core/remotedata/Base64.h"
#include "core/remotedata/RemoteDataFile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
bool IsCanonicalGuid(const std::string& text)
{
    // Lower case with hyphens only: the third group must start with 4 and the fourth with 8, 9, a
    // or b, as in a random (version 4) GUID. regex_match needs the whole text to fit, so a
    // trailing newline fails.
    static const std::regex PATTERN("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, PATTERN);
}

class PlintharMainFixture : public ::testing::Test
{
protected:
    void TearDown() override { StaticState::Reset(); }

    std::string IdFile() const { return m_Folder.File("zouid.txt"); }
    std::string IdFileText() const { return Files::ReadText(IdFile()).value_or("<none>"); }
    void WriteIdFile(std::string_view text) { ASSERT_TRUE(Files::WriteAtomic(IdFile(), text)); }

    TempFolder m_Folder;
    // Must stay below m_Folder: members are built in declaration order and this one takes the
    // folder's path.
    StaticState m_Statics{m_Folder.Path()};
};

TEST_F(PlintharMainFixture, IdentifierIsCreatedOnceAndKept)
{
    std::string first = PlintharMain::GetUniqueIdentifier();
    EXPECT_TRUE(IsCanonicalGuid(first)) << first;
    EXPECT_EQ(IdFileText(), first + "\n");
    EXPECT_FALSE(Files::Exists(IdFile() + ".tmp"));

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), first);
    }
    EXPECT_EQ(IdFileText(), first + "\n");

    // A new run (nothing kept in memory) reads the same identifier back.
    PlintharMain::ResetForTests();
    EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), first);
}

TEST_F(PlintharMainFixture, GoodFilesInEveryAcceptedFormAreKeptUnchanged)
{
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const std::string& line : {std::string("{0F8FAD5B-D9CB-469F-A165-70867728950E}\n"),
                                    std::string("(0f8fad5b-d9cb-469f-a165-70867728950e)"),
                                    std::string("0F8FAD5BD9CB469FA16570867728950E\r\n"),
                                    std::string("  0f8fad5b-d9cb-469f-a165-70867728950e  \nsecond line"),
                                    std::string("\xEF\xBB\xBF") + canonical + "\n"})
    {
        WriteIdFile(line);
        EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), canonical) << line;
        // An accepted form is normalised only in the result; the file keeps its braces, capitals,
        // byte order mark or second line.
        EXPECT_EQ(IdFileText(), line);
    }
}

TEST_F(PlintharMainFixture, BadFileIsReplacedOnce)
{
    // Among these are a brace that is never closed, a last group of 11 digits and an x where a
    // hyphen belongs. The 10000 letters are all hex digits, so it is their number that rules them
    // out.
    for (const std::string& content :
         {std::string("not a guid\n"), std::string(""), std::string("\n"),
          std::string("{0f8fad5b-d9cb-469f-a165-70867728950e"),
          std::string("0f8fad5b-d9cb-469f-a165-70867728950"),
          std::string("0f8fad5b-d9cb-469f-a165x70867728950e"), std::string(10000, 'a')})
    {
        // Forgets the identifier of the round before, which would otherwise be written back in
        // place of a new one.
        PlintharMain::ResetForTests();
        WriteIdFile(content);
        Log::Capture capture;
        std::string replaced = PlintharMain::GetUniqueIdentifier();
        EXPECT_TRUE(IsCanonicalGuid(replaced));
        EXPECT_EQ(IdFileText(), replaced + "\n");
        EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), replaced);
        EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), replaced);
        // One message for three calls: the first call repairs the file, so the later ones find
        // nothing to replace.
        EXPECT_EQ(capture.Count("is replaced by a new identifier"), 1) << content.substr(0, 40);
    }
}

TEST_F(PlintharMainFixture, UnreadableAndUnwritableFileGivesOneIdentifierForTheRun)
{
    // A folder in place of the file: it can neither be read nor replaced.
    ASSERT_TRUE(Files::MakeFolders(IdFile()));
    Log::Capture capture;
    std::string first = PlintharMain::GetUniqueIdentifier();
    EXPECT_TRUE(IsCanonicalGuid(first));
    EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), first);
    EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), first);
    EXPECT_EQ(capture.Count("could not be saved"), 1);
    EXPECT_EQ(capture.Count("cannot be read"), 1);
}

TEST_F(PlintharMainFixture, DeletedFileIsWrittenAgainWithTheSameIdentifier)
{
    std::string first = PlintharMain::GetUniqueIdentifier();
    ASSERT_TRUE(Files::Remove(IdFile()));
    // Memory wins over the file while the run lasts, so bad text leads to the known identifier
    // being written back, not to a new one.
    WriteIdFile("garbage");
    EXPECT_EQ(PlintharMain::GetUniqueIdentifier(), first);
    EXPECT_EQ(IdFileText(), first + "\n");
}

TEST_F(PlintharMainFixture, AnotherFolderHasItsOwnIdentifier)
{
    std::string first = PlintharMain::GetUniqueIdentifier();
    TempFolder other;
    Paths::SetPersistent(other.Path());
    std::string second = PlintharMain::GetUniqueIdentifier();
    EXPECT_NE(first, second);
    EXPECT_EQ(Files::ReadText(other.File("zouid.txt")), second + "\n");
    // Done before the other folder goes out of scope, so the persistent path does not outlive it.
    Paths::SetPersistent(m_Folder.Path());
}

TEST_F(PlintharMainFixture, GameIdDefaultsToTheGameIdentifierAndIsKept)
{
    EXPECT_EQ(PlintharMain::GetApplicationIdentifier(), "com.trevalk.cakeshop");
    const std::string& id = PlintharMain::GetUniqueGameID();
    EXPECT_EQ(id, PlintharMain::ComputeGameID("com.trevalk.cakeshop"));
    // 32 bytes in Base64 take 11 groups of 4 characters, the last one padded, which makes 44.
    EXPECT_EQ(id.size(), 44u);
    // Kept for the run even when the setting changes afterwards.
    Settings::Set(PlintharMain::APP_IDENTIFIER_SETTING, "com.trevalk.other");
    EXPECT_EQ(PlintharMain::GetUniqueGameID(), PlintharMain::ComputeGameID("com.trevalk.cakeshop"));
    EXPECT_EQ(RemoteDataFile::GameIDKey().size(), 32u);
}

TEST_F(PlintharMainFixture, IdentifierSettingAndSetUniqueGameIDFor)
{
    Settings::Set(PlintharMain::APP_IDENTIFIER_SETTING, "org.example.bakery");
    EXPECT_EQ(PlintharMain::GetUniqueGameID(), PlintharMain::ComputeGameID("org.example.bakery"));
    PlintharMain::SetUniqueGameIDFor("com.trevalk.cakeshop");
    EXPECT_EQ(PlintharMain::GetUniqueGameID(), PlintharMain::ComputeGameID("com.trevalk.cakeshop"));
}

TEST_F(PlintharMainFixture, KeySettingGivesTheKeyDirectly)
{
    const std::string key = "ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8=";
    Settings::Set(PlintharMain::KEY_SETTING, key);
    Log::Capture capture;
    EXPECT_EQ(PlintharMain::GetUniqueGameID(), key);
    EXPECT_EQ(RemoteDataFile::GameIDKey(), Base64::Decode(key));
    EXPECT_FALSE(capture.Contains(key)); // the key never reaches the log
}

TEST_F(PlintharMainFixture, BadKeySettingFallsBackToTheDerivedKeyWithAnError)
{
    // The second text is well-formed Base64, but 8 characters with one padding sign hold only 5
    // bytes, so the length has to be checked as well as the alphabet.
    for (const std::string& bad : {std::string("not base64!"), std::string("AAECAwQ="), std::string("")})
    {
        // The game ID is kept for the run, so without this a later round would only see the first
        // round's answer.
        PlintharMain::ResetForTests();
        Settings::Set(PlintharMain::KEY_SETTING, bad);
        Log::Capture capture;
        EXPECT_EQ(PlintharMain::GetUniqueGameID(), PlintharMain::ComputeGameID("com.trevalk.cakeshop"));
        EXPECT_TRUE(capture.Contains("is not the Base64 text of 32 bytes")) << bad;
    }
}
} // namespace
