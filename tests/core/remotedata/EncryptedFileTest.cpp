/*
 * Checks the encrypted data files from writing to reading. A file is a 16-byte IV followed by
 * AES-256-CBC ciphertext with block padding, and the key comes from a setting or, without one,
 * from the application identifier. The tests read files back through RemoteDataFile, exchange them
 * with the openssl command line, and damage them to see which error kind and message result.
 * Settings, paths and key are static state, so the fixture gives each test a temporary folder and
 * resets that state afterwards. The last tests cover the decoding of plain text.
 */
#include "core/remotedata/Base64.h"
#include "core/remotedata/PlintharMain.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Two fixed keys for the tests that need to know the key.
const std::string KEY_A = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="; // bytes 0..31
const std::string KEY_B = "ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8="; // bytes 32..63

// Writes two lowercase digits for each byte, high half first, which is the form openssl takes for
// -K and -iv.
std::string Hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes)
    {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 0x0F];
    }
    return text;
}

// Runs a command and gives its standard output.
std::string RunCommand(const std::string& command)
{
    std::string output;
    // The pipe carries standard output alone; a command that wants its error text seen has to add
    // 2>&1.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    {
        // Appending by count keeps zero bytes, which the text form of append would stop at.
        output.append(buffer, n);
    }
    ::pclose(pipe);
    return output;
}

// True when the data decrypts with valid padding under the key (checked apart from the game's code).
bool PaddingValidUnder(const std::vector<std::uint8_t>& key, const Bytes& file)
{
    // The file must hold at least the 16 IV bytes, as the ciphertext length is its size minus 16.
    // The output has a spare block because EVP_DecryptUpdate may need room for one beyond its
    // input.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(file.size() + 16);
    int n = 0;
    int last = 0;
    // The calls run in order and stop at the first failure. The padding is checked in
    // EVP_DecryptFinal_ex, so a wrong key normally shows up there and not earlier.
    bool ok = EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), file.data()) == 1 &&
              EVP_DecryptUpdate(context, out.data(), &n, file.data() + 16,
                                static_cast<int>(file.size() - 16)) == 1 &&
              EVP_DecryptFinal_ex(context, out.data() + n, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok;
}

class EncryptedFileFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Files::MakeFolders(m_Folder.File("readonly"));
        // The read-only folder lies inside the temporary one, so tests can fill it and also place
        // files just outside it.
        Paths::SetReadOnly(m_Folder.File("readonly"));
    }
    void TearDown() override { StaticState::Reset(); }

    void UseKey(const std::string& base64)
    {
        Settings::Set(PlintharMain::KEY_SETTING, base64);
        // The reset has to follow the new setting, so that the next use of the key starts from it.
        PlintharMain::ResetForTests();
    }

    // A file that cannot be read gives empty bytes, so the size checks in the tests fail instead
    // of an empty optional being used.
    Bytes ReadFile(const std::string& path) { return Files::ReadBytes(path).value_or(Bytes{}); }

    TempFolder m_Folder;
    // Must stay below m_Folder: members are built in declaration order, and this one needs the
    // folder's path.
    StaticState m_Statics{m_Folder.Path()};
};

TEST_F(EncryptedFileFixture, TextRoundTripsAndFileSizeFollowsThePadding)
{
    struct Case
    {
        std::string text;
        std::size_t fileSize;
    };
    // The size is 16 for the IV plus the text padded to the next whole block. A text that already
    // fills its blocks gets one more: 0 bytes give 16 + 16 = 32, 16 give 16 + 32 = 48, and the 38
    // bytes of the last text give 16 + 48 = 64.
    for (const Case& c : {Case{"", 32}, Case{"0123456789abcdef", 48}, Case{"short", 32},
                          Case{"g\xC3\xA2teau \xF0\x9F\x8E\x82 and a longer line of text", 64}})
    {
        std::string path = m_Folder.File("round.dat");
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, c.text));
        EXPECT_EQ(ReadFile(path).size(), c.fileSize) << c.text;
        RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
        ASSERT_TRUE(read.m_Value.has_value()) << read.m_sMessage;
        EXPECT_EQ(*read.m_Value, c.text);
    }
}

TEST_F(EncryptedFileFixture, FreshNonZeroIVForEveryWrite)
{
    std::string first = m_Folder.File("first.dat");
    std::string second = m_Folder.File("second.dat");
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(first, "same text"));
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(second, "same text"));
    Bytes a = ReadFile(first);
    Bytes b = ReadFile(second);
    // The first 16 bytes are the IV. With the same text and key, a repeated IV would give
    // identical files.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16));
    EXPECT_NE(a, b);
    EXPECT_EQ(*RemoteDataFile::ReadEncryptedText(first).m_Value, "same text");
    EXPECT_EQ(*RemoteDataFile::ReadEncryptedText(second).m_Value, "same text");

    // 2000 draws give 32000 bytes. Plain random bytes would contain about 125 zeros among them, so
    // finding none shows that DrawIV leaves zeros out.
    for (int i = 0; i < 2000; ++i)
    {
        std::array<std::uint8_t, 16> iv{};
        ASSERT_TRUE(StreamEncryption::DrawIV(iv));
        for (std::uint8_t byte : iv)
        {
            ASSERT_NE(byte, 0);
        }
    }
}

TEST_F(EncryptedFileFixture, OpensslCommandLineDecryptsAGameFile)
{
    std::string text = "{\"tier\": 12, \"name\": \"g\xC3\xA2teau\"}\nsecond line of the payload";
    std::string path = m_Folder.File("game.dat");
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, text));
    Bytes file = ReadFile(path);
    ASSERT_GE(file.size(), 32u);
    std::string rest = m_Folder.File("rest.bin");
    // The IV goes on the command line, so it is cut from the file; openssl would otherwise decrypt
    // it as a first block of data.
    ASSERT_TRUE(Files::WriteAtomic(rest, std::span(file).subspan(16)));

    // -K passes the raw key, so openssl derives nothing from a password and expects no salt
    // header. With 2>&1 a failing command shows its message in the comparison below.
    std::string command = "openssl enc -d -aes-256-cbc -K " + Hex(RemoteDataFile::GameIDKey()) + " -iv " +
                          Hex(std::span(file).first(16)) + " -in " + rest + " 2>&1";
    EXPECT_EQ(RunCommand(command), text);
}

TEST_F(EncryptedFileFixture, GameReadsAFileMadeByTheOpensslCommandLine)
{
    UseKey(KEY_A);
    std::string plain = m_Folder.File("plain.txt");
    ASSERT_TRUE(Files::WriteAtomic(plain, std::string_view("made elsewhere")));
    std::array<std::uint8_t, 16> iv{};
    ASSERT_TRUE(StreamEncryption::DrawIV(iv));
    std::string cipher = m_Folder.File("cipher.bin");
    RunCommand("openssl enc -aes-256-cbc -K " + Hex(RemoteDataFile::GameIDKey()) + " -iv " + Hex(iv) +
               " -in " + plain + " -out " + cipher);
    // Builds the game's layout by hand, IV first and then the body. The 14 bytes of text pad to
    // exactly one block, hence the 16 checked below.
    Bytes file(iv.begin(), iv.end());
    Bytes body = ReadFile(cipher);
    ASSERT_EQ(body.size(), 16u);
    file.insert(file.end(), body.begin(), body.end());
    std::string path = m_Folder.File("elsewhere.dat");
    ASSERT_TRUE(Files::WriteAtomic(path, file));
    EXPECT_EQ(RemoteDataFile::ReadEncryptedText(path).m_Value, "made elsewhere");
}

TEST_F(EncryptedFileFixture, ShortFilesGiveTheIVError)
{
    // 15 is the longest file that still lacks a full IV. An empty file counts as an error here
    // too, and the message reports how many bytes were found.
    for (std::size_t size : {0u, 1u, 10u, 15u})
    {
        std::string path = m_Folder.File("short.dat");
        ASSERT_TRUE(Files::WriteAtomic(path, Bytes(size, 7)));
        Log::Capture capture;
        RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
        EXPECT_FALSE(read.m_Value.has_value());
        EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::END_OF_STREAM);
        EXPECT_EQ(read.m_sMessage,
                  "Failed to read IV from stream (" + std::to_string(size) + " of 16 bytes read).");
        EXPECT_TRUE(capture.Contains(read.m_sMessage));
    }
}

TEST_F(EncryptedFileFixture, AlteredPaddingGivesTheDecoratedCryptographicError)
{
    // In a one-block file the IV's last byte is XORed into the padding byte: flip it to the values
    // that make the padding invalid ("short" is padded with eleven 0x0B bytes).
    struct Case
    {
        std::uint8_t padding;
    };
    // None of these can end valid padding. 0x00 is below the smallest length, while 0x11 (17) and
    // 0xFF exceed the block size of 16. 0x0A would need ten bytes of 0x0A, but the ones before it
    // are 0x0B.
    for (Case c : {Case{0x00}, Case{0x11}, Case{0xFF}, Case{0x0A}})
    {
        // The subfolder shows that writing creates missing folders and that the message names the
        // file alone.
        std::string path = m_Folder.File("sub/bad.dat");
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, "short"));
        Bytes file = ReadFile(path);
        ASSERT_EQ(file.size(), 32u);
        // CBC XORs the IV into the first block after decryption, so the plain byte becomes 0x0B ^
        // (0x0B ^ padding) = padding. For 0x11 the IV byte is changed by 0x1A.
        file[15] ^= static_cast<std::uint8_t>(0x0B ^ c.padding);
        ASSERT_TRUE(Files::WriteAtomic(path, file));

        Log::Capture capture;
        RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
        EXPECT_FALSE(read.m_Value.has_value());
        EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::CRYPTOGRAPHIC);
        EXPECT_EQ(read.m_sMessage,
                  "Padding is invalid and cannot be removed. (bad.dat for com.trevalk.cakeshop)");
        EXPECT_TRUE(capture.Contains("cannot be read with the current key"));
    }
}

TEST_F(EncryptedFileFixture, LengthThatIsNotWholeBlocks)
{
    // Size 16 is an IV with no body, which is invalid because even empty text is padded to a
    // block. 36 and 47 leave 20 and 31 bytes, not multiples of 16.
    for (std::size_t size : {16u, 36u, 47u})
    {
        std::string path = m_Folder.File("blocks.dat");
        ASSERT_TRUE(Files::WriteAtomic(path, Bytes(size, 9)));
        RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
        EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::CRYPTOGRAPHIC);
        EXPECT_EQ(read.m_sMessage,
                  "The input data is not a complete block. (blocks.dat for com.trevalk.cakeshop)");
    }
}

TEST_F(EncryptedFileFixture, WrongKeyAfterTheKeySettingChanges)
{
    UseKey(KEY_A);
    std::string path = m_Folder.File("save.dat");
    std::vector<std::uint8_t> keyB = *Base64::Decode(KEY_B);
    // A wrong key gives valid-looking padding about once in 256 files; write until it does not, so
    // the test does not depend on the random IV.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        // Each write draws a new IV and so new ciphertext, giving another chance of padding that
        // is invalid under the second key.
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, "progress"));
        if (!PaddingValidUnder(keyB, ReadFile(path)))
        {
            break;
        }
    }
    UseKey(KEY_B);
    Log::Capture capture;
    RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
    EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::CRYPTOGRAPHIC);
    EXPECT_EQ(read.m_sMessage,
              "Padding is invalid and cannot be removed. (save.dat for com.trevalk.cakeshop)");
    EXPECT_TRUE(capture.Contains("The encryption key may have changed"));
    // The log may suggest a changed key but must not print either one.
    EXPECT_FALSE(capture.Contains(KEY_A));
    EXPECT_FALSE(capture.Contains(KEY_B));

    UseKey(KEY_A);
    // The failed read left the file as it was, so the first key still opens it.
    EXPECT_EQ(RemoteDataFile::ReadEncryptedText(path).m_Value, "progress");
}

TEST_F(EncryptedFileFixture, ChangedApplicationIdentifierChangesTheKey)
{
    std::string path = m_Folder.File("ident.dat");
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, "x"));
    // No key setting is made in this test, so the key follows the identifier.
    std::vector<std::uint8_t> before = RemoteDataFile::GameIDKey();
    Settings::Set(PlintharMain::APP_IDENTIFIER_SETTING, "com.trevalk.renamed");
    PlintharMain::ResetForTests();
    EXPECT_NE(RemoteDataFile::GameIDKey(), before);
    RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(path);
    if (read.Failed()) // a wrong key may, rarely, still give valid padding
    {
        EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::CRYPTOGRAPHIC);
        // The message names the identifier in force when reading, not the one the file was written
        // under.
        EXPECT_TRUE(read.m_sMessage.ends_with(" (ident.dat for com.trevalk.renamed)"));
    }
}

TEST_F(EncryptedFileFixture, MissingFilesReadAsNoneWithoutError)
{
    Log::Capture capture;
    EXPECT_TRUE(RemoteDataFile::ReadEncryptedText(m_Folder.File("none.dat")).Missing());
    EXPECT_TRUE(RemoteDataFile::ReadEncryptedJsonSerialization(m_Folder.File("none.json")).Missing());
    EXPECT_TRUE(RemoteDataFile::ReadEncryptedStreamingAssetsText("none.dat").Missing());
    EXPECT_FALSE(RemoteDataFile::ReadText(m_Folder.File("none.txt")).has_value());
    EXPECT_FALSE(RemoteDataFile::ReadStreamingAssetsText("none.txt").has_value());
    // Lower log levels are allowed; an absent file just must not be reported as an error.
    for (const auto& line : capture.Lines())
    {
        EXPECT_NE(line.first, Log::eLevel::ERROR) << line.second;
    }
}

TEST_F(EncryptedFileFixture, FolderInPlaceOfAFileIsAReadError)
{
    // Something does exist at this path, so the result has to be an I/O error and not Missing.
    Files::MakeFolders(m_Folder.File("folder.dat"));
    RemoteDataFile::Result<std::string> read = RemoteDataFile::ReadEncryptedText(m_Folder.File("folder.dat"));
    EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::IO);
}

TEST_F(EncryptedFileFixture, JsonRoundTripKeepsOrderAndTypes)
{
    // "z" stands before "a" because ordered_json keeps insertion order where plain json would sort
    // the keys. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the number must stay
    // an integer throughout.
    auto value = nlohmann::ordered_json::parse(
        R"({"z": 1, "a": [true, null, 2.5, "t"], "big": 9007199254740993, "m": {"k": "v"}})");
    std::string path = m_Folder.File("manifest.dat");
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedJsonSerialization(path, value));
    RemoteDataFile::Result<nlohmann::ordered_json> read =
        RemoteDataFile::ReadEncryptedJsonSerialization(path);
    ASSERT_TRUE(read.m_Value.has_value()) << read.m_sMessage;
    EXPECT_EQ(read.m_Value->dump(), value.dump());
    EXPECT_EQ((*read.m_Value)["big"].get<std::int64_t>(), 9007199254740993);
}

TEST_F(EncryptedFileFixture, BadJsonInsideAGoodFile)
{
    struct Case
    {
        std::string text;
    };
    // The last text is valid JSON, 300 arrays inside each other, so it fails only because the
    // reader limits nesting depth.
    for (const Case& c : {Case{"{not json"}, Case{""}, Case{std::string(300, '[') + std::string(300, ']')}})
    {
        std::string path = m_Folder.File("bad.json");
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(path, c.text));
        RemoteDataFile::Result<nlohmann::ordered_json> read =
            RemoteDataFile::ReadEncryptedJsonSerialization(path);
        EXPECT_FALSE(read.m_Value.has_value());
        EXPECT_EQ(read.m_Error, RemoteDataFile::eReadError::JSON);
    }
}

TEST_F(EncryptedFileFixture, ReadOnlyDataFolderFiles)
{
    std::string folder = Paths::ReadOnly();
    ASSERT_TRUE(Files::WriteAtomic(Paths::Join(folder, "empty.dat"), Bytes{}));
    // An empty file counts as missing in this folder, whereas ReadEncryptedText reports a missing
    // IV for one.
    EXPECT_TRUE(RemoteDataFile::ReadEncryptedStreamingAssetsText("empty.dat").Missing());

    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(Paths::Join(folder, "sets/embedded.dat"), "fallback"));
    EXPECT_EQ(RemoteDataFile::ReadEncryptedStreamingAssetsText("sets/embedded.dat").m_Value, "fallback");
    // A leading slash still means a path inside the data folder, not the root of the file system.
    EXPECT_EQ(RemoteDataFile::ReadEncryptedStreamingAssetsText("/sets/embedded.dat").m_Value, "fallback");

    ASSERT_TRUE(Files::WriteAtomic(Paths::Join(folder, "short.dat"), Bytes(3, 1)));
    EXPECT_EQ(RemoteDataFile::ReadEncryptedStreamingAssetsText("short.dat").m_sMessage,
              "Failed to read IV from stream (3 of 16 bytes read).");

    ASSERT_TRUE(Files::WriteAtomic(Paths::Join(folder, "plain.txt"), std::string_view("\xEF\xBB\xBFhello")));
    // The UTF-8 byte-order mark is removed from the text.
    EXPECT_EQ(RemoteDataFile::ReadStreamingAssetsText("plain.txt"), "hello");

    // This file really exists, so the refusals below must come from the path check. The second
    // path uses backslashes, which have to count as separators too.
    ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("outside.txt"), std::string_view("secret")));
    Log::Capture capture;
    EXPECT_FALSE(RemoteDataFile::ReadStreamingAssetsText("../outside.txt").has_value());
    EXPECT_FALSE(RemoteDataFile::ReadStreamingAssetsText("sets/..\\..\\outside.txt").has_value());
    EXPECT_TRUE(capture.Contains("leaves the data folder"));
}

TEST_F(EncryptedFileFixture, PlainTextAndBytesReplaceTheFile)
{
    std::string path = m_Folder.File("copy.json");
    ASSERT_TRUE(RemoteDataFile::WriteText(path, "first"));
    ASSERT_TRUE(RemoteDataFile::WriteText(path, "second \xC3\xA9"));
    EXPECT_EQ(RemoteDataFile::ReadText(path), "second \xC3\xA9");
    // Seven ASCII bytes plus two for the accented letter make 9; a UTF-8 mark would make it 12.
    EXPECT_EQ(ReadFile(path).size(), 9u); // no byte-order mark
    ASSERT_TRUE(RemoteDataFile::WriteBytes(path, Bytes{1, 2, 3}));
    EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));

    // A plain file now stands where the next two writes need a folder. They must report this by
    // returning false.
    ASSERT_TRUE(RemoteDataFile::WriteText(m_Folder.File("a-file"), "x"));
    Log::Capture capture;
    EXPECT_FALSE(RemoteDataFile::WriteText(m_Folder.File("a-file/inside.txt"), "y"));
    EXPECT_FALSE(RemoteDataFile::WriteEncryptedText(m_Folder.File("a-file/inside.dat"), "y"));
}

TEST(RemoteDataFileText, ByteOrderMarksSelectTheEncoding)
{
    struct Case
    {
        Bytes bytes;
        std::string text;
    };
    const std::string E_ACUTE = "\xC3\xA9";
    const std::string REPLACEMENT = "\xEF\xBF\xBD";
    // Text without a mark is read as UTF-8. The UTF-32 mark FF FE 00 00 begins with the UTF-16
    // mark FF FE, so the longer one has to be tried first, or "h" would come out between two null
    // characters. The surrogates D83C DF82 join to U+1F382. A lone surrogate gives one replacement
    // and keeps the next character, and the overlong and encoded-surrogate cases give one
    // replacement per byte.
    for (const Case& c : {
             Case{{'h', 'i'}, "hi"},
             Case{{0xEF, 0xBB, 0xBF, 'h', 'i'}, "hi"},
             Case{{0xFF, 0xFE, 'h', 0, 0xE9, 0}, "h" + E_ACUTE},
             Case{{0xFE, 0xFF, 0, 'h', 0, 0xE9}, "h" + E_ACUTE},
             Case{{0xFF, 0xFE, 0, 0, 'h', 0, 0, 0}, "h"},
             Case{{0, 0, 0xFE, 0xFF, 0, 0, 0, 'h'}, "h"},
             Case{{0xFF, 0xFE, 0x3C, 0xD8, 0x82, 0xDF}, "\xF0\x9F\x8E\x82"}, // a surrogate pair
             Case{{0xFF, 0xFE, 0x3C, 0xD8, 'a', 0}, REPLACEMENT + "a"},      // a lone surrogate
             Case{{'a', 0xFF, 'b'}, "a" + REPLACEMENT + "b"},
             Case{{'a', 0xC3}, "a" + REPLACEMENT},
             Case{{0xE0, 0x80, 0x80}, REPLACEMENT + REPLACEMENT + REPLACEMENT}, // overlong
             Case{{0xED, 0xA0, 0x80}, REPLACEMENT + REPLACEMENT + REPLACEMENT}, // encoded surrogate
             Case{{0xF0, 0x9F, 0x8E, 0x82}, "\xF0\x9F\x8E\x82"},
         })
    {
        EXPECT_EQ(RemoteDataFile::DecodeText(c.bytes), c.text);
    }
}

TEST(RemoteDataFileText, DecorateNamesTheFileWithoutFolders)
{
    // This test runs without the fixture, so it clears the settings itself to get the default
    // identifier into the message.
    Settings::Clear();
    std::string message = "Padding is invalid and cannot be removed.";
    // Changes the message in place, appending the file's last path part and the identifier.
    RemoteDataFile::DecorateException(message, "/data/saves/qvsvg01_P.qvg");
    EXPECT_EQ(message, "Padding is invalid and cannot be removed. (qvsvg01_P.qvg for com.trevalk.cakeshop)");
}
} // namespace
