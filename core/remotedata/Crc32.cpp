/*
 * Computes a CRC-32 one byte at a time from a table that the constructor fills; the text overload
 * and the byte form both go through the span version.
 */
#include "core/remotedata/Crc32.h"

Crc32::Crc32()
{
    constexpr std::uint32_t POLYNOMIAL = 0xEDB88320u;
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        // An entry is its index pushed through eight single-bit steps: 128 shifts down to 1 in
        // seven, and the eighth yields the polynomial itself.
        std::uint32_t entry = i;
        for (int bit = 0; bit < 8; ++bit)
        {
            entry = (entry & 1u) != 0 ? (entry >> 1) ^ POLYNOMIAL : entry >> 1;
        }
        _table[i] = entry;
    }
}

std::uint32_t Crc32::ComputeChecksum(std::span<const std::uint8_t> bytes) const
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes)
    {
        crc = _table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Crc32::ComputeChecksum(std::string_view text) const
{
    return ComputeChecksum(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::array<std::uint8_t, 4> Crc32::ComputeChecksumBytes(std::span<const std::uint8_t> bytes) const
{
    std::uint32_t crc = ComputeChecksum(bytes);
    return {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
            static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
}
