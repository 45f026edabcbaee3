#pragma once
// Whole-number counters of the save records are int32 in the files; they stop at the int32 limits
// instead of wrapping round (a wrapped counter would turn a long career into a negative one).

#include <cstdint>
#include <limits>

namespace Saturating
{
// value + amount, held inside the int32 range.
constexpr std::int32_t Add(std::int32_t value, std::int64_t amount)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // amount is at most 2^63 - 1 away from an int32, so this sum cannot overflow unless amount is
    // at an int64 limit; clamp it first.
    const std::int64_t a = amount > 2 * hi ? 2 * hi : (amount < 2 * lo ? 2 * lo : amount);
    const std::int64_t sum = static_cast<std::int64_t>(value) + a;
    return static_cast<std::int32_t>(sum > hi ? hi : (sum < lo ? lo : sum));
}

// A decimal cut toward zero into the int32 range (not-a-number gives 0).
constexpr std::int32_t FromDouble(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
} // namespace Saturating
