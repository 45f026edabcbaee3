#include "core/savedata/cSaveDataStats.h"

#include "core/Main.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "engine/Log.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<const char*, static_cast<std::size_t>(cSaveDataStats::eStats::STAT_COUNT)> STAT_NAMES = {
    "PREMIUM_CUSTOMERS_ACTIVATED",
    "PREMIUM_CUSTOMER_SUCCESS",
    "TAPPED",
    "BOUGHT_ITEM",
    "BOUGHT_UPGRADE",
    "MERGED_ITEM",
    "OPENED_STANDARD_BOX",
    "OPENED_SHOP_BOUGHT_BOX",
    "OPENED_MYSTERY_BOX",
    "DOUBLE_INCOME_TIER_1_VIDEO_WATCHED",
    "DOUBLE_INCOME_TIER_2_VIDEO_WATCHED",
    "DOUBLE_INCOME_TIER_3_VIDEO_WATCHED",
    "DOUBLE_INCOME_TIER_4_VIDEO_WATCHED",
    "ITEMS_DROPPED_IN_BIN",
    "UPGRADE_CHANCES_SHOWN",
    "UPGRADE_CHANCES_TAKEN",
    "REWARDED_VIDEO_WATCHED",
    "SERVED_CUSTOMERS",
    "",
    "WELCOME_BACK_SHOWN",
    "WELCOME_BACK_VIDEO_WATCHED",
    "WELCOME_BACK_GEMS_SPENT",
    "BALLOONS_ACTIVATED",
    "BALLOONS_POPPED",
    "BALLOON_GEM_PURCHASE",
    "BALLOON_VIDEO_WATCHED",
    "SPINNER_VIDEO_WATCHED",
    "SPINNER_GEM_PURCHASE",
    "BOOST_6HR_PURCHASED",
    "BOOST_12HR_PURCHASED",
    "BOOST_24HR_PURCHASED",
};

std::size_t IndexOf(cSaveDataStats::eStats stat)
{
    return static_cast<std::size_t>(stat);
}
} // namespace

bool cSaveDataStats::CheckStat(eStats stat)
{
    const auto index = static_cast<std::int32_t>(stat);
    if (index < 0 || index >= static_cast<std::int32_t>(eStats::STAT_COUNT))
    {
        Log::Error("Trying to access an out of bounds stat");
        return false;
    }
    return true;
}

cSaveDataStats::Counters* cSaveDataStats::ArrayOf(eStatType statType)
{
    switch (statType)
    {
    case eStatType::THIS_SESSION:
        return &m_ThisSessionStats;
    case eStatType::SAVE_STAT:
        return &m_SaveStats;
    default:
        return nullptr;
    }
}

const cSaveDataStats::Counters* cSaveDataStats::ArrayOf(eStatType statType) const
{
    return const_cast<cSaveDataStats*>(this)->ArrayOf(statType);
}

void cSaveDataStats::IncreaseStat(eStats stat, float amount, bool overwriteSaveData)
{
    if (!CheckStat(stat))
    {
        return;
    }
    m_ThisSessionStats[IndexOf(stat)] += amount;
    if (overwriteSaveData)
    {
        m_SaveStats[IndexOf(stat)] += amount;
    }
}

void cSaveDataStats::IncreaseStat(eStats stat, std::int32_t amount, bool overwriteSaveData)
{
    IncreaseStat(stat, static_cast<float>(amount), overwriteSaveData);
}

void cSaveDataStats::SetStat(eStats stat, float value, bool overwriteSaveData)
{
    if (!CheckStat(stat))
    {
        return;
    }
    m_ThisSessionStats[IndexOf(stat)] = value;
    if (overwriteSaveData)
    {
        m_SaveStats[IndexOf(stat)] = value;
    }
}

void cSaveDataStats::SetStat(eStats stat, std::int32_t value, bool overwriteSaveData)
{
    SetStat(stat, static_cast<float>(value), overwriteSaveData);
}

void cSaveDataStats::SetStat(eStats stat, std::int32_t value, eStatType statType)
{
    if (!CheckStat(stat))
    {
        return;
    }
    if (Counters* array = ArrayOf(statType))
    {
        (*array)[IndexOf(stat)] = static_cast<float>(value);
    }
}

std::int32_t cSaveDataStats::GetStatAsInt(eStats stat, eStatType statType) const
{
    return Saturating::FromDouble(GetStatAsFloat(stat, statType));
}

float cSaveDataStats::GetStatAsFloat(eStats stat, eStatType statType) const
{
    const Counters* array = ArrayOf(statType);
    if (array == nullptr)
    {
        Log::Error("Trying to access an undefined stat: {}", static_cast<std::int32_t>(stat));
        return 0.0f;
    }
    if (!CheckStat(stat))
    {
        return 0.0f;
    }
    return (*array)[IndexOf(stat)];
}

void cSaveDataStats::ResetToDefault()
{
    m_ThisSessionStats.fill(0.0f);
    m_SaveStats.fill(0.0f);
}

void cSaveDataStats::ResetThisSessionStats()
{
    m_ThisSessionStats.fill(0.0f);
}

void cSaveDataStats::FixSaveData()
{
    for (Counters* array : {&m_ThisSessionStats, &m_SaveStats})
    {
        for (float& value : *array)
        {
            if (!std::isfinite(value))
            {
                value = 0.0f;
            }
        }
    }
}

void cSaveDataStats::CheckAchievements() const
{
    if (Main::SaveDataComponentAchievements != nullptr)
    {
        Main::SaveDataComponentAchievements->ResubmitCompletedAchievements();
    }
}

const char* cSaveDataStats::GetStatName(eStats stat)
{
    const auto index = static_cast<std::int32_t>(stat);
    if (index < 0 || index >= static_cast<std::int32_t>(STAT_NAMES.size()))
    {
        return "";
    }
    return STAT_NAMES[static_cast<std::size_t>(index)];
}
