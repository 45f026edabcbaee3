/*
 * Adds the player's level, XP and level progress to the state dump when the registered callback
 * runs. Without an XP manager the whole entry is null, while a missing player record only turns
 * the XP into 0.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/xp/cXPManager.h"

#include <cmath>

namespace HeadlessDump
{
void RegisterXPSection()
{
    AddSection("xp",
               [](nlohmann::ordered_json& out)
               {
                   const cXPManager* xp = Main::XPManager;
                   if (xp == nullptr)
                   {
                       out["xp"] = nullptr;
                       return;
                   }
                   const cSaveDataPlayer* record = Main::SaveDataPlayer();
                   out["xp"] = {{"level", xp->GetCurrentLevel()},
                                {"xp", record != nullptr ? record->GetXp() : 0},
                                {"progress", std::round(xp->GetCurrentLevelProgress() * 10000.0) / 10000.0}};
               });
}
} // namespace HeadlessDump
