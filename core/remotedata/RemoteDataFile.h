#pragma once
// Readers and writers of the files the base library keeps: encrypted files (see StreamEncryption.h)
// and plain texts, in the persistent folder (full paths) and in the read-only data folder (names
// relative to it). Every write replaces the file atomically.
//
// Readers never throw. A missing file reads as none without an error; a file that exists but
// cannot be read, decrypted or parsed gives an error kind and the error text, with a log line, and
// the caller decides what survives. A file that fails to decrypt is most often one written with
// another key (the settings "app.identifier" and "crypto.key_base64"); the log says so.
//
// Text: files hold UTF-8 without a byte-order mark; on reading, a byte-order mark selects its
// encoding (UTF-8, UTF-16, UTF-32) and is dropped, and bytes that are not valid text become U+FFFD.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RemoteDataFile
{
// Largest file these readers take.
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
// Deepest nesting of arrays and objects a JSON file may have.
constexpr int MAX_JSON_DEPTH = 256;

enum class eReadError
{
    NONE,
    // The file ends inside the initialisation vector.
    END_OF_STREAM,
    // The file does not decrypt (wrong key, bad padding, length not whole blocks).
    CRYPTOGRAPHIC,
    // The file exists but cannot be read.
    IO,
    // The decrypted text is not JSON.
    JSON,
};

// A value read from a file: the value, or nothing with no error (missing), or an error.
template <class T> struct Result
{
    std::optional<T> m_Value;
    eReadError m_Error = eReadError::NONE;
    std::string m_sMessage;

    bool Failed() const { return m_Error != eReadError::NONE; }
    bool Missing() const { return !m_Value && !Failed(); }
};

// The 32-byte key of every encrypted file (the Base64 decoding of PlintharMain::GetUniqueGameID).
std::vector<std::uint8_t> GameIDKey();

// The text of an encrypted file of the read-only data folder; missing when the file is missing or empty.
Result<std::string> ReadEncryptedStreamingAssetsText(std::string_view fileName);
// The text of an encrypted file; missing when the file does not exist.
Result<std::string> ReadEncryptedText(const std::string& path);
// The JSON value of an encrypted file (objects keep their key order); missing when the file does not exist.
Result<nlohmann::ordered_json> ReadEncryptedJsonSerialization(const std::string& path);
// Writes the text as an encrypted file with a fresh IV. False, with a log line, on failure (the
// old file is then untouched).
bool WriteEncryptedText(const std::string& path, std::string_view text);
// Writes the value's JSON text (compact) as an encrypted file.
bool WriteEncryptedJsonSerialization(const std::string& path, const nlohmann::ordered_json& value);

// The plain text of a file of the read-only data folder; none when missing.
std::optional<std::string> ReadStreamingAssetsText(std::string_view fileName);
// The whole plain text of a file; none when it does not exist (or cannot be read, with a log line).
std::optional<std::string> ReadText(const std::string& path);
// Replaces the file with the text (UTF-8, no byte-order mark). False, with a log line, on failure.
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// Appends " (" + the file name without its folders + " for " + the application identifier + ")".
void DecorateException(std::string& message, std::string_view fileName);

// The in-memory steps of the readers above (also used by the fuzz target).
// Decrypts the bytes of an encrypted file named fileName and decodes the text.
Result<std::string> DecryptText(std::span<const std::uint8_t> data, std::string_view fileName);
// Parses JSON text read from fileName.
Result<nlohmann::ordered_json> ParseJson(std::string_view text, std::string_view fileName);
// File bytes as UTF-8 text, by the byte-order mark rules above.
std::string DecodeText(std::span<const std::uint8_t> bytes);
} // namespace RemoteDataFile
