#pragma once
// A range of decimals, as tuning data gives them ("between 2 and 5 seconds"). Loaded values are
// kept as they stand; the constructor puts the ends in order.

struct RangedFloat
{
    float minValue = 0.0f;
    float maxValue = 0.0f;

    RangedFloat() = default;
    // Stores the smaller of a and b as minValue, the larger as maxValue.
    RangedFloat(float a, float b);

    // A uniform draw from minValue to maxValue, both included (minValue when the range is empty).
    float Random() const;
    // minValue to maxValue by t, t clamped to 0..1.
    float Lerp(float t) const;
    float LerpUnclamped(float t) const;
    // Like Lerp, with t eased by 3t² - 2t³.
    float SmoothStep(float t) const;

    template <class V> void Visit(V& v)
    {
        v("minValue", minValue);
        v("maxValue", maxValue);
    }
};
