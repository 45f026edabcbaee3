#pragma once
// The encrypted-file format shared by the save files, the asset manifests and the embedded data:
//
//     16 bytes   initialisation vector, fresh for every write, each byte 1..255
//     16 × k     AES-256-CBC of the payload with PKCS#7 padding (k >= 1: an empty payload still
//                gives one padding block)
//
// No header, version or checksum. A file therefore reads back only with the key it was written
// with; the key comes from RemoteDataFile::GameIDKey. Files are written whole (and atomically by
// the callers), so the streams here work on whole buffers.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct evp_cipher_ctx_st;

namespace StreamEncryption
{
constexpr int keySize = 256;
constexpr int ivSize = 16;

enum class eError
{
    NONE,
    // The data ends before the 16 bytes of the IV.
    END_OF_STREAM,
    // Wrong key, bad padding, or a length that is not whole blocks.
    CRYPTOGRAPHIC,
};

struct DecryptResult
{
    std::vector<std::uint8_t> m_Payload;
    eError m_Error = eError::NONE;
    // The error text (empty when none).
    std::string m_sMessage;

    bool Ok() const { return m_Error == eError::NONE; }
};

// Draws an IV of 16 bytes from the cryptographic random source, each byte non-zero. False when the
// source fails.
bool DrawIV(std::array<std::uint8_t, ivSize>& iv);

// The encrypted-file form of the payload under a 32-byte key, with a fresh IV. None, with an
// error line, when the key is not 32 bytes or no random bytes could be drawn.
std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> key,
                                                 std::span<const std::uint8_t> payload);

// Encrypts as Encrypt does, into a buffer the caller keeps and with a cipher context kept from one
// call to the next, so that a file encrypted at every save costs no allocation once the buffer has
// grown to it. One thread at a time uses an encryptor.
class Encryptor
{
public:
    Encryptor() = default;
    ~Encryptor();
    Encryptor(const Encryptor&) = delete;
    Encryptor& operator=(const Encryptor&) = delete;

    // The encrypted-file form of the payload in `out` (replacing what it held). False, with an error
    // line, as Encrypt fails; `out` is then unspecified.
    bool Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> payload,
                 std::vector<std::uint8_t>& out);

private:
    evp_cipher_ctx_st* m_Context = nullptr;
};

// Sets the cipher library up for the first Encrypt or Decrypt: its first use builds the library's
// tables, which costs more than the start's data files, and any thread may do it ahead of time.
void Prepare();

// The payload of an encrypted file. Errors: END_OF_STREAM with
// "Failed to read IV from stream (n of 16 bytes read)." for fewer than 16 bytes; CRYPTOGRAPHIC for
// anything that does not decrypt. Never throws.
DecryptResult Decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
} // namespace StreamEncryption
