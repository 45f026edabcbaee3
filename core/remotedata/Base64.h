#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), as the key texts and string cipher use it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Base64
{
std::string Encode(std::span<const std::uint8_t> bytes);
// The decoded bytes; none for text that is not padded Base64. White space is ignored.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
} // namespace Base64
