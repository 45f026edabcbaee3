#pragma once
// The achievements component (Main.SaveDataComponentAchievements; the record through
// Main::SaveDataAchievements()): progress towards the platform achievements in percent, sent to
// the game services when it changes. Features report progress whenever their count moves; the
// changed values go out at once (forceSubmit) or, far more often, together at the end of the frame
// (SubmitAtEndOfFrame), so that several reports in one frame make one submission. A value is sent
// again only when it changes again, whether or not the platform took it.

#include "core/savedata/cSaveDataAchievements.h"
#include "core/savedata/cSaveDataComponent.h"

#include <array>
#include <cstdint>

class cSaveDataComponent_Achievements : public cSaveDataComponentOf<cSaveDataAchievements>
{
public:
    using cSaveDataAchievements = ::cSaveDataAchievements;

    // The achievements and their names (the ids the game services know them by).
    class cAchievements
    {
    public:
        enum class eAchievements : std::int32_t
        {
            REACH_LEVEL_10 = 0,
            REACH_LEVEL_25 = 1,
            REACH_LEVEL_50 = 2,
            UNLOCK_TIER_12 = 3,
            UNLOCK_TIER_40 = 4,
            VIP_SERVED = 5,
            SERVE_200_CUSTOMERS = 6,
            MERGE_1337_CAKES = 7,
            TAP_9001_TIMES = 8,
            GET_5000_LIKES = 9,
            ACHIEVEMENT_COUNT = 10,
        };

        static constexpr int NumAchievements = static_cast<int>(eAchievements::ACHIEVEMENT_COUNT);
        // The enumerator name of an index ("REACH_LEVEL_10"); empty outside the table.
        static const char* GetName(int index);
    };
    using eAchievements = cAchievements::eAchievements;

    // Progress changed since the last submission.
    std::array<bool, cAchievements::NumAchievements> m_bAchievementChanged{};
    // Submit the changed achievements at the end of this frame.
    bool m_bSubmitAchievementAtEndOfFrame = false;

    // Registers in Main, clears the changed flags and makes the default record.
    void Awake() override;
    // Starts the end-of-frame submission step.
    void Start() override;

    // Stores progress (a fraction, held to 0..1) as a percent; true when the stored value changed.
    // With forceSubmit the changed achievements are sent at once. An index outside the table
    // changes nothing.
    bool SetAchievementProgress(int index, float progress, bool forceSubmit);
    bool SetAchievementProgress(eAchievements achievement, float progress, bool forceSubmit)
    {
        return SetAchievementProgress(static_cast<int>(achievement), progress, forceSubmit);
    }
    // Asks for the changed achievements to be sent at the end of the frame.
    void SubmitAtEndOfFrame() { m_bSubmitAchievementAtEndOfFrame = true; }
    // Sends every changed achievement in one submission (none when nothing changed) and clears the
    // end-of-frame request.
    void SubmitAchievements();
    // Sends again every achievement stored at 1 percent or more.
    void ResubmitCompletedAchievements();
    // Makes sure a record is held; the record is made with the component, so there is nothing to do.
    void Load() {}

    // Also holds the loaded percentages within 0 to 100.
    bool ObjectToSaveData(const Nrbf::Graph& graph, std::string& error) override;

private:
    Routine SubmitAtEndOfEachFrame();
};
