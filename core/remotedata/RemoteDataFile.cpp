/*
 * Turns file bytes into text or JSON and back, with encryption in between where the file calls for
 * it. An encrypted read passes through DecryptText, which takes the key from GameIDKey and ends in
 * DecodeText; JSON then goes through ParseJson, which checks the shape of the text before it
 * parses. Plain reads skip straight to DecodeText. Failures travel as a Result that holds an error
 * kind and message instead of a value, and a Result with neither means the file was missing.
 * Writes run the other way and end in Files::WriteAtomic.
 */
#include "core/remotedata/RemoteDataFile.h"

#include "core/remotedata/Base64.h"
#include "core/remotedata/PlintharMain.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "platform/runtime/PlatformUtils.h"

#include <fmt/format.h>

#include <filesystem>

namespace RemoteDataFile
{
namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;
// Keys in all objects of one JSON file: objects keep their key order, which makes every key
// lookup while parsing walk the keys before it.
constexpr std::size_t MAX_JSON_KEYS = 20000;

// Writes one code point as one to four UTF-8 bytes, six bits to each continuation byte. U+FFFD
// takes the three-byte branch and gives EF BF BD. Surrogates and values above 0x10FFFF are not
// checked here, so callers replace them first.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Valid UTF-8 is copied; each broken sequence becomes one U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size())
    {
        std::uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // A length that stays 0 means the byte cannot start a sequence: a stray continuation byte,
        // C0 or C1 (overlong forms), or F5 and above.
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // The second byte has a narrower range after some leads: E0 needs at least A0, which
            // rules out overlong forms, and ED at most 9F, which rules out surrogates.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            // In the same way, F0 needs at least 90 to exclude overlong forms, and F4 at most 8F
            // to stay within U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0)
        {
            AppendUtf8(out, REPLACEMENT);
            ++i;
            continue;
        }
        // Counts the bytes accepted so far, the lead included. On failure the offending byte is
        // not counted, so it is decoded afresh: E2 82 41 gives one U+FFFD for the first two bytes
        // and then the letter A.
        std::size_t taken = 1;
        bool valid = true;
        while (taken < length)
        {
            // Input that ends in the middle of a sequence counts as broken and also gives a single
            // U+FFFD.
            if (i + taken >= bytes.size())
            {
                valid = false;
                break;
            }
            std::uint8_t next = bytes[i + taken];
            std::uint8_t lo = taken == 1 ? low : 0x80;
            std::uint8_t hi = taken == 1 ? high : 0xBF;
            if (next < lo || next > hi)
            {
                valid = false;
                break;
            }
            ++taken;
        }
        if (valid)
        {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        }
        else
        {
            AppendUtf8(out, REPLACEMENT);
        }
        i += taken;
    }
    return out;
}

// Joins surrogate pairs into one code point and replaces unpaired surrogates with U+FFFD.
std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian)
{
    // Reads two bytes without a bounds check, so callers make sure that i + 1 is inside the data.
    auto unit = [&](std::size_t i) -> char32_t
    {
        return bigEndian ? static_cast<char32_t>((bytes[i] << 8) | bytes[i + 1])
                         : static_cast<char32_t>((bytes[i + 1] << 8) | bytes[i]);
    };
    std::string out;
    std::size_t i = 0;
    while (i + 1 < bytes.size())
    {
        char32_t first = unit(i);
        i += 2;
        if (first >= 0xD800 && first <= 0xDBFF && i + 1 < bytes.size())
        {
            // The second unit is only peeked at. If it is not a low surrogate, i stays put, the
            // lone first unit becomes U+FFFD and the second is decoded in the next round.
            char32_t second = unit(i);
            if (second >= 0xDC00 && second <= 0xDFFF)
            {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? REPLACEMENT : first);
    }
    // An odd byte left at the end cannot form a unit and becomes one U+FFFD.
    if (i < bytes.size())
    {
        AppendUtf8(out, REPLACEMENT);
    }
    return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian)
{
    std::string out;
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4)
    {
        // The bytes are widened to char32_t before the shift, so a high byte of 0x80 or more does
        // not run into the sign bit of an int.
        char32_t cp = bigEndian ? (static_cast<char32_t>(bytes[i]) << 24) |
                                      (static_cast<char32_t>(bytes[i + 1]) << 16) |
                                      (static_cast<char32_t>(bytes[i + 2]) << 8) | bytes[i + 3]
                                : (static_cast<char32_t>(bytes[i + 3]) << 24) |
                                      (static_cast<char32_t>(bytes[i + 2]) << 16) |
                                      (static_cast<char32_t>(bytes[i + 1]) << 8) | bytes[i];
        bool valid = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        AppendUtf8(out, valid ? cp : REPLACEMENT);
    }
    // One to three bytes left over give one U+FFFD together, not one each.
    if (i < bytes.size())
    {
        AppendUtf8(out, REPLACEMENT);
    }
    return out;
}

// The size is compared first, because std::equal would otherwise read past the end of short data.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Checks nesting depth and key count before parsing, so that no file can make the parser recurse
// without end or take quadratic time.
std::string CheckJsonShape(std::string_view text)
{
    // Returns an empty text when the shape is acceptable, else the problem. Only depth and keys
    // are judged; mismatched brackets and other syntax errors are left to the parser.
    int depth = 0;
    std::size_t keys = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            if (c == '\\')
            {
                // Skips the escaped character, so that \" does not end the string and the brackets
                // and colons after it are not counted.
                ++i;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        switch (c)
        {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // Exactly MAX_JSON_DEPTH open levels pass; the next opening bracket is refused.
            if (++depth > MAX_JSON_DEPTH)
            {
                return fmt::format("JSON nested deeper than {} levels", MAX_JSON_DEPTH);
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        case ':':
            // In valid JSON a colon outside a string follows exactly one key, so counting colons
            // counts keys: {"a:b":[1]} has one key and a depth of two.
            if (++keys > MAX_JSON_KEYS)
            {
                return fmt::format("JSON with more than {} keys", MAX_JSON_KEYS);
            }
            break;
        default:
            break;
        }
    }
    return {};
}

std::string BaseName(std::string_view fileName)
{
    return std::filesystem::path(fileName).filename().string();
}

// Leaves m_Value empty, so the result reports Failed() and not Missing().
Result<std::string> ReadError(eReadError error, std::string message)
{
    Result<std::string> result;
    result.m_Error = error;
    result.m_sMessage = std::move(message);
    return result;
}
} // namespace

// Asked for again on every encrypted read and write, so a game id set in the meantime applies from
// the next file on.
std::vector<std::uint8_t> GameIDKey()
{
    // The game id is always built from 32 bytes, so it always decodes.
    return Base64::Decode(PlintharMain::GetUniqueGameID()).value_or(std::vector<std::uint8_t>{});
}

// Decryption failures come back as two kinds: a file too short for its IV gets a warning and keeps
// the plain message, while one that does not decrypt gets an error and a message decorated with
// the file and application names.
Result<std::string> DecryptText(std::span<const std::uint8_t> data, std::string_view fileName)
{
    StreamEncryption::DecryptResult decrypted = StreamEncryption::Decrypt(GameIDKey(), data);
    switch (decrypted.m_Error)
    {
    case StreamEncryption::eError::NONE:
        break;
    case StreamEncryption::eError::END_OF_STREAM:
        Log::Warning("Cannot read the encrypted file {}: {}", fileName, decrypted.m_sMessage);
        return ReadError(eReadError::END_OF_STREAM, std::move(decrypted.m_sMessage));
    case StreamEncryption::eError::CRYPTOGRAPHIC:
    {
        std::string message = std::move(decrypted.m_sMessage);
        // Decorated before logging, so the log line and the returned message carry the same text.
        DecorateException(message, fileName);
        Log::Error(
            "Cannot decrypt {}: {}. The encryption key may have changed (settings {} and {}): this file "
            "cannot be read with the current key",
            fileName, message, PlintharMain::APP_IDENTIFIER_SETTING, PlintharMain::KEY_SETTING);
        return ReadError(eReadError::CRYPTOGRAPHIC, std::move(message));
    }
    }
    Result<std::string> result;
    result.m_Value = DecodeText(decrypted.m_Payload);
    return result;
}

Result<nlohmann::ordered_json> ParseJson(std::string_view text, std::string_view fileName)
{
    Result<nlohmann::ordered_json> result;
    // Must come before parse: the limits protect the parser only if the text is refused before it
    // gets there.
    std::string problem = CheckJsonShape(text);
    if (problem.empty())
    {
        try
        {
            result.m_Value = nlohmann::ordered_json::parse(text);
            return result;
        }
        catch (const nlohmann::json::exception& e)
        {
            // Syntax errors join the path of shape problems here, so both are logged and returned
            // alike as eReadError::JSON.
            problem = e.what();
        }
    }
    Log::Warning("The file {} does not hold JSON: {}", fileName, problem);
    result.m_Error = eReadError::JSON;
    result.m_sMessage = std::move(problem);
    return result;
}

std::string DecodeText(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
    {
        return DecodeUtf8(bytes.subspan(3));
    }
    // The UTF-32 marks are tested before the UTF-16 ones, because FF FE 00 00 also begins with the
    // UTF-16 mark FF FE; in the other order such a file would be decoded as UTF-16.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    {
        return DecodeUtf32(bytes.subspan(4), false);
    }
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    {
        return DecodeUtf32(bytes.subspan(4), true);
    }
    if (StartsWith(bytes, {0xFF, 0xFE}))
    {
        return DecodeUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, {0xFE, 0xFF}))
    {
        return DecodeUtf16(bytes.subspan(2), true);
    }
    // Without a mark the bytes are taken as UTF-8, the form the writers produce.
    return DecodeUtf8(bytes);
}

Result<std::string> ReadEncryptedStreamingAssetsText(std::string_view fileName)
{
    std::optional<Bytes> bytes = PlatformUtils::ReadStreamingAssetBytes(fileName);
    // An empty file counts as missing here, whereas ReadEncryptedText passes an empty file on to
    // DecryptText.
    if (!bytes || bytes->empty())
    {
        return {};
    }
    return DecryptText(*bytes, fileName);
}

Result<std::string> ReadEncryptedText(const std::string& path)
{
    // Checked first so that a missing file stays silent; after this, a failed read is a real error
    // and is logged.
    if (!Files::Exists(path))
    {
        return {};
    }
    std::optional<Bytes> bytes = Files::ReadBytes(path, MAX_FILE_BYTES);
    if (!bytes)
    {
        Log::Warning("Cannot read the encrypted file {}", path);
        return ReadError(eReadError::IO, fmt::format("Cannot read {}", BaseName(path)));
    }
    return DecryptText(*bytes, path);
}

Result<nlohmann::ordered_json> ReadEncryptedJsonSerialization(const std::string& path)
{
    Result<std::string> text = ReadEncryptedText(path);
    // Missing and failed reads both end here. Copying the error kind keeps them apart: NONE
    // without a value still reads as Missing().
    if (!text.m_Value)
    {
        Result<nlohmann::ordered_json> result;
        result.m_Error = text.m_Error;
        result.m_sMessage = std::move(text.m_sMessage);
        return result;
    }
    return ParseJson(*text.m_Value, path);
}

bool WriteEncryptedText(const std::string& path, std::string_view text)
{
    // Encryption finishes before the file is touched, so a failure here leaves the old content in
    // place.
    std::optional<Bytes> data = StreamEncryption::Encrypt(
        GameIDKey(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!data)
    {
        Log::Error("The encrypted file {} was not written", path);
        return false;
    }
    return Files::WriteAtomic(path, *data);
}

bool WriteEncryptedJsonSerialization(const std::string& path, const nlohmann::ordered_json& value)
{
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return WriteEncryptedText(path, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<std::string> ReadStreamingAssetsText(std::string_view fileName)
{
    std::optional<Bytes> bytes = PlatformUtils::ReadStreamingAssetBytes(fileName);
    // Unlike the encrypted reader, an empty file gives an empty text, not none.
    if (!bytes)
    {
        return std::nullopt;
    }
    return DecodeText(*bytes);
}

std::optional<std::string> ReadText(const std::string& path)
{
    if (!Files::Exists(path))
    {
        return std::nullopt;
    }
    std::optional<Bytes> bytes = Files::ReadBytes(path, MAX_FILE_BYTES);
    if (!bytes)
    {
        Log::Warning("Cannot read the text file {}", path);
        return std::nullopt;
    }
    return DecodeText(*bytes);
}

bool WriteText(const std::string& path, std::string_view text)
{
    return Files::WriteAtomic(path, text);
}

bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    return Files::WriteAtomic(path, bytes);
}

// Changes the message in place: with the default identifier, "bad data" for "/a/b/save.json"
// becomes "bad data (save.json for com.trevalk.cakeshop)".
void DecorateException(std::string& message, std::string_view fileName)
{
    message += " (" + BaseName(fileName) + " for " + PlintharMain::GetApplicationIdentifier() + ")";
}
} // namespace RemoteDataFile
