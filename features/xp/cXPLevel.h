#pragma once
// One XP level of the table (a plain record). Levels count from 0: the list index is the level.

#include "core/currency/cCurrencyTier.h"

#include <cstdint>

class cXPLevel
{
public:
    std::int32_t m_XP = 0;           // XP needed to leave this level for the next one
    cCurrencyTier m_Reward;          // coins paid when this level is reached
    std::int32_t m_EarningSlots = 8; // restaurant tables open at this level
    std::int32_t m_MergingSlots = 6; // merge-board slots open at this level

    template <class V> void Visit(V& v)
    {
        v("m_XP", m_XP);
        v("m_Reward", m_Reward);
        v("m_EarningSlots", m_EarningSlots);
        v("m_MergingSlots", m_MergingSlots);
    }
};
