#pragma once
// The achievements record: progress in percent (0 to 100) towards each platform achievement, by
// achievement index. The array always holds m_NumProgress entries (a shorter saved array fills the
// front); entries past the game's achievements stay 0.

#include "core/savedata/cSaveDataComponent.h"

#include <array>

class cSaveDataAchievements : public cSaveDataComponent::cSaveData
{
public:
    // Saved under the save-data framework's namespace, as the store and statistics records are not.
    static constexpr const char* TYPE_NAME =
        "Trevalk.SaveData.cSaveDataComponent_Achievements+cSaveDataAchievements";

    // Room in the progress array (not saved).
    static constexpr std::size_t m_NumProgress = 128;

    std::array<float, m_NumProgress> m_AchievementProgressData{};

    template <class V> void Visit(V& v) { v("m_AchievementProgressData", m_AchievementProgressData); }

    // The stored percent of an index; 0 outside the array.
    float GetProgress(int index) const;
    // After a load: holds every value within 0 to 100 (one that is not a number becomes 0), so a
    // damaged file cannot send nonsense on to the game services.
    void FixSaveData();
};
