#include "core/utils/RangedInt.h"

#include "engine/Random.h"

#include <algorithm>
#include <limits>

RangedInt::RangedInt(int a, int b) : minValue(std::min(a, b)), maxValue(std::max(a, b)) {}

int RangedInt::Random(bool maxInclusive) const
{
    ::Random& random = ::Random::Shared();
    if (!maxInclusive || maxValue < minValue)
    {
        return random.Range(minValue, maxValue);
    }
    if (maxValue < std::numeric_limits<int>::max())
    {
        return random.Range(minValue, maxValue + 1);
    }
    // maxValue + 1 would overflow: draw one lower and shift up, or take a raw draw for the whole span.
    if (minValue == std::numeric_limits<int>::min())
    {
        return static_cast<int>(random.Next());
    }
    return random.Range(minValue - 1, maxValue) + 1;
}
