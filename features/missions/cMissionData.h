#pragma once
// One mission type's definition (editor data, an entry of data/config/missions.json) and the rules
// the mission cards read from it: the current level, its target and reward, the progress and the
// texts. Every answer reads the player record (Main.SaveDataPlayer) and the statistics record.
//
// Rules:
// - `daily` chooses the daily side (the level picked for today, measured from the statistic's value
//   at the pick) or the standard side (the ladder of levels, collected one at a time).
// - A current level outside its list (no daily pick, every standard level collected, an empty list)
//   reads a target, a statistic and a reward of 0 and a progress of 0: nothing is ever read past a
//   list's end.
// - Without a player record every level is -1 (daily) or 0 (standard) and every statistic 0.

#include "core/savedata/SavedFeatureTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One level of a mission: the value to reach, the gems it pays and (standard levels) its title.
class cMissionLevelInfo
{
public:
    std::int32_t m_iTarget = 0;
    std::int32_t m_iReward = 0;
    std::string m_Title; // localisation term of a standard level's title

    template <class V> void Visit(V& v)
    {
        v("m_iTarget", m_iTarget);
        v("m_iReward", m_iReward);
        v("m_Title", m_Title);
    }
};

class cMissionData
{
public:
    eMissionType m_MissionType = eMissionType::CAKE_TIER;
    std::string m_MissionDescriptionText;             // description term (plural form)
    std::string m_MissionDescriptionSingularText;     // used when the shown target is 1
    std::string m_MissionDailyTitleText;              // the daily mission's title term
    std::vector<cMissionLevelInfo> m_LevelInfos;      // standard levels in order (may be empty)
    std::vector<cMissionLevelInfo> m_DailyLevelInfos; // daily levels to pick from (may be empty)

    template <class V> void Visit(V& v)
    {
        v("m_MissionType", m_MissionType);
        v("m_MissionDescriptionText", m_MissionDescriptionText);
        v("m_MissionDescriptionSingularText", m_MissionDescriptionSingularText);
        v("m_MissionDailyTitleText", m_MissionDailyTitleText);
        v("m_LevelInfos", m_LevelInfos);
        v("m_DailyLevelInfos", m_DailyLevelInfos);
    }

    // The number of daily or standard levels.
    std::int32_t GetLevelInfoCount(bool daily) const;
    // Daily: the level picked for today (-1 when none); standard: the number of levels collected.
    std::int32_t GetCurrentLevel(bool daily) const;
    // Every standard level is collected.
    bool HasFinishedLevels() const;
    // The current level's target; a daily one plus the statistic's value at the pick when asked.
    std::int32_t GetCurrentTarget(bool daily, bool addStartingAmount) const;
    // The type's measured value; 0 when the current level is outside the list.
    std::int32_t GetCurrentStat(bool daily) const;
    // The statistic's value when today's set was picked (0 on the standard side).
    std::int32_t GetStartingStat(bool daily) const;
    // stat / target, clamped to 0..1 (0 when the current level is outside the list).
    float GetCurrentLevelProgress(bool daily) const;
    // The same progress, and the card's progress text ("{0}/{1}" filled): a daily mission counts
    // from its pick, tiers and XP levels of a standard mission are shown counted from 1.
    float GetCurrentLevelProgress(bool daily, std::string& progressText,
                                  const std::string& progressTerm) const;
    // The progress is 1 and the reward is still to collect.
    bool NeedsCollecting(bool daily) const;
    // The current level's gems; 0 when it is outside the list.
    std::int32_t GetCurrentReward(bool daily) const;
    // The daily title, or the current (else the last) standard level's title, translated ("error"
    // when the term has no translation).
    std::string GetTitle(bool daily, const std::string& forceLanguage = {}) const;
    // The description with its target, bonus multiplier and tier filled in.
    std::string GetCurrentDescription(bool daily) const;

    // The value this type measures right now (the table of mission types).
    std::int32_t MeasuredValue() const;

private:
    const cMissionLevelInfo* CurrentLevelInfo(bool daily) const;
};
