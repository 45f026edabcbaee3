// Script commands of the missions: the developer functions of the mission manager.
//   `missions add-taps [N]`        500 (or N) more taps, this session's and the saved count
//   `missions new-daily`           a new daily set, picked as the daily reset picks one
//   `missions new-daily TYPE LEVEL` new daily sets until one holds TYPE at that daily level (at most
//                                  200 picks; the run fails when none does)

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "features/missions/cMissionManager.h"

#include <string>
#include <vector>

namespace
{
constexpr int MAX_PICKS = 200;

std::string Missions(ScriptRunner::Context&, const std::vector<std::string>& a, bool run)
{
    const std::string usage = "missions add-taps [N] | missions new-daily [TYPE LEVEL]";
    if (a.empty())
    {
        return "usage: " + usage;
    }
    long long level = -1;
    eMissionType type = eMissionType::COUNT;
    long long taps = 500;
    if (a[0] == "add-taps" && a.size() <= 2)
    {
        if (a.size() == 2 && (!ScriptArgs::WholeNumber(a[1], taps) || taps < 0 || taps > 1'000'000))
        {
            return "missions add-taps: the taps must be a whole number from 0 to 1000000, not '" + a[1] + "'";
        }
    }
    else if (a[0] == "new-daily" && a.size() == 1)
    {
    }
    else if (a[0] == "new-daily" && a.size() == 3)
    {
        type = cMissionManager::ParseMissionType(a[1]);
        if (type == eMissionType::COUNT)
        {
            return "missions new-daily: unknown mission type '" + a[1] + "'";
        }
        if (!ScriptArgs::WholeNumber(a[2], level) || level < 0)
        {
            return "missions new-daily: the level must be a whole number of 0 or more, not '" + a[2] + "'";
        }
    }
    else
    {
        return "usage: " + usage;
    }
    if (!run)
    {
        return {};
    }
    cMissionManager* missions = Main::MissionManager;
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (missions == nullptr || record == nullptr)
    {
        return "missions needs the mission manager and the player record (the Main scene)";
    }
    if (a[0] == "add-taps")
    {
        if (a.size() == 1)
        {
            missions->AddTaps();
        }
        else if (cSaveDataStats* stats = Main::SaveDataStats())
        {
            stats->IncreaseStat(cSaveDataStats::eStats::TAPPED, static_cast<std::int32_t>(taps), true);
        }
        return {};
    }
    for (int pick = 0; pick < MAX_PICKS; ++pick)
    {
        missions->DebugNewDailyMissions();
        if (type == eMissionType::COUNT ||
            record->GetDailyMissionLevel(static_cast<std::int32_t>(type)) == static_cast<std::int32_t>(level))
        {
            return {};
        }
    }
    return "missions new-daily: no daily set of " + std::to_string(MAX_PICKS) + " held " + a[1] +
           " at level " + a[2];
}
} // namespace

void RegisterMissionCommands()
{
    ScriptRunner::RegisterCommand("missions", Missions);
}
