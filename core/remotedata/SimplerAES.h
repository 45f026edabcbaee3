#pragma once
// A small string cipher (AES-256-CBC, PKCS#7) kept by social play; nothing encrypts with it yet.
//
// Every message gets its own random IV, written in front of the ciphertext exactly as in the
// encrypted-file format, so equal texts never give equal ciphertexts. The key is the setting
// "crypto.simpleraes_key_base64" (Base64 of 32 bytes) or, by default, a key derived from the file
// key that is used for nothing else.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SimplerAES
{
public:
    static constexpr std::string_view KEY_SETTING = "crypto.simpleraes_key_base64";

    SimplerAES();

    // The Base64 text of the encrypted UTF-8 bytes; empty when encryption failed (logged).
    std::string Encrypt(std::string_view text) const;
    // IV + ciphertext; empty when encryption failed (logged).
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes) const;
    // The text of a Base64 ciphertext; none when it is not Base64 or does not decrypt.
    std::optional<std::string> Decrypt(std::string_view base64Text) const;
    std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> bytes) const;

private:
    std::array<std::uint8_t, 32> key{};
};
