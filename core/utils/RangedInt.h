#pragma once
// A range of whole numbers from tuning data. Loaded values are kept as they stand; the
// constructor puts the ends in order.

struct RangedInt
{
    int minValue = 0;
    int maxValue = 0;

    RangedInt() = default;
    // Stores the smaller of a and b as minValue, the larger as maxValue.
    RangedInt(int a, int b);

    // A uniform whole number from minValue up to maxValue, maxValue itself included only when
    // maxInclusive; minValue when the range is empty. Safe at the ends of the int range.
    int Random(bool maxInclusive) const;

    template <class V> void Visit(V& v)
    {
        v("minValue", minValue);
        v("maxValue", maxValue);
    }
};
