/*
 * Encrypts and decrypts short messages through StreamEncryption, under a key settled once in the
 * constructor. The text overloads only convert, to and from Base64 and UTF-8, and leave the cipher
 * work to the byte overloads.
 */
#include "core/remotedata/SimplerAES.h"

#include "core/remotedata/Base64.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <openssl/evp.h>

#include <algorithm>

SimplerAES::SimplerAES()
{
    if (Settings::Has(KEY_SETTING))
    {
        std::optional<std::vector<std::uint8_t>> given = Base64::Decode(Settings::Get(KEY_SETTING));
        // A setting that is not Base64 or has the wrong length does not stop construction: it is
        // logged and the derived key is used instead.
        if (given && given->size() == key.size())
        {
            std::copy(given->begin(), given->end(), key.begin());
            return;
        }
        Log::Error("The setting {} is not the Base64 text of 32 bytes; the default string cipher key is used",
                   KEY_SETTING);
    }
    // SHA-256 of a label and the file key: a key of its own, so this cipher never shares one with the files.
    std::vector<std::uint8_t> material = {'S', 'i', 'm', 'p', 'l', 'e', 'r', 'A', 'E', 'S', '/'};
    // Ties the default key to the file key, so changing the application identifier or the file key
    // setting also makes earlier default-key messages unreadable.
    std::vector<std::uint8_t> fileKey = RemoteDataFile::GameIDKey();
    material.insert(material.end(), fileKey.begin(), fileKey.end());
    unsigned int length = 0;
    // SHA-256 writes 32 bytes, which exactly fill the key array.
    if (EVP_Digest(material.data(), material.size(), key.data(), &length, EVP_sha256(), nullptr) != 1)
    {
        Log::Error("Cannot derive the string cipher key; the file key is used");
        std::copy_n(fileKey.begin(), std::min(fileKey.size(), key.size()), key.begin());
    }
}

std::string SimplerAES::Encrypt(std::string_view text) const
{
    std::vector<std::uint8_t> encrypted =
        Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // A successful result holds at least the IV, so an empty one can only mean failure.
    return encrypted.empty() ? std::string() : Base64::Encode(encrypted);
}

std::vector<std::uint8_t> SimplerAES::Encrypt(std::span<const std::uint8_t> bytes) const
{
    return StreamEncryption::Encrypt(key, bytes).value_or(std::vector<std::uint8_t>{});
}

std::optional<std::string> SimplerAES::Decrypt(std::string_view base64Text) const
{
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(base64Text);
    if (!bytes)
    {
        Log::Warning("SimplerAES: the text to decrypt is not Base64");
        return std::nullopt;
    }
    // The explicit span picks the byte overload, which logs its own failures.
    std::optional<std::vector<std::uint8_t>> plain = Decrypt(std::span<const std::uint8_t>(*bytes));
    if (!plain)
    {
        return std::nullopt;
    }
    return RemoteDataFile::DecodeText(*plain);
}

std::optional<std::vector<std::uint8_t>> SimplerAES::Decrypt(std::span<const std::uint8_t> bytes) const
{
    StreamEncryption::DecryptResult result = StreamEncryption::Decrypt(key, bytes);
    if (!result.Ok())
    {
        Log::Warning("SimplerAES: {}", result.m_sMessage);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without std::move the payload would be
    // copied.
    return std::move(result.m_Payload);
}
