/*
 * Encrypts and decrypts whole buffers with AES-256-CBC through OpenSSL's EVP interface.
 * Encryptor::Encrypt checks its input, draws an IV with DrawIV, puts it in front of the output and
 * writes the cipher blocks behind it; Decrypt splits the same layout again. The free Encrypt wraps
 * a temporary Encryptor, while a long-lived one carries its cipher context from call to call.
 * Failures come back as values: false, an empty optional, or a DecryptResult built by Failure.
 */
#include "core/remotedata/StreamEncryption.h"

#include "engine/Log.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace StreamEncryption
{
namespace
{
// keySize counts bits while ivSize counts bytes, so only this one is divided: 256 / 8 = 32.
constexpr std::size_t KEY_BYTES = keySize / 8;
constexpr std::size_t BLOCK_BYTES = 16;
// The cipher calls take int lengths.
constexpr std::size_t MAX_PAYLOAD_BYTES = 1u << 30;

struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// The payload stays empty in a failed result, so partly decrypted bytes never reach the caller.
DecryptResult Failure(eError error, std::string message)
{
    DecryptResult result;
    result.m_Error = error;
    result.m_sMessage = std::move(message);
    return result;
}
} // namespace

bool DrawIV(std::array<std::uint8_t, ivSize>& iv)
{
    if (RAND_bytes(iv.data(), ivSize) != 1)
    {
        return false;
    }
    // Zero bytes are drawn again one by one, which keeps each byte uniform over 1..255.
    for (std::uint8_t& byte : iv)
    {
        // The condition is tested before a draw, so a non-zero byte costs nothing. A zero byte
        // gets up to 64 new draws (attempt 0 to 63) before the source counts as failed.
        for (int attempt = 0; byte == 0; ++attempt)
        {
            if (attempt == 64 || RAND_bytes(&byte, 1) != 1)
            {
                return false;
            }
        }
    }
    return true;
}

Encryptor::~Encryptor()
{
    // EVP_CIPHER_CTX_free accepts null, so an encryptor that never encrypted needs no check.
    EVP_CIPHER_CTX_free(m_Context);
}

bool Encryptor::Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> payload,
                        std::vector<std::uint8_t>& out)
{
    if (key.size() != KEY_BYTES)
    {
        Log::Error("Encryption key is {} bytes long, {} expected; nothing encrypted", key.size(), KEY_BYTES);
        return false;
    }
    if (payload.size() > MAX_PAYLOAD_BYTES)
    {
        Log::Error("Payload of {} bytes is too large to encrypt", payload.size());
        return false;
    }
    std::array<std::uint8_t, ivSize> iv;
    if (!DrawIV(iv))
    {
        Log::Error("No random bytes for an initialisation vector; nothing encrypted");
        return false;
    }
    // Integer division plus one always leaves room for the padding: 20 bytes give 2 blocks, 48
    // bytes with the IV; 32 bytes give 3 blocks, 64 with the IV.
    out.resize(ivSize + (payload.size() / BLOCK_BYTES + 1) * BLOCK_BYTES);
    std::copy(iv.begin(), iv.end(), out.begin());

    // Created on first use and kept afterwards; EVP_EncryptInit_ex below sets cipher, key and IV
    // anew for each call.
    if (m_Context == nullptr)
    {
        m_Context = EVP_CIPHER_CTX_new();
    }
    int written = 0;
    int last = 0;
    // The && chain stops at the first failing step. The final call writes the padded last block
    // directly after the `written` bytes of the update.
    bool ok = m_Context != nullptr &&
              EVP_EncryptInit_ex(m_Context, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
              EVP_EncryptUpdate(m_Context, out.data() + ivSize, &written, payload.data(),
                                static_cast<int>(payload.size())) == 1 &&
              EVP_EncryptFinal_ex(m_Context, out.data() + ivSize + written, &last) == 1;
    if (!ok)
    {
        Log::Error("AES encryption failed; nothing encrypted");
        return false;
    }
    out.resize(ivSize + static_cast<std::size_t>(written + last));
    return true;
}

std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> key,
                                                 std::span<const std::uint8_t> payload)
{
    Encryptor encryptor;
    std::vector<std::uint8_t> out;
    if (!encryptor.Encrypt(key, payload, out))
    {
        return std::nullopt;
    }
    return out;
}

void Prepare()
{
    // A decryption set up the way Decrypt sets it up, so that the library finds its tables built.
    const std::array<std::uint8_t, KEY_BYTES> key{};
    const std::array<std::uint8_t, ivSize> iv{};
    // The context is freed on return; only the library's own setup outlasts this call.
    Context context(EVP_CIPHER_CTX_new());
    if (context != nullptr)
    {
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    }
}

DecryptResult Decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data)
{
    // Tested before the key, so short data reports END_OF_STREAM whatever the key size. It also
    // makes the split at ivSize below valid.
    if (data.size() < static_cast<std::size_t>(ivSize))
    {
        return Failure(
            eError::END_OF_STREAM,
            fmt::format("Failed to read IV from stream ({} of {} bytes read).", data.size(), ivSize));
    }
    if (key.size() != KEY_BYTES)
    {
        return Failure(eError::CRYPTOGRAPHIC, "Specified key is not a valid size for this algorithm.");
    }
    std::span<const std::uint8_t> iv = data.first(ivSize);
    std::span<const std::uint8_t> cipher = data.subspan(ivSize);
    if (cipher.size() > MAX_PAYLOAD_BYTES)
    {
        return Failure(eError::CRYPTOGRAPHIC, "The encrypted data is too large.");
    }
    // Exactly 16 bytes of data, an IV alone, ends here, because even an empty payload has one
    // cipher block.
    if (cipher.empty() || cipher.size() % BLOCK_BYTES != 0)
    {
        return Failure(eError::CRYPTOGRAPHIC, "The input data is not a complete block.");
    }

    DecryptResult result;
    // EVP_DecryptUpdate may need up to one block more than its input, so the buffer starts larger
    // and is cut to the real length at the end.
    result.m_Payload.resize(cipher.size() + BLOCK_BYTES);
    Context context(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    bool ok = context != nullptr &&
              EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
              EVP_DecryptUpdate(context.get(), result.m_Payload.data(), &written, cipher.data(),
                                static_cast<int>(cipher.size())) == 1;
    if (!ok)
    {
        return Failure(eError::CRYPTOGRAPHIC, "The data could not be decrypted.");
    }
    // The padding is checked only here, on the last block. For an empty payload both counts are 0
    // and the result is still Ok.
    if (EVP_DecryptFinal_ex(context.get(), result.m_Payload.data() + written, &last) != 1)
    {
        return Failure(eError::CRYPTOGRAPHIC, "Padding is invalid and cannot be removed.");
    }
    result.m_Payload.resize(static_cast<std::size_t>(written + last));
    return result;
}
} // namespace StreamEncryption
