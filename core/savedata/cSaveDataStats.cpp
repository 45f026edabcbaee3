/*
 * Every counter lives at the same index in two float arrays, and each access goes through the same
 * two gates: CheckStat turns down a bad index, and ArrayOf turns a type into one of the arrays.
 * The writers change the session array, the saved one, or both, and IncreaseStat then gives the
 * badge manager a chance to react. The integer overloads convert and hand over to the float
 * versions where one exists, so the checks stay in one place. FixSaveData belongs after a load and
 * before the counters are used in sums.
 */
#include "core/savedata/cSaveDataStats.h"

#include "core/Main.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "features/badges/cCTAManager.h"

#include <cmath>

namespace
{
// Value 18 has no row because no enumerator carries it. A new counter needs a row here as well as
// its enumerator, or GetStatName has no text for it.
constexpr EnumName<cSaveDataStats::eStats> STAT_NAMES[] = {
    {cSaveDataStats::eStats::PREMIUM_CUSTOMERS_ACTIVATED, "PREMIUM_CUSTOMERS_ACTIVATED"},
    {cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS, "PREMIUM_CUSTOMER_SUCCESS"},
    {cSaveDataStats::eStats::TAPPED, "TAPPED"},
    {cSaveDataStats::eStats::BOUGHT_ITEM, "BOUGHT_ITEM"},
    {cSaveDataStats::eStats::BOUGHT_UPGRADE, "BOUGHT_UPGRADE"},
    {cSaveDataStats::eStats::MERGED_ITEM, "MERGED_ITEM"},
    {cSaveDataStats::eStats::OPENED_STANDARD_BOX, "OPENED_STANDARD_BOX"},
    {cSaveDataStats::eStats::OPENED_SHOP_BOUGHT_BOX, "OPENED_SHOP_BOUGHT_BOX"},
    {cSaveDataStats::eStats::OPENED_MYSTERY_BOX, "OPENED_MYSTERY_BOX"},
    {cSaveDataStats::eStats::DOUBLE_INCOME_TIER_1_VIDEO_WATCHED, "DOUBLE_INCOME_TIER_1_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::DOUBLE_INCOME_TIER_2_VIDEO_WATCHED, "DOUBLE_INCOME_TIER_2_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::DOUBLE_INCOME_TIER_3_VIDEO_WATCHED, "DOUBLE_INCOME_TIER_3_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::DOUBLE_INCOME_TIER_4_VIDEO_WATCHED, "DOUBLE_INCOME_TIER_4_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::ITEMS_DROPPED_IN_BIN, "ITEMS_DROPPED_IN_BIN"},
    {cSaveDataStats::eStats::UPGRADE_CHANCES_SHOWN, "UPGRADE_CHANCES_SHOWN"},
    {cSaveDataStats::eStats::UPGRADE_CHANCES_TAKEN, "UPGRADE_CHANCES_TAKEN"},
    {cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED, "REWARDED_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::SERVED_CUSTOMERS, "SERVED_CUSTOMERS"},
    {cSaveDataStats::eStats::WELCOME_BACK_SHOWN, "WELCOME_BACK_SHOWN"},
    {cSaveDataStats::eStats::WELCOME_BACK_VIDEO_WATCHED, "WELCOME_BACK_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::WELCOME_BACK_GEMS_SPENT, "WELCOME_BACK_GEMS_SPENT"},
    {cSaveDataStats::eStats::BALLOONS_ACTIVATED, "BALLOONS_ACTIVATED"},
    {cSaveDataStats::eStats::BALLOONS_POPPED, "BALLOONS_POPPED"},
    {cSaveDataStats::eStats::BALLOON_GEM_PURCHASE, "BALLOON_GEM_PURCHASE"},
    {cSaveDataStats::eStats::BALLOON_VIDEO_WATCHED, "BALLOON_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::SPINNER_VIDEO_WATCHED, "SPINNER_VIDEO_WATCHED"},
    {cSaveDataStats::eStats::SPINNER_GEM_PURCHASE, "SPINNER_GEM_PURCHASE"},
    {cSaveDataStats::eStats::BOOST_6HR_PURCHASED, "BOOST_6HR_PURCHASED"},
    {cSaveDataStats::eStats::BOOST_12HR_PURCHASED, "BOOST_12HR_PURCHASED"},
    {cSaveDataStats::eStats::BOOST_24HR_PURCHASED, "BOOST_24HR_PURCHASED"},
};

// Does no check of its own: a negative value would turn into a huge index, so callers run
// CheckStat first.
std::size_t IndexOf(cSaveDataStats::eStats stat)
{
    return static_cast<std::size_t>(stat);
}
} // namespace

// The limit is STAT_COUNT (31), not the array size of 50, so 31 to 49 are refused although the
// arrays have room. 18 passes and works as an ordinary counter.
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
    // The other overload only takes an address, so casting const away here changes nothing, and
    // the pointer becomes const again on return. One switch thus serves both.
    return const_cast<cSaveDataStats*>(this)->ArrayOf(statType);
}

// With session 2 and saved 40, adding 1 gives 3 and 41 when overwriteSaveData is true, and 3 and
// 40 when it is false.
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
    // The manager may not exist yet when a counter moves; the count is still kept. The call comes
    // after both additions, so the manager sees the new values.
    if (Main::CTAManager != nullptr)
    {
        Main::CTAManager->ShouldCheckCTA(); // a badge may follow this statistic
    }
}

void cSaveDataStats::IncreaseStat(eStats stat, std::int32_t amount, bool overwriteSaveData)
{
    IncreaseStat(stat, static_cast<float>(amount), overwriteSaveData);
}

// Unlike IncreaseStat, this replaces what was counted and does not ask for a badge check. With
// overwriteSaveData both arrays end up equal at this index.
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

// The third argument picks this overload: a scoped enumeration does not convert to bool, so it
// cannot be mistaken for the overwriteSaveData form.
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
    // The type is tested before the index, so a call with both wrong logs one line, not two.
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
    // The saved array stays as it is, so lifetime totals survive the start of a new session.
    m_ThisSessionStats.fill(0.0f);
}

void cSaveDataStats::FixSaveData()
{
    for (Counters* array : {&m_ThisSessionStats, &m_SaveStats})
    {
        for (float& value : *array)
        {
            // NaN plus any amount is NaN again, so a damaged counter would never recover by
            // counting. Finite values stay untouched, negative or fractional ones included.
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
    return EnumNames::Name(STAT_NAMES, stat, "");
}
