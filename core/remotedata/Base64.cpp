/*
 * Converts between bytes and Base64 text. Encode leaves the work to OpenSSL, while Decode parses
 * by hand: it strips white space, checks the length, then rebuilds one to three bytes from each
 * group of four characters. Empty input gives an empty result in both directions, not a failure.
 */
#include "core/remotedata/Base64.h"

#include <openssl/evp.h>

namespace Base64
{
namespace
{
int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
    {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z')
    {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9')
    {
        return c - '0' + 52;
    }
    if (c == '+')
    {
        return 62;
    }
    if (c == '/')
    {
        return 63;
    }
    return -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::string Encode(std::span<const std::uint8_t> bytes)
{
    // Every started group of three bytes takes four characters: 4 bytes need 4 * ((4 + 2) / 3) =
    // 8. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (!bytes.empty())
    {
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
        text.resize(static_cast<std::size_t>(written));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
    {
        if (!IsSpace(c))
        {
            clean += c;
        }
    }
    if (clean.size() % 4 != 0)
    {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4)
    {
        bool last = i + 4 == clean.size();
        int padding = 0;
        int values[4];
        for (int j = 0; j < 4; ++j)
        {
            char c = clean[i + j];
            // Padding counts only in the last two places of the final group; an "=" elsewhere goes
            // on to ValueOf, which gives -1, and the text is rejected.
            if (c == '=' && last && j >= 2)
            {
                values[j] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
            {
                return std::nullopt; // data after padding
            }
            values[j] = ValueOf(c);
            if (values[j] < 0)
            {
                return std::nullopt;
            }
        }
        // Four 6-bit values make 24 bits: "TQ==" gives 19 and 16, so the group is 0x4D0000 and,
        // with two padding signs, just the byte 0x4D is kept.
        std::uint32_t group =
            (static_cast<std::uint32_t>(values[0]) << 18) | (static_cast<std::uint32_t>(values[1]) << 12) |
            (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
        {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1)
        {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}
} // namespace Base64
