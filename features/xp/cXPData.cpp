/*
 * Tests the XP table level by level and returns each broken rule as a line of text, leaving the
 * table itself unchanged. The tests are mostly independent, so a single level can add several
 * problems, and an empty result means the table keeps the rules.
 */
#include "features/xp/cXPData.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> cXPData::CheckValues(std::int32_t vipExtraSlots) const
{
    std::vector<std::string> problems;
    if (m_Levels.empty())
    {
        problems.push_back("m_Levels: needs at least one level");
        return problems;
    }
    // A negative count is taken as 0, so it cannot lift the limit above 16. With 2 extra slots a
    // level may open at most 14 of its own.
    const std::int32_t extra = std::max(vipExtraSlots, 0);
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
    {
        const cXPLevel& level = m_Levels[i];
        const std::string at = "m_Levels[" + std::to_string(i) + "].";
        if (level.m_XP <= 0)
        {
            problems.push_back(at + "m_XP: must be above 0 (every merge would be a level-up)");
        }
        const cCurrencyTier& reward = level.m_Reward;
        // NaN compares false with everything, so isfinite has to catch it. The test below spares
        // level 0, which may pay nothing because play starts there.
        if (reward.m_Tier < 0 || !std::isfinite(reward.m_Currency) || reward.m_Currency < 0.0)
        {
            problems.push_back(at + "m_Reward: must be a finite amount of coins, not negative");
        }
        else if (i > 0 && reward.m_Currency <= 0.0)
        {
            problems.push_back(at + "m_Reward: a level that is reached must pay some coins");
        }
        if (level.m_MergingSlots < 2)
        {
            problems.push_back(at + "m_MergingSlots: needs at least 2 (one slot cannot merge)");
        }
        if (level.m_MergingSlots > BOARD_SLOTS - extra)
        {
            problems.push_back(at + "m_MergingSlots: with the " + std::to_string(extra) +
                               " VIP slots it must fit the board's " + std::to_string(BOARD_SLOTS) +
                               " slots (at most " + std::to_string(BOARD_SLOTS - extra) + ")");
        }
        if (level.m_EarningSlots < 1)
        {
            problems.push_back(at + "m_EarningSlots: needs at least 1 table");
        }
        // Only neighbours are compared: slots of 6, 5, 5 give one problem, at index 1.
        if (i > 0)
        {
            const cXPLevel& previous = m_Levels[i - 1];
            if (level.m_MergingSlots < previous.m_MergingSlots)
            {
                problems.push_back(
                    at + "m_MergingSlots: fewer than the level before (a closed slot strands its cake)");
            }
            if (level.m_EarningSlots < previous.m_EarningSlots)
            {
                problems.push_back(at + "m_EarningSlots: fewer than the level before");
            }
        }
    }
    return problems;
}
