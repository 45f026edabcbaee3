// Script commands of the save data.

#include "app/ScriptRunner.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataManager.h"

#include <string>
#include <vector>

void RegisterSaveDataCommands()
{
    // `save`: a full save now, as the time loop's timed save makes one.
    ScriptRunner::RegisterCommand(
        "save",
        [](ScriptRunner::Context&, const std::vector<std::string>& a, bool run) -> std::string
        {
            if (!a.empty())
                return "usage: save";
            if (!run)
                return {};
            if (Main::SaveDataManager == nullptr)
                return "save needs the save-data manager (the Main scene)";
            if (!Main::SaveDataManager->SaveGame())
                return "the save did not complete (see the log)";
            return {};
        });
}
