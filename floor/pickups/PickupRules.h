#pragma once
// Small rules the pickup manager's files share: an index into one of its tables, a data value
// brought to what works, and the like credit that thumbs and floor likes pay.

#include <cmath>

namespace PickupRules
{
// The index of an enumerator in a table of count entries; -1 outside it (NOT_SET included).
template <class E> int IndexIn(E value, int count)
{
    const int index = static_cast<int>(value);
    return index >= 0 && index < count ? index : -1;
}

// The value when it is a number above 0, else 0.
inline float AtLeastZero(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// Adds likes to the player (removes them when negative); nothing without a currency manager.
void CreditLikes(int likes);
} // namespace PickupRules
