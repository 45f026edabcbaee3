/*
 * Shapes raw 32-bit engine draws into bounded numbers; an empty range returns its bottom without
 * drawing, so it does not advance the sequence.
 */
#include "engine/Random.h"

Random& Random::Shared()
{
    static Random shared;
    return shared;
}

int Random::Range(int min, int max)
{
    if (max <= min)
    {
        return min;
    }
    // Width computed in 64 bits so that a range across the whole int span cannot overflow.
    std::uint64_t width = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uniform_int_distribution<std::uint64_t> dist(0, width - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(dist(m_Engine)));
}

float Random::Value()
{
    // The divisor is the largest possible draw, so exactly 1 can come out.
    return static_cast<float>(static_cast<double>(Next()) / 4294967295.0);
}

float Random::Range(float min, float max)
{
    if (!(max > min))
    {
        return min;
    }
    float value = min + (max - min) * Value();
    // Rounding in the sum could land just above max.
    return value > max ? max : value;
}

bool Random::PercentRoll(int percent)
{
    return Range(1, 101) <= percent;
}
