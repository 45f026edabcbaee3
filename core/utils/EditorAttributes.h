#pragma once
// Markers that tell the editor how to show a field. They hold their settings and nothing else:
// the game never reads them at run time.
//
// - MinMaxRangeAttribute on a RangedFloat or RangedInt field: the editor's two-handled slider keeps
//   both ends inside [Min, Max], moving in steps of Increment. It is the one marker that constrains
//   a value, so Holds() says whether a loaded range keeps to it; a data check of a field declared
//   with it calls Holds().
// - EnumFlagAttribute on a bit-set field: the editor shows its flags in columnCount columns. It
//   only shapes the editor; the bits a field may hold are its enumeration's, checked where the
//   field is loaded.

#include "core/utils/RangedFloat.h"
#include "core/utils/RangedInt.h"

#include <algorithm>

class MinMaxRangeAttribute
{
public:
    // Min and Max are the smaller and the larger of min and max; the increment is kept as given.
    MinMaxRangeAttribute(float min, float max, float increment = 0.0f)
        : m_fMin(std::min(min, max)), m_fMax(std::max(min, max)), m_fIncrement(increment)
    {
    }
    MinMaxRangeAttribute(int min, int max, int increment = 0)
        : MinMaxRangeAttribute(static_cast<float>(min), static_cast<float>(max),
                               static_cast<float>(increment))
    {
    }

    float Min() const { return m_fMin; }
    float Max() const { return m_fMax; }
    float Increment() const { return m_fIncrement; }
    void SetMin(float min) { m_fMin = min; }
    void SetMax(float max) { m_fMax = max; }
    void SetIncrement(float increment) { m_fIncrement = increment; }

    // The range is in order and both of its ends lie inside [Min, Max] (a range that is not a
    // number holds to nothing).
    bool Holds(const RangedFloat& range) const
    {
        return range.minValue <= range.maxValue && range.minValue >= m_fMin && range.maxValue <= m_fMax;
    }
    bool Holds(const RangedInt& range) const
    {
        return range.minValue <= range.maxValue && static_cast<float>(range.minValue) >= m_fMin &&
               static_cast<float>(range.maxValue) <= m_fMax;
    }

private:
    float m_fMin;
    float m_fMax;
    float m_fIncrement;
};

class EnumFlagAttribute
{
public:
    EnumFlagAttribute() = default;
    explicit EnumFlagAttribute(int count) : columnCount(count) {}

    int columnCount = 0;
};
