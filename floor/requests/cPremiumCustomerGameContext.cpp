/*
 * Answers the questions and carries out the actions of the premium customer feature by passing
 * them on to the game's globals and to the table it is given. No method here stores anything
 * between calls: the globals are looked up each time, so a manager that appears or goes away later
 * is noticed. Where statistics, unlocks, tables or configuration are absent, the answer is 0,
 * false, null or a default configuration.
 */
#include "floor/requests/cPremiumCustomerGameContext.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cDestination.h"
#include "floor/tables/cEarningSlotManager.h"

cSaveDataPlayer* cPremiumCustomerGameContext::Player()
{
    return Main::SaveDataPlayer();
}

int cPremiumCustomerGameContext::PremiumCustomersServed() const
{
    const cSaveDataStats* stats = Main::SaveDataStats();
    return stats != nullptr ? stats->GetStatAsInt(cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS,
                                                  cSaveDataStats::eStatType::SAVE_STAT)
                            : 0;
}

void cPremiumCustomerGameContext::CountPremiumCustomerServed()
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS, 1, true);
    }
    // Independent of the statistic above: either one is updated when the other is null. The
    // progress is set to 1.0 and not added up, so a second served customer sets the same value
    // again.
    if (cSaveDataComponent_Achievements* achievements = Main::SaveDataComponentAchievements)
    {
        achievements->SetAchievementProgress(cSaveDataComponent_Achievements::eAchievements::VIP_SERVED, 1.0f,
                                             false);
        achievements->SubmitAtEndOfFrame();
    }
}

bool cPremiumCustomerGameContext::IsUpgradesUnlocked() const
{
    const cUnlockingManager* unlocks = Main::UnlockManager;
    return unlocks != nullptr && unlocks->IsUnlocked(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES);
}

cSlot* cPremiumCustomerGameContext::GetRandomActiveEmptySlotWithSeat()
{
    // Null also when there is no manager, so the caller has to test the result before using it as
    // a table.
    return Main::EarningSlotManager != nullptr ? Main::EarningSlotManager->GetRandomActiveEmptySlotWithSeat()
                                               : nullptr;
}

bool cPremiumCustomerGameContext::ActivatePremiumCustomer(cSlot& table, bool skipIntro)
{
    return table.ActivatePremiumCustomer(skipIntro);
}

int cPremiumCustomerGameContext::TableIndex(const cSlot& table) const
{
    return table.m_Index;
}

int cPremiumCustomerGameContext::TierOnTable(const cSlot& table) const
{
    const cMergeItem* cake = table.GetCurrentMergeItem();
    // An empty table gives -1 because 0 is itself a tier.
    return cake != nullptr ? cake->GetLevel() : -1;
}

void cPremiumCustomerGameContext::OnCustomerFulfilled(cSlot& table)
{
    if (table.m_Seat != nullptr)
    {
        table.m_Seat->OnCustomerFulfilled();
    }
}

int cPremiumCustomerGameContext::GetPremiumCustomerWalkInTime() const
{
    // Declared at function scope because the reference below may be bound to it until the return.
    const cGameplayConfiguration fallback;
    const cGameplayConfiguration& configuration =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration : fallback;
    return configuration.GetPremiumCustomerWalkInTime();
}
