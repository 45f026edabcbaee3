#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/tutorial/cFTUEManager.h"

namespace HeadlessDump
{
namespace
{
// The player's flags by setting name, and the completed flag of each tutorial type by name.
nlohmann::ordered_json PlayerJson(const cSaveDataPlayer& player)
{
    using ePlayerSettings = cSaveDataPlayer::ePlayerSettings;
    nlohmann::ordered_json out;
    out["level"] = player.GetLevel();
    out["xp"] = player.GetXp();
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (int i = 1; i < static_cast<int>(ePlayerSettings::PLAYER_SETTINGS_COUNT); ++i)
    {
        const auto setting = static_cast<ePlayerSettings>(i);
        settings[cSaveDataPlayer::SettingName(setting)] = player.GetPlayerSetting(setting);
    }
    out["settings"] = std::move(settings);
    nlohmann::ordered_json tutorials = nlohmann::ordered_json::object();
    for (int i = 0; i < static_cast<int>(cFTUEManager::eType::COUNT); ++i)
    {
        // The stored flag itself: the tutorial switch does not change what the save holds.
        tutorials[cFTUEManager::TypeName(static_cast<cFTUEManager::eType>(i))] =
            player.m_bTutorialCompleted[static_cast<std::size_t>(i)];
    }
    out["tutorials"] = std::move(tutorials);
    return out;
}
} // namespace

void RegisterSaveDataSection()
{
    AddSection("savedata",
               [](nlohmann::ordered_json& out)
               {
                   cSaveDataManager* manager = Main::SaveDataManager; // the count waits for a save under way
                   out["savedataVersion"] = manager == nullptr
                                                ? nlohmann::ordered_json(nullptr)
                                                : nlohmann::ordered_json(manager->GetSaveDataVersion());
                   const cSaveDataPlayer* player = Main::SaveDataPlayer();
                   out["player"] = player == nullptr ? nlohmann::ordered_json(nullptr) : PlayerJson(*player);
               });
}
} // namespace HeadlessDump
