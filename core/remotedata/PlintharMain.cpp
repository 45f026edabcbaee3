/*
 * Supplies an identifier for this installation, kept in a file, and the key text for encrypted
 * files. GetUniqueIdentifier looks at the file on each call and, when it gets no valid GUID from
 * it, falls back on one made during the run, held in State, which it tries to save.
 * GetUniqueGameID keeps its first result: the key from the setting if that decodes to 32 bytes,
 * otherwise the one ComputeGameID derives from the application identifier. SetUniqueGameIDFor
 * replaces the stored key.
 */
#include "core/remotedata/PlintharMain.h"

#include "core/remotedata/Base64.h"
#include "core/remotedata/Crc32.h"
#include "core/remotedata/RandomNumberGenerator.h"
#include "core/remotedata/RemoteDataFile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <optional>
#include <random>

namespace
{
// The identifier made when the file gave none, for the folder it was made for; and whether the
// one attempt to write it there has failed (then it is not tried again this run).
struct IdentifierState
{
    std::string m_sFolder;
    std::string m_sMadeIdentifier;
    bool m_bWriteFailed = false;
};

IdentifierState& State()
{
    static IdentifierState state;
    return state;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// Bytes are written in array order, the order in which ParseGuid fills them, so the digits survive
// a round trip; hyphens before bytes 4, 6, 8 and 10 give 8-4-4-4-12.
std::string FormatGuid(const std::array<std::uint8_t, 16>& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text += '-';
        }
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 0x0F];
    }
    return text;
}

// A GUID in the forms "N" (32 digits), "D" (8-4-4-4-12), "{D}" or "(D)", white space around
// ignored; given back in the lower-case "D" form.
std::optional<std::string> ParseGuid(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    {
        text.remove_suffix(1);
    }
    // 38 is the 36-character form plus its brackets; 32 bare digits in brackets make 34 characters
    // and are rejected below.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    {
        text = text.substr(1, 36);
    }
    bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32)
    {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23))
        {
            if (text[i] != '-')
            {
                return std::nullopt;
            }
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0)
        {
            return std::nullopt;
        }
        // The first digit of a pair fills the high half and the second is ORed in: "a7" gives
        // 0xA0, then 0xA7. The count in digit runs apart from i because hyphens take up places in
        // the text.
        bytes[digit / 2] =
            static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    return FormatGuid(bytes);
}

// A new random (version 4) GUID.
std::string NewGuid()
{
    std::array<std::uint8_t, 16> bytes{};
    // RAND_bytes returns 1 on success; on any other result std::random_device fills the bytes.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    {
        std::random_device device;
        for (std::uint8_t& byte : bytes)
        {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    // These two bytes carry the version and variant bits: 0xFF becomes 0x4F here and 0xBF in byte
    // 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return FormatGuid(bytes);
}

// The identifier's ASCII bytes: every character outside ASCII (and every byte that is not UTF-8)
// becomes one "?".
std::string ToAscii(std::string_view text)
{
    std::string ascii;
    std::size_t i = 0;
    while (i < text.size())
    {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ascii += static_cast<char>(lead);
            ++i;
            continue;
        }
        // A byte that cannot start a sequence, such as a stray 0x80, keeps length 1 and becomes
        // its own "?".
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
        }
        std::size_t taken = 1;
        // Stopping at the first byte that is no continuation keeps a cut-off sequence from
        // swallowing what follows: C3 A9 gives "?", but C3 41 gives "?A".
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
        {
            ++taken;
        }
        ascii += '?';
        i += taken;
    }
    return ascii;
}
} // namespace

std::string PlintharMain::GetApplicationIdentifier()
{
    return Settings::Get(APP_IDENTIFIER_SETTING, DEFAULT_APP_IDENTIFIER);
}

std::string PlintharMain::GetUniqueIdentifier()
{
    IdentifierState& state = State();
    const std::string& folder = Paths::Persistent();
    // A made identifier belongs to one folder, so a changed persistent path drops it and allows a
    // write attempt again.
    if (state.m_sFolder != folder)
    {
        state = IdentifierState{};
        state.m_sFolder = folder;
    }
    const std::string path = Paths::Join(folder, IDENTIFIER_FILE);

    std::string problem;
    if (Files::Exists(path))
    {
        // One line is all the file holds; anything much larger is not an identifier file.
        std::optional<Bytes> bytes = Files::ReadBytes(path, 4096);
        if (!bytes)
        {
            problem = "cannot be read";
        }
        else
        {
            std::string text = RemoteDataFile::DecodeText(*bytes);
            std::string line = text.substr(0, text.find_first_of("\r\n"));
            if (std::optional<std::string> identifier = ParseGuid(line))
            {
                return *identifier;
            }
            problem = text.empty() ? "is empty" : "does not hold an identifier";
        }
    }

    // Made once and kept, so later calls can return the same value even when it could not be
    // saved.
    if (state.m_sMadeIdentifier.empty())
    {
        state.m_sMadeIdentifier = NewGuid();
    }
    if (!state.m_bWriteFailed)
    {
        // A file that does not exist leaves problem empty, so a first start logs no replacement
        // warning.
        if (!problem.empty())
        {
            Log::Warning("The installation identifier file {} {}; it is replaced by a new identifier", path,
                         problem);
        }
        if (!Files::WriteAtomic(path, state.m_sMadeIdentifier + "\n"))
        {
            Log::Warning(
                "The installation identifier could not be saved in {}; a new one is used until the game "
                "closes",
                path);
            state.m_bWriteFailed = true;
        }
    }
    return state.m_sMadeIdentifier;
}

const std::string& PlintharMain::GetUniqueGameID()
{
    if (!_uniqueGameID.empty())
    {
        return _uniqueGameID;
    }
    if (Settings::Has(KEY_SETTING))
    {
        std::optional<std::vector<std::uint8_t>> key = Base64::Decode(Settings::Get(KEY_SETTING));
        if (key && key->size() == 32)
        {
            // Encoding the decoded bytes again drops any white space in the setting, so equal keys
            // give equal text.
            _uniqueGameID = Base64::Encode(*key);
            Log::Info("Encrypted files use the key given by the setting {}", KEY_SETTING);
            return _uniqueGameID;
        }
        Log::Error(
            "The setting {} is not the Base64 text of 32 bytes; encrypted files use the key derived from "
            "the application identifier instead",
            KEY_SETTING);
    }
    SetUniqueGameIDFor(GetApplicationIdentifier());
    return _uniqueGameID;
}

void PlintharMain::SetUniqueGameIDFor(std::string_view bundleIdentifier)
{
    // Overwrites whatever key is stored, one from the setting included; a reference handed out
    // earlier by GetUniqueGameID then shows the new text.
    _uniqueGameID = ComputeGameID(bundleIdentifier);
    Log::Info("Encrypted files use the key derived from the application identifier \"{}\"", bundleIdentifier);
}

std::string PlintharMain::ComputeGameID(std::string_view bundleIdentifier)
{
    std::string ascii = ToAscii(bundleIdentifier);
    std::int32_t seed = Crc32::AsSigned(Crc32().ComputeChecksum(ascii));
    RandomNumberGenerator generator(seed);
    std::array<std::uint8_t, 32> key{};
    for (std::uint8_t& byte : key)
    {
        // Each key byte is bits 5 to 12 of one generated number: 0x1FE0 gives 0xFF. The CRC, the
        // shift and the order of the calls all shape the key, so altering one changes it for the
        // same identifier, and files encrypted with the former key can no longer be decrypted.
        byte = static_cast<std::uint8_t>(generator.Random() >> 5);
    }
    return Base64::Encode(key);
}

void PlintharMain::ResetForTests()
{
    // With the stored key empty, the next GetUniqueGameID looks at the setting again.
    _uniqueGameID.clear();
    State() = IdentifierState{};
    AppInstanceIdOutlet.Reset();
    RemoteConfigOutlet.Reset();
    AppLinkOutlet.Reset();
}
