/*
 * Reads the VIP benefits from the configuration on each call, so a configuration handed over later
 * takes effect at the next read. Numbers are brought into range where they are read, not where
 * they are stored. CheckForFreeGems is the one method that changes the player's record and gems.
 */
#include "features/cVIPPassManager.h"

#include "core/Main.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace
{
// A value that is not a number counts as no benefit.
float OrZero(float value)
{
    // std::max(NaN, 0.0f) returns NaN, because comparing with NaN is false, so the callers need
    // this step before their own limits.
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

void cVIPPassManager::Awake()
{
    Main::VIPPassManager = this;
}

const cGameplayConfiguration& cVIPPassManager::Configuration() const
{
    static const cGameplayConfiguration defaults;
    return m_Configuration != nullptr ? *m_Configuration : defaults;
}

bool cVIPPassManager::CanSkipUpgradeTimer() const
{
    return Configuration().m_bSkipUpgradeTimers;
}

float cVIPPassManager::GetEarningTimeAdjustment() const
{
    const float increase = std::max(OrZero(Configuration().m_fVIPPass_CustomerEatingSpeedIncrease), 0.0f);
    // An increase of 0.5 gives 0.5; an increase of 2 would give -1 and is held at 0.05.
    return std::max(1.0f - increase, MIN_EARNING_TIME_ADJUSTMENT);
}

float cVIPPassManager::GetOfflineEarningsIncrease() const
{
    return 1.0f + std::max(OrZero(Configuration().m_fVIPPass_OfflineEarningsIncrease), 0.0f);
}

std::int32_t cVIPPassManager::GetExtraSlots() const
{
    return std::max(Configuration().m_iVIPPass_NumberOfExtraSlots, 0);
}

bool cVIPPassManager::CheckForFreeGems()
{
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr || !player->CanVIPDailyGiveReward())
        return false;
    const std::int32_t gems = Configuration().m_iVIPPass_GemsPerDay;
    if (gems <= 0)
        return false;
    if (Main::Gems == nullptr)
    {
        // Stamping now would lose today's gems; they are paid at the next chance instead.
        Log::Warning("VIP daily reward of {} gems held back: there is no gems account yet", gems);
        return false;
    }
    // The stamp follows the deposit, and the callback runs last, when both are done.
    Main::Gems->DepositReward(gems, "VIP daily reward");
    player->SetVIPDailyRewardTimeStamp(false);
    Log::Info("VIP daily reward: {} gems", gems);
    if (m_OnDailyGemsPaid)
        m_OnDailyGemsPaid(gems);
    return true;
}
