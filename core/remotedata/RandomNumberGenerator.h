#pragma once
// The published 32-bit Mersenne Twister (MT19937) with its standard seeding, twist and tempering.
// The file key is derived from its output, so its sequence must never change.

#include <array>
#include <cstdint>

class RandomNumberGenerator
{
public:
    explicit RandomNumberGenerator(std::int32_t seed);

    // Re-seeds in place.
    void Reset(std::int32_t seed);
    // The next 32-bit output.
    std::uint32_t Random();

private:
    static constexpr int N = 624;
    static constexpr int M = 397;

    void Twist();

    std::array<std::uint32_t, N> _mt;
    int _mti = N;
};
