/*
 * Computes the income multiplier from upgrades, full tables, the premium customer and the timed
 * bonuses, and tells listeners when it changes. Start takes the first snapshot of flags and
 * multiplier; Watch then compares the live state with it every frame, updates it and raises one
 * event at most. GetMultiplyBonus answers callers from the live state with the shares they choose,
 * while m_fMultiplyBonus keeps the value with all shares as of the last watch.
 */
#include "features/boosts/cBonusManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <cmath>

const cGameplayConfiguration& cBonusManager::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

void cBonusManager::Awake()
{
    Main::BonusManager = this;
}

void cBonusManager::OnDestroy()
{
    if (Main::BonusManager == this)
    {
        Main::BonusManager = nullptr;
    }
}

void cBonusManager::Start()
{
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // Taken over before the first Watch, so that a bonus already running in the save is not
        // mistaken for one that has just started.
        m_bHasBonus = player->HasBonusIncome();
        m_bHasSuperBonus = player->HasSuperBonusIncome();
    }
    m_fMultiplyBonus = GetMultiplyBonus(true, true, true, true);
    cEventManager::OnBonusMultiplierChanged.Raise();
}

void cBonusManager::Update()
{
    Watch();
}

float cBonusManager::GetMultiplyBonus(bool upgrades, bool allSlots, bool premiumCustomers,
                                      bool bonusIncome) const
{
    const cSaveDataPlayer* player = bonusIncome ? Main::SaveDataPlayer() : nullptr;
    const bool super = player != nullptr && player->HasSuperBonusIncome();
    const bool bonus = player != nullptr && player->HasBonusIncome();
    return MultiplyBonus(upgrades, allSlots, premiumCustomers, super, bonus);
}

// The order counts: upgrades set the base, tables and premium customer add to it, and the timed
// bonus comes last so that its factor covers them all.
float cBonusManager::MultiplyBonus(bool upgrades, bool allSlots, bool premiumCustomers, bool super,
                                   bool bonus) const
{
    const cGameplayConfiguration& config = Configuration();
    float m = 1.0f;
    if (upgrades && Main::UpgradeManager != nullptr)
    {
        m = 1.0f + Main::UpgradeManager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::EARNINGS);
    }
    if (allSlots && Main::EarningSlotManager != nullptr && Main::EarningSlotManager->AreAllSlotsOccupied())
    {
        m += config.m_AllSlotsFullMultiplier;
    }
    if (premiumCustomers && Main::PremiumCustomerManager != nullptr &&
        Main::PremiumCustomerManager->IsCustomerFulfilled())
    {
        m += config.m_PremiumCustomerMultiplier;
    }
    if (super || bonus)
    {
        // The super bonus replaces the normal one; they never stack. With m at 1.6 and a factor of
        // 2 the result is 3.6 when adding and 3.2 when multiplying, where a base under 1 is first
        // raised to 1.
        const float factor = super ? config.m_fSuperBonusIncomeMulitplier : config.m_fBonusIncomeMulitplier;
        m = config.m_bBonusIncomeAdditveMultiplier ? m + factor : std::max(m, 1.0f) * factor;
    }
    // A NaN would never equal the stored value, and Watch would raise its event every frame.
    return std::isfinite(m) ? m : 1.0f;
}

void cBonusManager::Watch()
{
    bool changed = false;
    // The bonus income's state is read once a frame, after the expiry checks, for the flags and the
    // multiplier alike.
    bool super = false;
    bool bonus = false;
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // Expiry runs before the flags are read, so a bonus that has run out drops from flags and
        // multiplier in the same frame.
        player->CheckSuperBonusIncomeTime();
        player->CheckBonusIncomeTime();
        bonus = player->HasBonusIncome();
        if (bonus != m_bHasBonus)
        {
            m_bHasBonus = bonus;
            // Only an ending bonus makes the call to action new again, and not while the player
            // has the bonus page open.
            if (!bonus && (Main::UIManager == nullptr ||
                           !Main::UIManager->IsPageActive(cPage::ePage::BONUS_INCOME_SCREEN)))
            {
                m_bHasSeenCTA = false;
            }
            changed = true;
        }
        super = player->HasSuperBonusIncome();
        if (super != m_bHasSuperBonus)
        {
            m_bHasSuperBonus = super;
            changed = true;
        }
    }
    const float m = MultiplyBonus(true, true, true, super, bonus);
    // The flags are compared separately because a normal bonus starting under a super bonus leaves
    // the multiplier unchanged but still has to be announced.
    if (m != m_fMultiplyBonus)
    {
        m_fMultiplyBonus = m;
        changed = true;
    }
    if (changed)
    {
        // Raised last, when all fields hold their new values, so listeners that read them see one
        // consistent state.
        cEventManager::OnBonusMultiplierChanged.Raise();
    }
}
