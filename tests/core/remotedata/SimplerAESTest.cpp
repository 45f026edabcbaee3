/*
 * Checks that the cipher reads back what it wrote, through both its string and its byte overloads,
 * and that bad input or a different key does not give the plain text. The tests lean on the layout
 * of the output: the IV comes first and the padded blocks follow, so sizes and damaged bytes can
 * be worked out by hand.
 */
#include "core/remotedata/SimplerAES.h"
#include "core/remotedata/PlintharMain.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

namespace
{
class SimplerAESFixture : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void TearDown() override { StaticState::Reset(); }
};

TEST_F(SimplerAESFixture, TextRoundTripsWithAFreshIVEachTime)
{
    SimplerAES cipher;
    std::string first = cipher.Encrypt("player-1234");
    std::string second = cipher.Encrypt("player-1234");
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.Decrypt(first), "player-1234");
    EXPECT_EQ(cipher.Decrypt(second), "player-1234");
    EXPECT_EQ(SimplerAES().Decrypt(first), "player-1234"); // same key in another instance
}

TEST_F(SimplerAESFixture, BytesCarryTheirIVInFront)
{
    SimplerAES cipher;
    std::vector<std::uint8_t> plain{1, 2, 3};
    std::vector<std::uint8_t> encrypted = cipher.Encrypt(std::span<const std::uint8_t>(plain));
    // Three bytes are padded to one block of 16, and the IV in front adds another 16, which makes
    // 32.
    ASSERT_EQ(encrypted.size(), 32u);
    for (int i = 0; i < 16; ++i)
    {
        // Uniformly random IV bytes would include a zero in about 6 % of runs, so this holds
        // reliably only while the IV is drawn from nonzero bytes.
        EXPECT_NE(encrypted[i], 0);
    }
    EXPECT_EQ(cipher.Decrypt(std::span<const std::uint8_t>(encrypted)), plain);
}

TEST_F(SimplerAESFixture, BadInputGivesNone)
{
    SimplerAES cipher;
    Log::Capture capture;
    EXPECT_FALSE(cipher.Decrypt("%%%").has_value());
    EXPECT_FALSE(cipher.Decrypt("AAAA").has_value()); // 3 bytes: no IV
    std::vector<std::uint8_t> encrypted =
        cipher.Encrypt(std::span<const std::uint8_t>(std::vector<std::uint8_t>{5}));
    // Index 15 is the last IV byte, which is XORed into the last byte of the first decrypted
    // block. One data byte leaves fifteen padding bytes of 0x0F, so this change damages the
    // padding without touching the encrypted block.
    encrypted[15] ^= 0x0F ^ 0x00; // padding byte 0x0F becomes 0
    EXPECT_FALSE(cipher.Decrypt(std::span<const std::uint8_t>(encrypted)).has_value());
}

TEST_F(SimplerAESFixture, KeyIsItsOwnAndCanBeSet)
{
    std::vector<std::uint8_t> plain{9, 8, 7};
    SimplerAES byDefault;
    // byDefault encrypts after this change and withFileKey still cannot read the result, so an
    // instance keeps the key it was built with.
    Settings::Set(SimplerAES::KEY_SETTING, PlintharMain::GetUniqueGameID());
    SimplerAES withFileKey;
    // Another key never gives the plain text back (at most, rarely, other bytes with valid padding).
    std::vector<std::uint8_t> encrypted = byDefault.Encrypt(std::span<const std::uint8_t>(plain));
    EXPECT_NE(withFileKey.Decrypt(std::span<const std::uint8_t>(encrypted)), plain);

    Settings::Set(SimplerAES::KEY_SETTING, "ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8=");
    SimplerAES setA;
    SimplerAES setB;
    EXPECT_EQ(setB.Decrypt(setA.Encrypt("shared")), "shared");
    EXPECT_NE(withFileKey.Decrypt(setA.Encrypt("shared")), "shared");
}
} // namespace
