/*
 * Opens game features when the player's XP level reaches the level set for each.
 * StartUpUnlockCheck applies the state of every feature at once, while OnXPLevelChanged opens only
 * those whose level was passed since m_iCheckedLevel. Both go through Unlock, which switches the
 * pages concerned and then raises OnUnlock. The level-up screen's queries read the same levels but
 * change nothing.
 */
#include "features/xp/cUnlockingManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/EnumNames.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreScreen.h"
#include "interface/screens/cTitleScreen.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace
{
using eUnlockType = cUnlockingManager::eUnlockType;

constexpr EnumName<eUnlockType> TYPE_NAMES[] = {
    {eUnlockType::SHOP, "SHOP"},
    {eUnlockType::MISSIONS, "MISSIONS"},
    {eUnlockType::LIKESYSTEM_UPGRADES, "LIKESYSTEM_UPGRADES"},
    {eUnlockType::BOOSTS, "BOOSTS"},
    {eUnlockType::SPINNER, "SPINNER"},
};
// Indexed by the value of eUnlockType, so the order must match the enum. A list that is too short
// still compiles and leaves a null term at its end.
constexpr std::array<const char*, cUnlockingManager::UNLOCK_TYPES> UNLOCK_TERMS = {
    "UI/Chef/Unlocks/Store",  "UI/Chef/Unlocks/Missions", "UI/Chef/Unlocks/Upgrades",
    "UI/Chef/Unlocks/Boosts", "UI/Chef/Unlocks/Spinner",
};

bool IsType(std::int32_t index)
{
    return index >= 0 && index < cUnlockingManager::UNLOCK_TYPES;
}
} // namespace

const char* cUnlockingManager::UnlockTypeName(eUnlockType type)
{
    return EnumNames::Name(TYPE_NAMES, type, nullptr);
}

std::vector<std::string> cUnlockingManager::CheckValues(const std::vector<std::int32_t>& levels,
                                                        std::int32_t maxLevel)
{
    std::vector<std::string> problems;
    // A wrong count does not end the check; the levels that are there are still tested one by one.
    if (levels.size() != static_cast<std::size_t>(UNLOCK_TYPES))
    {
        problems.push_back("m_UnlockLevels: needs exactly " + std::to_string(UNLOCK_TYPES) +
                           " levels (SHOP, MISSIONS, LIKESYSTEM_UPGRADES, BOOSTS, SPINNER), has " +
                           std::to_string(levels.size()));
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        if (levels[i] < -1 || levels[i] > maxLevel)
        {
            const char* name = UnlockTypeName(static_cast<eUnlockType>(i));
            // An entry beyond the known types has no name and is reported by position, such as
            // m_UnlockLevels[5].
            const std::string key = name != nullptr ? std::string(".") + name : "[" + std::to_string(i) + "]";
            problems.push_back("m_UnlockLevels" + key + ": must be -1 to " + std::to_string(maxLevel) +
                               " (the XP table's last level)");
        }
    }
    return problems;
}

void cUnlockingManager::Awake()
{
    Main::UnlockManager = this;
    // Levels that are already set are kept; the file is read only when there are none.
    if (m_UnlockLevels.empty())
    {
        cUnlockLevelsFile file;
        Json::LoadDataFile(DATA_FILE, file);
        m_UnlockLevels = file.Levels();
    }
    // Gives each type exactly one entry: surplus levels are dropped and missing ones become -1.
    // Such a feature counts as unlocked from level 0 on and is never announced by a level-up.
    m_UnlockLevels.resize(static_cast<std::size_t>(UNLOCK_TYPES), -1);
    cEventManager::OnXPLevelChanged.Add(this, &cUnlockingManager::OnXPLevelChanged);
}

void cUnlockingManager::Start()
{
    // The record has loaded by now: the level found here is the one the game starts with.
    if (m_iCheckedLevel < 0)
    {
        // Skipped when StartUpUnlockCheck has already set the level, so that its result is not
        // replaced.
        m_iCheckedLevel = RecordLevel();
    }
}

void cUnlockingManager::OnDestroy()
{
    cEventManager::OnXPLevelChanged.Remove(this, &cUnlockingManager::OnXPLevelChanged);
    if (Main::UnlockManager == this)
    {
        Main::UnlockManager = nullptr;
    }
}

std::int32_t cUnlockingManager::RecordLevel()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // Without a record the player counts as level 0, so features set to -1 or 0 are open and the
    // others closed.
    return record != nullptr ? record->GetLevel() : 0;
}

std::int32_t cUnlockingManager::LevelOf(std::int32_t index) const
{
    // An index outside the list gives -1, which the level-up tests skip; IsUnlocked throws for it
    // instead.
    return index >= 0 && static_cast<std::size_t>(index) < m_UnlockLevels.size()
               ? m_UnlockLevels[static_cast<std::size_t>(index)]
               : -1;
}

bool cUnlockingManager::IsUnlocked(eUnlockType type) const
{
    const auto index = static_cast<std::int32_t>(type);
    // The second test matters before Awake has filled the list, when even a valid type has no
    // entry.
    if (!IsType(index) || static_cast<std::size_t>(index) >= m_UnlockLevels.size())
    {
        throw std::out_of_range("cUnlockingManager.IsUnlocked: no unlock type " + std::to_string(index));
    }
    return RecordLevel() >= m_UnlockLevels[static_cast<std::size_t>(index)];
}

void cUnlockingManager::Unlock(eUnlockType type, bool unlocked, bool instant)
{
    // A page that does not exist is passed over, yet OnUnlock is still raised for the feature.
    switch (type)
    {
    case eUnlockType::SHOP:
        // The title page's shop button (cTitleScreen::SetShopUnlocked) joins here with the main view.
        if (Main::TitleScreen != nullptr)
        {
            Main::TitleScreen->SetShopUnlocked(unlocked, instant);
        }
        break;
    case eUnlockType::MISSIONS:
        // The title page's missions button (cTitleScreen::SetMissionsUnlocked), then the daily
        // missions tab (cMissionScreen::UnlockDailyMissions), join here with those pages.
        if (Main::TitleScreen != nullptr)
        {
            Main::TitleScreen->SetMissionsUnlocked(unlocked, instant);
        }
        if (Main::MissionScreen != nullptr)
        {
            Main::MissionScreen->UnlockDailyMissions(unlocked, instant);
        }
        break;
    case eUnlockType::LIKESYSTEM_UPGRADES:
        if (Main::StoreScreen != nullptr)
        {
            Main::StoreScreen->UnlockUpgrades(unlocked, instant);
        }
        break;
    case eUnlockType::BOOSTS:
        if (Main::StoreScreen != nullptr)
        {
            Main::StoreScreen->UnlockBoosts(unlocked, instant);
        }
        break;
    case eUnlockType::SPINNER:
        // The title page's prize-wheel button (cTitleScreen::SetSpinnerUnlocked) joins here with the
        // main view.
        if (Main::TitleScreen != nullptr)
        {
            Main::TitleScreen->SetSpinnerUnlocked(unlocked, instant);
        }
        break;
    default:
        Log::Error("cUnlockingManager.Unlock: no unlock type {}", static_cast<int>(type));
        // Leaves before the event, so listeners never receive an unknown type.
        return;
    }
    // Raised after the pages have been switched, so listeners find them in their new state. The
    // start-up check raises it too, for every feature that is already open.
    if (unlocked)
    {
        OnUnlock.Raise(type);
    }
}

void cUnlockingManager::StartUpUnlockCheck()
{
    // The loop below covers everything up to this level, so the next level change only has to look
    // above it.
    m_iCheckedLevel = RecordLevel();
    for (std::int32_t i = 0; i < UNLOCK_TYPES; ++i)
    {
        const auto type = static_cast<eUnlockType>(i);
        // Locked features are passed on as well, so their pages are explicitly set to locked. The
        // last argument asks for the change to be instant.
        Unlock(type, IsUnlocked(type), true);
    }
}

void cUnlockingManager::OnXPLevelChanged()
{
    const std::int32_t level = RecordLevel();
    // Several levels can be gained at once: from 3 to 5, the features of levels 4 and 5 open, but
    // not that of level 3. With no level checked yet, only features of exactly the current level
    // open.
    const std::int32_t from = m_iCheckedLevel < 0 ? level - 1 : m_iCheckedLevel;
    for (std::int32_t i = 0; i < UNLOCK_TYPES; ++i)
    {
        const std::int32_t unlockLevel = LevelOf(i);
        // Levels of 0 and below are open from the start and need no announcement.
        if (unlockLevel > 0 && unlockLevel > from && unlockLevel <= level)
        {
            Unlock(static_cast<eUnlockType>(i), true, false);
        }
    }
    // Never lowered, so a feature is not announced again if the record's level drops and rises
    // back.
    m_iCheckedLevel = std::max(m_iCheckedLevel, level);
}

std::int32_t cUnlockingManager::NextUnlockForLevelUpScreen() const
{
    const std::int32_t level = RecordLevel();
    for (std::int32_t i = 0; i < UNLOCK_TYPES; ++i)
    {
        const std::int32_t unlockLevel = LevelOf(i);
        // Only a feature of exactly the current level counts. If two share it, the first in type
        // order is returned.
        if (unlockLevel > 0 && unlockLevel == level)
        {
            return i;
        }
    }
    return -1;
}

std::string cUnlockingManager::GetUnlockMessage() const
{
    const std::int32_t next = NextUnlockForLevelUpScreen();
    // With no feature at this level the index is -1, and the message stays empty.
    if (!IsType(next))
    {
        return {};
    }
    return std::string(cLocalization::GetTranslation(UNLOCK_TERMS[static_cast<std::size_t>(next)]));
}
