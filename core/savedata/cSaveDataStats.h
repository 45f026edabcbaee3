#pragma once
// The statistics record: what the player has done, counted twice, once for this run and once for
// the whole life of the save. Missions, the upgrade-chance offer, premium customers, achievements,
// the profile page and the attention badges read these counts.
//
// Rules:
// - Both arrays always hold exactly m_NumStats entries (a shorter saved array fills the front), so
//   no accessor can read or write out of range; only the first STAT_COUNT entries are used.
// - Counters are floats so that fractional amounts can be added; every game counter is whole.
//   GetStatAsInt cuts toward zero and saturates at the int32 limits (a damaged value of NaN reads 0).
// - Bad indices are logged ("Trying to access an out of bounds stat") and change nothing; this is
//   the one saved record whose accessors log.

#include "core/savedata/cSaveDataComponent.h"

#include <array>
#include <cstdint>

class cSaveDataStats : public cSaveDataComponent::cSaveData
{
public:
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Stats+cSaveDataStats";

    // The counters (index into both arrays).
    enum class eStats : std::int32_t
    {
        PREMIUM_CUSTOMERS_ACTIVATED = 0,
        PREMIUM_CUSTOMER_SUCCESS = 1,
        TAPPED = 2,
        BOUGHT_ITEM = 3,
        BOUGHT_UPGRADE = 4,
        MERGED_ITEM = 5,
        OPENED_STANDARD_BOX = 6,
        OPENED_SHOP_BOUGHT_BOX = 7,
        OPENED_MYSTERY_BOX = 8,
        DOUBLE_INCOME_TIER_1_VIDEO_WATCHED = 9,
        DOUBLE_INCOME_TIER_2_VIDEO_WATCHED = 10,
        DOUBLE_INCOME_TIER_3_VIDEO_WATCHED = 11,
        DOUBLE_INCOME_TIER_4_VIDEO_WATCHED = 12,
        ITEMS_DROPPED_IN_BIN = 13,
        UPGRADE_CHANCES_SHOWN = 14,
        UPGRADE_CHANCES_TAKEN = 15,
        REWARDED_VIDEO_WATCHED = 16,
        SERVED_CUSTOMERS = 17,
        // 18 is not used.
        WELCOME_BACK_SHOWN = 19,
        WELCOME_BACK_VIDEO_WATCHED = 20,
        WELCOME_BACK_GEMS_SPENT = 21,
        BALLOONS_ACTIVATED = 22,
        BALLOONS_POPPED = 23,
        BALLOON_GEM_PURCHASE = 24,
        BALLOON_VIDEO_WATCHED = 25,
        SPINNER_VIDEO_WATCHED = 26,
        SPINNER_GEM_PURCHASE = 27,
        BOOST_6HR_PURCHASED = 28,
        BOOST_12HR_PURCHASED = 29,
        BOOST_24HR_PURCHASED = 30,
        STAT_COUNT = 31,
    };

    // Which of the two counters.
    enum class eStatType : std::int32_t
    {
        THIS_SESSION = 0,
        SAVE_STAT = 1,
        COUNT = 2,
    };

    // Room in each array (not saved); entries from STAT_COUNT on are never written.
    static constexpr std::size_t m_NumStats = 50;

    std::array<float, m_NumStats> m_ThisSessionStats{};
    std::array<float, m_NumStats> m_SaveStats{};

    template <class V> void Visit(V& v)
    {
        v("m_ThisSessionStats", m_ThisSessionStats);
        v("m_SaveStats", m_SaveStats);
    }

    // Adds to the session counter and, with overwriteSaveData, to the saved one.
    void IncreaseStat(eStats stat, float amount, bool overwriteSaveData);
    void IncreaseStat(eStats stat, std::int32_t amount, bool overwriteSaveData);
    // Sets the session counter and, with overwriteSaveData, the saved one.
    void SetStat(eStats stat, float value, bool overwriteSaveData);
    void SetStat(eStats stat, std::int32_t value, bool overwriteSaveData);
    // Sets the counter of one type only; another type changes nothing.
    void SetStat(eStats stat, std::int32_t value, eStatType statType);

    // The counter cut toward zero, saturated at the int32 limits; 0 with a log line for a bad index.
    std::int32_t GetStatAsInt(eStats stat, eStatType statType) const;
    // The stored counter; 0 with a log line for a bad index.
    float GetStatAsFloat(eStats stat, eStatType statType) const;

    // Both arrays all 0.
    void ResetToDefault();
    // The session array all 0.
    void ResetThisSessionStats();
    // After a load: clears values that are not finite numbers (a damaged file), so that no sum
    // or comparison of a counter goes astray.
    void FixSaveData();
    // Asks the achievements to submit their completed ones again.
    void CheckAchievements() const;

    // The enumerator name of a counter ("MERGED_ITEM"), empty for 18 and values outside the table.
    static const char* GetStatName(eStats stat);

private:
    using Counters = std::array<float, m_NumStats>;

    // The array of a type, or null for a type other than 0 or 1.
    Counters* ArrayOf(eStatType statType);
    const Counters* ArrayOf(eStatType statType) const;
    // True for a counter of the table; logs the out-of-bounds line otherwise.
    static bool CheckStat(eStats stat);
};
