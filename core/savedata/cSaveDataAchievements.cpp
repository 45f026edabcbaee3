/*
 * Bounds-checked reads of the achievement percentages, and their repair after a load.
 */
#include "core/savedata/cSaveDataAchievements.h"

#include <algorithm>
#include <cmath>

float cSaveDataAchievements::GetProgress(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_AchievementProgressData.size())
    {
        return 0.0f;
    }
    return m_AchievementProgressData[static_cast<std::size_t>(index)];
}

void cSaveDataAchievements::FixSaveData()
{
    for (float& percent : m_AchievementProgressData)
    {
        // NaN is tested first because std::clamp would pass it through; 130 becomes 100, -5
        // becomes 0.
        percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    }
}
