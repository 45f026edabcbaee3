/*
 * Turns gathered XP into levels, coins and a popup request, and answers what the current level
 * opens. Level and XP are read afresh from the player record on each call, while the table
 * supplies thresholds, rewards and slot counts. Levels are clamped into the table before they
 * index it, which is valid only once the table is known not to be empty. Awake publishes the
 * manager and fills the table, so it has to run before the queries mean anything.
 */
#include "features/xp/cXPManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "features/cVIPPassManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cPopupManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Whether a reward is worth paying (a damaged table may hold nothing, a negative or a broken amount).
bool IsPayable(const cCurrencyTier& amount)
{
    return amount.m_Tier >= 0 && std::isfinite(amount.m_Currency) && amount.m_Currency > 0.0;
}
} // namespace

void cXPManager::Awake()
{
    Main::XPManager = this;
    // Levels set in code before Awake take precedence over the data file.
    if (m_XPData.m_Levels.empty())
    {
        Json::LoadDataFile(cXPData::DATA_FILE, m_XPData);
    }
    // If no VIP manager exists at this moment, the slot limit is tested without extra slots.
    const std::int32_t vipSlots = Main::VIPPassManager != nullptr ? Main::VIPPassManager->GetExtraSlots() : 0;
    for (const std::string& problem : m_XPData.CheckValues(vipSlots))
    {
        Log::Error("{}: {}", cXPData::DATA_FILE, problem);
    }
}

void cXPManager::OnDestroy()
{
    // A manager that has since taken this one's place stays registered.
    if (Main::XPManager == this)
    {
        Main::XPManager = nullptr;
    }
}

// ---- queries ----

std::int32_t cXPManager::GetMaxXPLevel() const
{
    // An empty table would give -1; holding it at 0 keeps the lower bound of the std::clamp calls
    // from exceeding the upper, which clamp requires.
    return std::max(static_cast<std::int32_t>(m_XPData.m_Levels.size()) - 1, 0);
}

std::int32_t cXPManager::GetCurrentLevel() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    return record != nullptr ? std::clamp(record->GetLevel(), 0, GetMaxXPLevel()) : 0;
}

const cXPLevel* cXPManager::GetLevelData(std::int32_t level) const
{
    if (m_XPData.m_Levels.empty())
    {
        return nullptr;
    }
    return &m_XPData.m_Levels[static_cast<std::size_t>(std::clamp(level, 0, GetMaxXPLevel()))];
}

const cXPLevel& cXPManager::CurrentLevelData() const
{
    // Static because the returned reference must outlive the call.
    static const cXPLevel defaults;
    const cXPLevel* level = GetLevelData(GetCurrentLevel());
    return level != nullptr ? *level : defaults;
}

float cXPManager::GetCurrentLevelProgress() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    const std::int32_t need = CurrentLevelData().m_XP;
    // A threshold of 0, as an empty table gives, must not reach the division. XP can exceed the
    // threshold since AddXp climbs one level at a time, so 125 of 100 is held at 1.
    if (record == nullptr || need <= 0)
    {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(record->GetXp()) / static_cast<float>(need), 0.0f, 1.0f);
}

std::int32_t cXPManager::GetCurrentMergingSlots(bool includeVIP) const
{
    std::int32_t slots = CurrentLevelData().m_MergingSlots;
    if (includeVIP && Main::VIPPassManager != nullptr)
    {
        slots += Main::VIPPassManager->GetExtraSlots();
    }
    return slots;
}

std::int32_t cXPManager::GetCurrentEarningSlots() const
{
    const std::int32_t tables =
        Main::EarningSlotManager != nullptr ? Main::EarningSlotManager->TableCount() : 0;
    return std::min(CurrentLevelData().m_EarningSlots, tables);
}

// ---- XP ----

void cXPManager::AddXp(std::int32_t iValue)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        Log::Warning("cXPManager.AddXp: no player record; {} XP not added", iValue);
        return;
    }
    if (m_XPData.m_Levels.empty())
    {
        // The record would take "no level" for its top level: leave the saved progress alone.
        Log::Error("cXPManager.AddXp: the XP table is empty; {} XP not added", iValue);
        return;
    }
    const std::int32_t maxLevel = GetMaxXPLevel();
    record->AddXp(iValue, maxLevel);

    const std::int32_t level = GetCurrentLevel();
    // Kept from before the level rises, because the old level's threshold is what gets subtracted.
    // With 125 gathered and 100 needed, 25 carry over into a new level that is not the last.
    const std::int32_t need = m_XPData.m_Levels[static_cast<std::size_t>(level)].m_XP;
    // No level beyond the last one, whatever its threshold says.
    if (level < maxLevel && record->GetXp() >= need)
    {
        record->IncrementLevel();
        const std::int32_t reached = GetCurrentLevel();
        record->AddXp(-need, maxLevel);

        const cCurrencyTier& reward = m_XPData.m_Levels[static_cast<std::size_t>(reached)].m_Reward;
        if (IsPayable(reward) && Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, reward);
        }
        else if (IsPayable(reward))
        {
            Log::Warning("cXPManager: level {} reached without a currency manager; its reward is not paid",
                         reached);
        }
        if (Main::PopupManager != nullptr)
        {
            Main::PopupManager->TryShowPopup(cPopupManager::ePopup::LEVEL_UP, true, false);
        }
    }
    // Raised last, with or without a level-up, so listeners read the final level and XP; the early
    // returns above skip it.
    cEventManager::OnXPChanged.Raise();
}

// ---- developer ----

void cXPManager::DebugGoToNextLevel()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    // With 30 of 100 gathered this adds 70. XP already past the threshold gives 0, and that call
    // still makes the pending level-up.
    AddXp(std::max(CurrentLevelData().m_XP - record->GetXp(), 0));
}
