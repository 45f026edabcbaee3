#pragma once
// Missions and daily missions (Main.MissionManager): the ten mission definitions (editor data,
// data/config/missions.json), the daily pick, the daily reset and the analytics of reached missions.
// The missions page (cMissionScreen) shows the missions and pays their rewards.
//
// Rules:
// - What the player has collected, today's set, the statistics' values at the pick, the target tier
//   and the next reset live in the player record and survive restarts; m_bHasDailyMissions is found
//   again from the record.
// - The reset runs only when something asks for the remaining time (the manager's first frame when
//   missions are unlocked, and the missions page's daily tab while it shows). One check resets at
//   most once and stamps the next reset in the future, so a clock moved forward by days brings one
//   new set, and a clock moved back brings none (the stamp simply lies further ahead).
// - A type is only ever picked when it has daily levels: an empty daily list is never drawn from,
//   and a bag with nothing in it fills no place.
// - A mission list that breaks its rules is logged and played as well as it can be (see
//   CheckValues; `--validate-data` rejects it).

#include "core/savedata/SavedFeatureTypes.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "features/missions/cMissionData.h"
#include "features/xp/cUnlockingManager.h"

#include <cstdint>
#include <string>
#include <vector>

class cMissionManager : public Component
{
public:
    // The mission types; the value indexes the player's mission arrays.
    using eMissionType = ::eMissionType;
    static constexpr std::int32_t TYPE_COUNT = static_cast<std::int32_t>(eMissionType::COUNT);
    static constexpr std::int32_t STANDARD_LEVELS = 7;

    // The definitions' data file inside the read-only data folder.
    static constexpr const char* DATA_FILE = "config/missions.json";

    // The data file's record: the ten missions in type order and the progress term.
    struct cMissionsFile
    {
        std::vector<cMissionData> m_AllMissions;
        std::string m_ProgressText = "UI/Missions/General/Progress";

        template <class V> void Visit(V& v)
        {
            v("m_AllMissions", m_AllMissions);
            v("m_ProgressText", m_ProgressText);
        }
    };

    std::vector<cMissionData> m_AllMissions;
    std::string m_ProgressText = "UI/Missions/General/Progress";
    bool m_bHasDailyMissions = false;
    DateTime m_DailyPlayTime; // the next daily reset, loaded from the record

    // The enumerator name of a type ("TAPPING"), "COUNT" past the last one.
    static const char* MissionTypeName(eMissionType type);
    // The type of an enumerator name; COUNT for an unknown one.
    static eMissionType ParseMissionType(std::string_view name);

    // The broken rules of a mission list, each naming its entry and field.
    static std::vector<std::string> CheckValues(const std::vector<cMissionData>& missions);

    // The list entry of the type; none for COUNT or a type the list does not hold.
    const cMissionData* GetMissionData(eMissionType type) const;

    // Picks a daily set when none exists, then returns GetDailyMissionTimeRemaining.
    double UpdateDailyMissions();
    // Seconds to the next daily reset; runs the reset (once) when the time is up.
    double GetDailyMissionTimeRemaining();
    // Picks a new daily set and raises cEventManager::OnDailyMissionsRefreshed.
    void PickDailyMissions();
    // Loads m_DailyPlayTime from the record's stamp.
    void SetDailyPlayTime();
    // Reports reached missions to analytics, once each (the record keeps what was sent).
    void CheckMissionCompleteAnalytics();

    // Developer: a new daily set, and the page's reward panel refreshed.
    void DebugNewDailyMissions();
    // Developer: the page shows every daily card not yet completed as ready to collect.
    void CompleteAllDailyMissions();
    // Developer: 500 more of TAPPED, BOUGHT_ITEM, MERGED_ITEM, PREMIUM_CUSTOMER_SUCCESS and
    // OPENED_MYSTERY_BOX (this session's and the saved value).
    void AddTaps();
    void AddPurchases();
    void AddCakeMerges();
    void AddVIPCustomerServes();
    void AddMysteryBoxOpens();

    // How many daily sets have been picked since the manager was created (the headless dump).
    std::int32_t GetDailyPickCount() const { return m_iDailyPicks; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnUnlock(cUnlockingManager::eUnlockType type);
    // The daily period in seconds (the configuration's, a day when it is not usable).
    static std::int32_t DailyPeriod();
    std::int32_t m_iDailyPicks = 0;
};
