/*
 * Checks the steps that turn an application identifier into a game ID: a CRC-32 of the text seeds
 * a Mersenne Twister, 32 of its outputs give one byte each, and Base64 turns them into text. Each
 * step is held against known values or the standard library, since a change in any of them would
 * change the resulting ID.
 */
#include "core/remotedata/Base64.h"
#include "core/remotedata/Crc32.h"
#include "core/remotedata/PlintharMain.h"
#include "core/remotedata/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
TEST(Crc32, StandardCheckValues)
{
    Crc32 crc;
    struct Case
    {
        std::string text;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{"123456789", 0xCBF43926u}, Case{"", 0u}, Case{"a", 0xE8B7BE43u},
                          Case{"The quick brown fox jumps over the lazy dog", 0x414FA339u}})
    {
        EXPECT_EQ(crc.ComputeChecksum(c.text), c.expected) << c.text;
    }
}

TEST(Crc32, BytesAreLeastSignificantFirstAndSignedFormWraps)
{
    Crc32 crc;
    std::string text = "123456789";
    auto bytes =
        crc.ComputeChecksumBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x26, 0x39, 0xF4, 0xCB}));
    // 0xCBF43926 is 3421780262, and subtracting 2^32 gives -873187034. Values up to 0x7FFFFFFF
    // stay as they are.
    EXPECT_EQ(Crc32::AsSigned(0xCBF43926u), -873187034);
    EXPECT_EQ(Crc32::AsSigned(0x7FFFFFFFu), 2147483647);
}

TEST(RandomNumberGenerator, TenThousandthOutputOfTheReferenceSeed)
{
    RandomNumberGenerator generator(5489);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
    {
        value = generator.Random();
    }
    // The C++ standard fixes this value for the 10000th output of mt19937 with its default seed,
    // 5489.
    EXPECT_EQ(value, 4123659995u);
}

TEST(RandomNumberGenerator, MatchesTheStandardEngineForNegativeSeedsAndResets)
{
    RandomNumberGenerator generator(-123456);
    // The cast wraps the negative seed modulo 2^32, to 4294843840.
    std::mt19937 reference(static_cast<std::uint32_t>(-123456));
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_EQ(generator.Random(), reference()) << "draw " << i;
    }
    generator.Reset(5489);
    EXPECT_EQ(generator.Random(), 3499211612u);
}

TEST(GameID, DerivedFromTheIdentifierByTheKeyRoutine)
{
    std::string identifier = "com.trevalk.cakeshop";
    std::string id = PlintharMain::ComputeGameID(identifier);
    // 32 bytes are ten groups of three plus two left over: 40 characters, then 4 more with a
    // single '=' at the end.
    ASSERT_EQ(id.size(), 44u);
    EXPECT_EQ(id.back(), '=');
    EXPECT_NE(id[42], '=');

    // The same routine written out with the standard engine.
    std::mt19937 reference(Crc32().ComputeChecksum(identifier));
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 32; ++i)
    {
        // Bits 5 to 12 of each output make the byte; the shift drops the lowest five.
        expected.push_back(static_cast<std::uint8_t>(reference() >> 5));
    }
    EXPECT_EQ(Base64::Decode(id), expected);
    EXPECT_EQ(PlintharMain::ComputeGameID(identifier), id);
    EXPECT_NE(PlintharMain::ComputeGameID("com.trevalk.other"), id);
}

TEST(GameID, CharactersOutsideAsciiBecomeQuestionMarks)
{
    // One '?' replaces a whole character, whether it takes two or four bytes, and also a single
    // invalid byte.
    EXPECT_EQ(PlintharMain::ComputeGameID("com.caf\xC3\xA9"), PlintharMain::ComputeGameID("com.caf?"));
    EXPECT_EQ(PlintharMain::ComputeGameID("a\xF0\x9F\x8E\x82z"), PlintharMain::ComputeGameID("a?z"));
    EXPECT_EQ(PlintharMain::ComputeGameID("a\xFFz"), PlintharMain::ComputeGameID("a?z"));
}

TEST(Base64, RoundTripsAndRejectsBadText)
{
    std::vector<std::uint8_t> bytes{0, 1, 2, 250, 251, 252, 253};
    // Lengths 0 to 7 cover endings with no, one and two padding characters.
    for (std::size_t n = 0; n <= bytes.size(); ++n)
    {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << n;
    }
    EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    EXPECT_EQ(Base64::Decode(" TW\nE= "), (std::vector<std::uint8_t>{'M', 'a'}));
    // In order: incomplete group, data after padding, too much padding, a second group after
    // padding, a foreign character, leading padding.
    for (const char* bad : {"TWE", "TW=E", "T===", "TWE=TWE=", "TW!=", "=TWE"})
    {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}
} // namespace
