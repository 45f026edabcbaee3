/*
 * Holds two delayed rewards back until their countdown has run out, then credits, shows and
 * reports them. QueueReward sets the countdown and a flag in the player record; each frame Update
 * passes the flagged rewards to UpdateReward, which calls GiveReward at zero. The flag decides
 * whether anything is owed, while m_Timers decides only when it is paid. The delays are read in
 * Awake, so a reward queued before that would get a delay of 0.
 */
#include "features/rewards/cRewardManager.h"

#include "core/cGameManager.h"
#include "core/cTweakablesManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Json.h"
#include "engine/Time.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/analytics/cAnalyticsManager.h"

#include <cmath>

namespace
{
using eSetting = cSaveDataPlayer::ePlayerSettings;
using eRewards = cRewardManager::eRewards;

// Any value other than RATE_ME maps to the share setting, so callers with an unchecked value must
// test InRange first.
eSetting SettingOf(eRewards reward)
{
    return reward == eRewards::RATE_ME ? eSetting::PLAYER_RATE_ME_REWARD : eSetting::PLAYER_SHARE_REWARD;
}

// Keeps COUNT and stray casts away from the two-entry arrays m_Timers and m_RewardDelays, which
// are indexed by the enum value.
bool InRange(eRewards reward)
{
    return reward == eRewards::RATE_ME || reward == eRewards::SHARE;
}

bool Pending(eRewards reward)
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    return record != nullptr && record->GetPlayerSetting(SettingOf(reward));
}

// A negative tuned amount counts as 0 boxes; without a tweakables manager the amount is 10.
std::int32_t RateMeBoxes()
{
    return Main::TweakablesManager != nullptr ? std::max(Main::TweakablesManager->m_RateMeRewardAmount, 0)
                                              : 10;
}
} // namespace

const char* cRewardManager::RewardName(eRewards reward)
{
    switch (reward)
    {
    case eRewards::RATE_ME:
        return "RATE_ME";
    case eRewards::SHARE:
        return "SHARE";
    default:
        return "COUNT";
    }
}

// Reports problems without correcting them; Awake does its own clamping. The list {5, -1} gives
// one problem, for entry 1, while {5} gives only the one about the size.
std::vector<std::string> cRewardManager::CheckValues(const std::vector<float>& delays)
{
    std::vector<std::string> problems;
    if (delays.size() != REWARD_COUNT)
    {
        problems.push_back("m_RewardDelays: needs one delay per reward (RATE_ME, SHARE), has " +
                           std::to_string(delays.size()));
    }
    for (std::size_t i = 0; i < delays.size(); ++i)
    {
        if (!std::isfinite(delays[i]) || delays[i] < 0.0f)
        {
            problems.push_back("m_RewardDelays[" + std::to_string(i) +
                               "]: must be finite seconds, not negative");
        }
    }
    return problems;
}

void cRewardManager::Awake()
{
    Main::RewardManager = this;
    m_Timers.assign(REWARD_COUNT, 0.0f);
    cRewardDelays file;
    if (Json::LoadDataFile(DATA_FILE, file))
    {
        for (const std::string& problem : CheckValues(file.m_RewardDelays))
        {
            Log::Error("{}: {}", DATA_FILE, problem);
        }
        // Bounded by both sizes: surplus entries are ignored and missing ones keep their delay of
        // 0. A file with just {30} gives RATE_ME 30 seconds and SHARE 0.
        for (std::size_t i = 0; i < REWARD_COUNT && i < file.m_RewardDelays.size(); ++i)
        {
            const float delay = file.m_RewardDelays[i];
            m_RewardDelays[i] = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
        }
    }
}

void cRewardManager::OnDestroy()
{
    if (Main::RewardManager == this)
    {
        Main::RewardManager = nullptr;
    }
}

// The record holds one flag per reward, so queueing again before the payout restarts the countdown
// but still leads to a single payment.
void cRewardManager::QueueReward(eRewards reward)
{
    Log::Info("cRewardManager.QueueReward {}", static_cast<int>(reward));
    if (!InRange(reward))
    {
        return;
    }
    m_Timers[static_cast<std::size_t>(reward)] = m_RewardDelays[static_cast<std::size_t>(reward)];
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        record->SetPlayerSetting(SettingOf(reward), true);
    }
}

// A manager that does not exist cannot block the countdown; each check applies only when its
// manager is there.
bool cRewardManager::IsQuietScreen()
{
    if (Main::UIManager != nullptr &&
        (Main::UIManager->IsTransitioning() || Main::UIManager->IsPageActive(cPage::ePage::CHEF_SCREEN)))
    {
        return false;
    }
    if (Main::PopupManager != nullptr &&
        Main::PopupManager->m_CurrentPopup != cPopupManager::ePopup::NOT_SHOWN)
    {
        return false;
    }
    if (Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive())
    {
        return false;
    }
    return !AdFrameworkInterface::IsActive();
}

void cRewardManager::Update()
{
    for (eRewards reward : {eRewards::RATE_ME, eRewards::SHARE})
    {
        if (Pending(reward))
        {
            UpdateReward(reward);
        }
    }
}

void cRewardManager::UpdateReward(eRewards reward)
{
    if (!InRange(reward))
    {
        return;
    }
    // Taken by reference, so that the subtraction and the reset below change the stored countdown.
    float& timer = m_Timers[static_cast<std::size_t>(reward)];
    // A busy screen pauses the countdown without resetting it: with 2 seconds left and frames of
    // 0.5 seconds, four quiet frames are needed, however many busy ones lie between them.
    if (timer > 0.0f && IsQuietScreen())
    {
        timer -= Time::DeltaTime();
    }
    // Tested apart from the quiet check, so a countdown that is already 0, as after a restart,
    // pays without waiting for a quiet screen.
    if (timer <= 0.0f)
    {
        timer = 0.0f;
        GiveReward(reward);
    }
}

void cRewardManager::GiveReward(eRewards reward)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    // InRange comes first because SettingOf would read the share flag for an unknown value.
    if (!InRange(reward) || record == nullptr || !record->GetPlayerSetting(SettingOf(reward)))
    {
        return; // nothing pending: nothing is paid twice
    }
    record->SetPlayerSetting(SettingOf(reward), false);
    cAnalyticsManager* analytics = cAnalyticsManager::Current();
    if (reward == eRewards::SHARE)
    {
        // The share reward grows with progress: it is the amount stored with the highest merge
        // level the player has reached. Without that item's data a default cCurrencyTier is used.
        const cMergeItemData* tier =
            Main::MergeItemsManager != nullptr
                ? Main::MergeItemsManager->GetMergeItemData(record->GetHighestMergeItemLevel())
                : nullptr;
        const cCurrencyTier coins = tier != nullptr ? tier->m_UnlockingShareReward : cCurrencyTier();
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, coins);
        }
        if (Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowCoins(coins);
        }
        if (analytics != nullptr)
        {
            analytics->CustomResourceEvent(
                cAnalyticsManager::eFlowType::SOURCE, cAnalyticsManager::eCustomResourceItemType::REWARD,
                "Share", 1, cAnalyticsManager::eCustomResourceCurrency::COINS, std::nullopt, coins);
        }
        Log::Info("cRewardManager: share reward paid, {} coins", coins.GenerateText(true));
    }
    else
    {
        const std::int32_t boxes = RateMeBoxes();
        for (std::int32_t i = 0; i < boxes && Main::MergeItemsManager != nullptr; ++i)
        {
            Main::MergeItemsManager->GiveMysteryBox();
        }
        if (Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowMysteryBoxes(boxes);
        }
        if (analytics != nullptr)
        {
            analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SOURCE,
                                           cAnalyticsManager::eCustomResourceItemType::REWARD, "RateMeReward",
                                           boxes, cAnalyticsManager::eCustomResourceCurrency::MYSTERY_BOXES);
        }
        Log::Info("cRewardManager: rate-me reward paid, {} mystery boxes", boxes);
    }
    // Raised last, when the flag is already cleared, so a listener that queues the same reward
    // again starts a new countdown and its flag is not wiped here.
    OnRewardGiven.Raise(reward);
}
