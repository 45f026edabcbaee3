/*
 * Adds the gem balance, the gem store request count, the statistics and the achievements to the
 * state dump. Registration only hands AddSection a callback; the callback reads the Main pointers
 * when it runs, so the values are those of that moment. The two helpers turn a record into a JSON
 * object keyed by name. They take references, so the callback has to do the null checks before
 * calling them.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataStats.h"

namespace HeadlessDump
{
namespace
{
// Each counter by name: this run's and the save's.
nlohmann::ordered_json StatsJson(const cSaveDataStats& stats)
{
    using eStats = cSaveDataStats::eStats;
    using eStatType = cSaveDataStats::eStatType;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int i = 0; i < static_cast<int>(eStats::STAT_COUNT); ++i)
    {
        const auto stat = static_cast<eStats>(i);
        const char* name = cSaveDataStats::GetStatName(stat);
        // Counters with an empty name are left out; otherwise they would all share one key and
        // overwrite each other.
        if (*name == '\0')
        {
            continue;
        }
        out[name] = {{"session", stats.GetStatAsFloat(stat, eStatType::THIS_SESSION)},
                     {"saved", stats.GetStatAsFloat(stat, eStatType::SAVE_STAT)}};
    }
    return out;
}

// Each achievement's stored percent by name.
nlohmann::ordered_json AchievementsJson(const cSaveDataAchievements& record)
{
    using cAchievements = cSaveDataComponent_Achievements::cAchievements;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int i = 0; i < cAchievements::NumAchievements; ++i)
    {
        out[cAchievements::GetName(i)] = record.GetProgress(i);
    }
    return out;
}
} // namespace

void RegisterStoreSection()
{
    AddSection("store",
               [](nlohmann::ordered_json& out)
               {
                   const cCurrencyDealer* gems = Main::Gems;
                   // A missing dealer gives null here but 0 for the request count below, so only
                   // the null tells "no dealer" from "nothing happened yet".
                   out["gems"] = gems == nullptr ? nlohmann::ordered_json(nullptr)
                                                 : nlohmann::ordered_json(gems->BalanceToReport());
                   out["gemStoreRequests"] = gems == nullptr ? 0 : gems->GemStoreRequests();
                   const cSaveDataStats* stats = Main::SaveDataStats();
                   out["stats"] = stats == nullptr ? nlohmann::ordered_json(nullptr) : StatsJson(*stats);
                   const cSaveDataAchievements* achievements = Main::SaveDataAchievements();
                   out["achievements"] = achievements == nullptr ? nlohmann::ordered_json(nullptr)
                                                                 : AchievementsJson(*achievements);
               });
}
} // namespace HeadlessDump
