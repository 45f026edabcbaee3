/*
 * Draws or interpolates between the two stored ends, with every blend ending in LerpUnclamped.
 */
#include "core/utils/RangedFloat.h"

#include "engine/Math.h"
#include "engine/Random.h"

#include <algorithm>

RangedFloat::RangedFloat(float a, float b) : minValue(std::min(a, b)), maxValue(std::max(a, b)) {}

float RangedFloat::Random() const
{
    return ::Random::Shared().Range(minValue, maxValue);
}

float RangedFloat::Lerp(float t) const
{
    return LerpUnclamped(Mathf::Clamp01(t));
}

float RangedFloat::LerpUnclamped(float t) const
{
    return minValue + (maxValue - minValue) * t;
}

float RangedFloat::SmoothStep(float t) const
{
    t = Mathf::Clamp01(t);
    // The easing is flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
    return LerpUnclamped(t * t * (3.0f - 2.0f * t));
}
