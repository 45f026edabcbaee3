/*
 * Produces a repeatable stream of 32-bit numbers: the constructor and Reset fill the state from a
 * seed, Twist renews all of it at once, and Random hands it out word by word.
 */
#include "core/remotedata/RandomNumberGenerator.h"

RandomNumberGenerator::RandomNumberGenerator(std::int32_t seed)
{
    Reset(seed);
}

void RandomNumberGenerator::Reset(std::int32_t seed)
{
    _mt[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < N; ++i)
    {
        std::uint32_t previous = _mt[i - 1];
        _mt[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Marks the state as used up, so the first Random() twists before it reads.
    _mti = N;
}

std::uint32_t RandomNumberGenerator::Random()
{
    if (_mti >= N)
    {
        Twist();
    }
    std::uint32_t y = _mt[_mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void RandomNumberGenerator::Twist()
{
    constexpr std::uint32_t UPPER = 0x80000000u;
    constexpr std::uint32_t LOWER = 0x7FFFFFFFu;
    constexpr std::uint32_t MATRIX = 0x9908B0DFu;
    for (int i = 0; i < N; ++i)
    {
        // Works in place: from i = 227 on, (i + M) % N wraps to words already renewed in this
        // pass, so the loop must run upwards.
        std::uint32_t y = (_mt[i] & UPPER) | (_mt[(i + 1) % N] & LOWER);
        _mt[i] = _mt[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) != 0 ? MATRIX : 0u);
    }
    _mti = 0;
}
