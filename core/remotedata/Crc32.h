#pragma once
// The standard CRC-32 (IEEE 802.3, zlib, PNG: reflected polynomial 0xEDB88320, register starting
// all ones, final inversion). Every integrity comparison of remote data uses it, and the file key
// is seeded from it, so it must never change.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class Crc32
{
public:
    // Builds the 256-entry table.
    Crc32();

    // The CRC of the bytes; 0 for none.
    std::uint32_t ComputeChecksum(std::span<const std::uint8_t> bytes) const;
    std::uint32_t ComputeChecksum(std::string_view text) const;
    // The CRC as 4 bytes, least significant first.
    std::array<std::uint8_t, 4> ComputeChecksumBytes(std::span<const std::uint8_t> bytes) const;

    // The CRC as callers compare it in text: reinterpreted as a signed 32-bit integer.
    static std::int32_t AsSigned(std::uint32_t crc) { return static_cast<std::int32_t>(crc); }

private:
    std::array<std::uint32_t, 256> _table;
};
