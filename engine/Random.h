#pragma once
// Seedable uniform random numbers with the game's range rules: whole-number ranges exclude their
// top (an empty range gives its bottom), decimal ranges include it; a percentage roll draws a whole
// number from 1 to 100 and succeeds when it is at most the percentage.

#include <cstdint>
#include <random>

class Random
{
public:
    // The shared generator the game draws from (tests and the headless driver seed it).
    static Random& Shared();

    explicit Random(std::uint32_t seed = 5489u) : m_Engine(seed) {}

    void Seed(std::uint32_t seed) { m_Engine.seed(seed); }

    // Whole number in [min, max); min when max <= min.
    int Range(int min, int max);
    // Decimal in [min, max], both ends included; min when max <= min.
    float Range(float min, float max);
    // Decimal in [0, 1].
    float Value();
    // True when a draw from 1 to 100 is at most the percentage.
    bool PercentRoll(int percent);
    // Raw 32-bit draw.
    std::uint32_t Next() { return static_cast<std::uint32_t>(m_Engine()); }

private:
    std::mt19937 m_Engine;
};
