/*
 * Checks how a remote data set picks its starting text and what it then offers to readers. Init
 * takes the saved copy when it decodes and parses, otherwise the fallback, and the stored CRC must
 * follow that choice. The tests therefore put files and preferences in place before Init, then
 * read values back through the XML or JSON getters. The last test goes on to a download request
 * whose CRC matches the loaded text.
 */
#include "tests/core/remotedata/RemoteDataTestSupport.h"

#include "engine/Log.h"

#include <vector>

namespace
{
const std::string FALLBACK_XML = "<tweakables><InitialGems>5</InitialGems></tweakables>";
const std::string SAVED_XML = "<tweakables><InitialGems>7</InitialGems></tweakables>";

using RemoteDataSetTest = RemoteDataFixture;

TEST_F(RemoteDataSetTest, FallbackIsLoadedAndItsCrcStoredWhenThereIsNoSavedCopy)
{
    WriteFallback("tw001.dat", FALLBACK_XML);
    cRemoteData set("tweakables", cRemoteData::eFileType::XML, "tw001.dat");
    set.Init();
    EXPECT_EQ(set.GetIntFromXml("/tweakables/InitialGems", {}, 0), 5);
    EXPECT_EQ(set.GetSavedCRCValue(), cRemoteData::CrcText(FALLBACK_XML));
    // Loading at Init does not count as processing; the flag turns true only once RequestDownload
    // has dealt with the set, as the last test shows.
    EXPECT_FALSE(set.m_HaveProcessedData);
}

TEST_F(RemoteDataSetTest, SavedCopyWinsOverFallbackAndKeepsItsCrc)
{
    WriteFallback("tw001.dat", FALLBACK_XML);
    WriteSavedCopy("tw001.dat", SAVED_XML);
    // Planted so that the test can tell keeping from recomputing: with a usable saved copy, Init
    // must leave this text as it is.
    Prefs::SetString("m_Prefs_tweakables", "-777");
    cRemoteData set("tweakables", cRemoteData::eFileType::XML, "tw001.dat");
    set.Init();
    EXPECT_EQ(set.GetIntFromXml("/tweakables/InitialGems", {}, 0), 7);
    EXPECT_EQ(set.GetSavedCRCValue(), "-777");
}

TEST_F(RemoteDataSetTest, CorruptSavedCopyFallsBackLogsAndForgetsTheCrc)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The first two break the length prefix: 0x40 announces 64 bytes but 4 follow, and six 0xFF
    // bytes all carry the continuation bit, so the length never ends. The last has a valid prefix
    // and fails only at the XML parse. Explicit sizes give the exact byte counts.
    const std::vector<Case> cases = {
        {"length longer than the file", std::string("\x40<a/>", 5)},
        {"unterminated length", std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6)},
        {"empty file", std::string()},
        {"text that is not XML", cRemoteData::EncodeLengthPrefixed("<tweakables><oops")},
    };
    WriteFallback("tw001.dat", FALLBACK_XML);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("tw001.dat"), c.bytes));
        // Planted anew for each case because the Init before it cleared the value.
        Prefs::SetString("m_Prefs_tweakables", "-777");
        Log::Capture capture;
        cRemoteData set("tweakables", cRemoteData::eFileType::XML, "tw001.dat");
        set.Init();
        EXPECT_TRUE(capture.Contains("Error trying to load saved downloaded file")) << c.name;
        EXPECT_EQ(set.GetIntFromXml("/tweakables/InitialGems", {}, 0), 5) << c.name;
        EXPECT_EQ(set.GetSavedCRCValue(), "") << c.name;
    }
}

TEST_F(RemoteDataSetTest, JsonSetWithoutAnyCopyHoldsNothing)
{
    // A CRC with no text behind it must be dropped, or a later request with the same CRC would
    // look unchanged while the set is empty.
    Prefs::SetString("m_Prefs_ads", "42");
    cRemoteData set("ads", cRemoteData::eFileType::JSON, "ads001.dat");
    set.Init();
    EXPECT_EQ(set.GetJsonString(), "");
    EXPECT_FALSE(set.ParseJsonString().has_value());
    EXPECT_EQ(set.GetSavedCRCValue(), "");
}

TEST_F(RemoteDataSetTest, LengthPrefixedForm)
{
    // The literal is split because a hex escape takes in all hex digits after it, and a, b and c
    // are hex digits.
    EXPECT_EQ(cRemoteData::EncodeLengthPrefixed("abc"), std::string("\x03"
                                                                    "abc",
                                                                    4));
    const std::string text(200, 'x');
    const std::string encoded = cRemoteData::EncodeLengthPrefixed(text);
    // Seven bits per byte, lowest first: 200 is 72 + 1 * 128, so 72 with the high bit set gives
    // 0xC8, then 0x01.
    EXPECT_EQ(encoded.substr(0, 2), std::string("\xC8\x01", 2));
    const Bytes bytes(encoded.begin(), encoded.end());
    EXPECT_EQ(cRemoteData::DecodeLengthPrefixed(bytes), text);
    const Bytes truncated(encoded.begin(), encoded.end() - 1);
    EXPECT_FALSE(cRemoteData::DecodeLengthPrefixed(truncated).has_value());
}

TEST_F(RemoteDataSetTest, CrcTextIsSignedDecimal)
{
    // CRC-32 of "123456789" is 0xCBF43926.
    EXPECT_EQ(cRemoteData::CrcText("123456789"), "-873187034");
    EXPECT_EQ(cRemoteData::CrcText(""), "0");
}

TEST_F(RemoteDataSetTest, XmlReadersGiveDefaultsOnJsonSetsAndBadText)
{
    WriteFallback("tw001.dat", "<t><a> 12 </a><b>1.5</b><c>TRUE</c><d>1</d></t>");
    cRemoteData xml("tweakables", cRemoteData::eFileType::XML, "tw001.dat");
    xml.Init();
    // Spaces around a number are accepted, but 1.5 gives the default -1 rather than being cut to
    // 1. TRUE matches in capitals, while 1 does not count as true.
    EXPECT_EQ(xml.GetIntFromXml("/t/a", {}, -1), 12);
    EXPECT_EQ(xml.GetIntFromXml("/t/b", {}, -1), -1);
    EXPECT_TRUE(xml.GetBoolFromXml("/t/c", {}, false));
    EXPECT_FALSE(xml.GetBoolFromXml("/t/d", {}, false));
    cRemoteData json("ads", cRemoteData::eFileType::JSON, "ads001.dat");
    json.Init();
    EXPECT_EQ(json.GetIntFromXml("/t/a", {}, -1), -1);
}

TEST_F(RemoteDataSetTest, UnchangedCrcTellsConsumersWithoutDownloading)
{
    WriteFallback("tw001.dat", FALLBACK_XML);
    cRemoteData set("tweakables", cRemoteData::eFileType::XML, "tw001.dat");
    set.Init();
    int told = 0;
    cRemoteDataManager::RemoteDataProcessed.Add(this, 0,
                                                [&](cRemoteData* s, const std::string& name)
                                                {
                                                    EXPECT_EQ(s, &set);
                                                    EXPECT_EQ(name, "tweakables");
                                                    ++told;
                                                });
    // Init stored this same CRC from the fallback, so the call returns false, yet listeners are
    // still told once, before it returns.
    EXPECT_FALSE(set.RequestDownload(cRemoteData::CrcText(FALLBACK_XML)));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(set.m_bDataChanged);
    EXPECT_TRUE(set.m_HaveProcessedData);
}
} // namespace
