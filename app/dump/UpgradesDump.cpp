/*
 * Writes the upgrade system's state into the dump: each level's progress, the decor shown for each
 * upgrade, the category effects and the stage of the swap animation. The registered callback reads
 * everything from the one upgrade manager and changes nothing in it. Enum values go out as text
 * through the name tables, and fractions are rounded to four decimals, so that float noise does
 * not show up in the output.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"

#include <array>
#include <cmath>

namespace HeadlessDump
{
namespace
{
using eTypes = cUpgradeManager::eUpgradeTypes;
using eState = cUpgradeManager::eState;

constexpr std::array<EnumName<eTypes>, 10> TYPE_NAMES{{{eTypes::COUNTERS, "COUNTERS"},
                                                       {eTypes::BOOTHS, "BOOTHS"},
                                                       {eTypes::CLOCK, "CLOCK"},
                                                       {eTypes::CLUTTER, "CLUTTER"},
                                                       {eTypes::JUKEBOX, "JUKEBOX"},
                                                       {eTypes::WINDOW, "WINDOW"},
                                                       {eTypes::REGISTER, "REGISTER"},
                                                       {eTypes::WALLS, "WALLS"},
                                                       {eTypes::WAITER, "WAITER"},
                                                       {eTypes::STOOLS, "STOOLS"}}};
constexpr std::array<EnumName<eState>, 3> STATE_NAMES{
    {{eState::LOCKED, "LOCKED"}, {eState::UNLOCKING, "UNLOCKING"}, {eState::UNLOCKED, "UNLOCKED"}}};
// Indexed by the numeric value of m_UnlockState, unlike the two tables above, which pair each name
// with its enumerator. The order here must therefore follow the enum's values.
constexpr std::array<const char*, 5> SWAP_NAMES{"IDLE", "OBJECTS_SCALE_DOWN", "UPGRADE_EXIT", "UPGRADE_ENTER",
                                                "OBJECTS_SCALE_UP"};

// Widens to double before rounding, because a float near 1.15 would otherwise print as
// 1.149999976: times 10000 it is 11499.99976, which rounds to 11500 and gives 1.15.
double Rounded(float value)
{
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}
} // namespace

void RegisterUpgradesSection()
{
    AddSection(
        "upgrades",
        [](nlohmann::ordered_json& out)
        {
            const cUpgradeManager* manager = Main::UpgradeManager;
            if (manager == nullptr)
            {
                // The key is still written when there is no manager, so a reader finds null and
                // not a missing entry.
                out["upgrades"] = nullptr;
                return;
            }
            nlohmann::ordered_json levels = nlohmann::ordered_json::array();
            for (const cUpgradeLevelData& level : manager->m_UpgradeData.m_LevelDatas)
            {
                // Only used for a level that is unlocking; in the other states timeLeft is null.
                // Part seconds round up and the floor is zero: 12.3 gives 13, and an overdue -2.5
                // gives 0.
                const double left = level.GetTimeRemaining();
                levels.push_back({{"id", level.m_ID},
                                  {"type", EnumNames::Name(TYPE_NAMES, level.m_Type)},
                                  {"level", level.m_Level},
                                  {"state", EnumNames::Name(STATE_NAMES, level.GetState())},
                                  {"timeLeft", level.GetState() == eState::UNLOCKING
                                                   ? nlohmann::ordered_json(std::max(0.0, std::ceil(left)))
                                                   : nlohmann::ordered_json(nullptr)}});
            }
            nlohmann::ordered_json decor = nlohmann::ordered_json::object();
            for (const cUpgrade& upgrade : manager->m_Upgrades)
            {
                const GameObject* shown = upgrade.ShownObject();
                // Keyed by type name, so if two upgrades shared a type the later one would replace
                // the earlier. The shown object may be null, which is kept as null.
                decor[EnumNames::Name(TYPE_NAMES, upgrade.m_Type)] = {
                    {"level", upgrade.GetLevel()},
                    {"shown", shown != nullptr ? nlohmann::ordered_json(shown->Name())
                                               : nlohmann::ordered_json(nullptr)}};
            }
            // The cast to an unsigned type lets one comparison guard the lookup below: a value
            // past the end gives "?", and a negative one would wrap to a huge number and do the
            // same.
            const auto swap = static_cast<std::size_t>(manager->m_UnlockState);
            out["upgrades"] = {
                {"levels", levels},
                {"decor", decor},
                {"effects",
                 {{"EARNINGS",
                   Rounded(manager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::EARNINGS))},
                  {"COST_REDUCTION",
                   Rounded(manager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::COST_REDUCTION))},
                  {"TAPPING",
                   Rounded(manager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::TAPPING))}}},
                {"progress", std::round(manager->m_UpgradeData.GetNextUpgradeProgress() * 10000.0) / 10000.0},
                {"reachedIndex", manager->m_UpgradeData.GetUpgradeReachedIndex()},
                {"swap", swap < SWAP_NAMES.size() ? SWAP_NAMES[swap] : "?"}};
        });
}
} // namespace HeadlessDump
