/*
 * Runs the shop's two countdowns and decides what becomes of a cake that was just paid for. Awake
 * loads the offer data and restores both waits from the player record; Update then counts them
 * down with the frame time. ShowAd stores the tier in m_RewardLevel and OnRewardedVideoSuccess
 * reads it later, so the request has to come before the reward. A purchase enters through
 * ShowUpgradeChance, which gathers its conditions from saved data, tutorials and cake requests,
 * draws a tier, and either opens the popup or falls through to Deliver. The cards are reached only
 * through Main::StoreScreen, which may be null.
 */
#include "features/shop/cStoreManager.h"

#include "features/shop/RewardedVideos.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "features/shop/RewardedVideos.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cUpgradeChanceOffer.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/adverts/cVideoAdsManager.h"
#include "services/analytics/cAnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace
{
using eAdType = cVideoAdsManager::eAdType;
using eBoxType = cMergeItemBox::eBoxType;

std::int32_t HighestTierReached()
{
    // Without a player record the tier counts as 0, so the waits and the unlock check below still
    // get a usable value.
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetHighestMergeItemLevel() : 0;
}

// The offer's rules over the given weights (negative weights count as 0).
cUpgradeChanceOffer Offer(const std::vector<std::int32_t>& weights)
{
    // Only the weights are filled in; the gem cost keeps the struct's default, so this object is
    // for drawing tiers and not for pricing.
    cUpgradeChanceOffer offer;
    offer.m_UpgradeChanceTiers = weights;
    return offer;
}

} // namespace

const cGameplayConfiguration& cStoreManager::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

bool cStoreManager::CanShowVideo(std::int32_t adType)
{
    return CanShowRewardedVideo(static_cast<cVideoAdsManager::eAdType>(adType));
}

void cStoreManager::Awake()
{
    Main::StoreManager = this;
    // Weights that are already set keep the file from being read, and the gem cost then stays as
    // it is too. If loading fails, both members keep their values, and an empty weight list stays
    // empty.
    if (m_UpgradeChanceTiers.empty())
    {
        cUpgradeChanceOffer file;
        if (Json::LoadDataFile(DATA_FILE, file))
        {
            m_iUpgradechanceGemCost = file.m_iUpgradechanceGemCost;
            m_UpgradeChanceTiers = file.m_UpgradeChanceTiers;
        }
    }
    // A negative weight cannot be drawn; it counts as 0.
    for (std::int32_t& weight : m_UpgradeChanceTiers)
    {
        weight = std::max(weight, 0);
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // A missing player record is treated like a saved -1, so both waits start fresh in that case.
    const float video = player != nullptr ? player->GetShopVideoTimeRemaining() : -1.0f;
    const float offer = player != nullptr ? player->GetUpgradeChanceTimeRemaining() : -1.0f;
    // A saved 0 is not "none": it is restored as 0 and the free cake can come on offer at the next
    // check. A saved 35 resumes at 35, while -1 starts a full wait.
    if (video <= -1.0f)
    {
        SetVideoTimeRemaining();
    }
    else
    {
        m_fItemVideoTimeRemaining = video;
    }
    if (offer <= -1.0f)
    {
        SetUpgradeChanceTimeRemaining();
    }
    else
    {
        m_fUpgradeChanceTimeRemaining = offer;
    }
    // A first value from the unlock level alone, for example false with highest tier 7 and unlock
    // level 8. ShowUpgradeChance replaces it with the full set of conditions at each purchase.
    m_bUpgradeChanceAllowed = HighestTierReached() >= Configuration().m_iUpgradeUnlockLevel;
}

void cStoreManager::OnDestroy()
{
    // Clears the global only while it still points here, so destroying an old manager does not
    // unregister one that replaced it.
    if (Main::StoreManager == this)
    {
        Main::StoreManager = nullptr;
    }
}

void cStoreManager::Update()
{
    // The free-video wait is counted down inside this call, so only the offer wait is reduced
    // here. Subtracting the frame time from both would make the video wait run twice as fast.
    CheckIfCanShowFreeItem();
    m_fUpgradeChanceTimeRemaining = std::max(0.0f, m_fUpgradeChanceTimeRemaining - Time::DeltaTime());
}

void cStoreManager::SetVideoTimeRemaining()
{
    // The length depends on the highest tier reached at this moment; reaching a higher tier later
    // does not change a wait that is already running.
    m_fItemVideoTimeRemaining =
        static_cast<float>(Configuration().GetShopFreeItemVideoTime(HighestTierReached()));
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->SetShopVideoTimeRemaining(m_fItemVideoTimeRemaining);
    }
}

void cStoreManager::SetUpgradeChanceTimeRemaining()
{
    m_fUpgradeChanceTimeRemaining =
        static_cast<float>(Configuration().GetShopUpgradeChanceTime(HighestTierReached()));
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->SetShopUpgradeChanceTimeRemaining(m_fUpgradeChanceTimeRemaining);
    }
}

void cStoreManager::CheckIfCanShowFreeItem()
{
    // Cleared first so that the early return below leaves no free cake on offer while the wait
    // runs.
    m_bCanShowAd = false;
    // Clamped at 0, so a frame longer than the rest of the wait ends it at once: 0.01 left minus a
    // 0.016 frame gives 0, and the availability check follows in the same call.
    m_fItemVideoTimeRemaining = std::max(0.0f, m_fItemVideoTimeRemaining - Time::DeltaTime());
    if (m_fItemVideoTimeRemaining > 0.0f)
    {
        return;
    }
    m_bCanShowAd = CanShowVideo(static_cast<std::int32_t>(eAdType::FREE_ITEM));
    // Once the wait is over this refresh runs at each call while the page is open, because whether
    // a video can be shown may change without the timer moving.
    if (Main::UIManager != nullptr && Main::UIManager->IsPageActive(cPage::ePage::STORE_SCREEN))
    {
        RefreshStoreItems();
    }
}

void cStoreManager::RefreshStoreItems() const
{
    if (Main::StoreScreen != nullptr)
    {
        Main::StoreScreen->RefreshStoreItems();
    }
}

void cStoreManager::ShowAd(std::int32_t tier)
{
    // Has to be set before the video is requested, since the success callback takes no tier and
    // reads this member.
    m_RewardLevel = tier;
    if (Main::VideoAdsManager != nullptr)
    {
        Main::VideoAdsManager->AttemptToWatchVideo(eAdType::FREE_ITEM, cGameManager::eState::NONE,
                                                   cPage::ePage::NOT_SET);
    }
    // The offer is withdrawn and the next wait begins at the request, not at the reward, so the
    // refreshed cards no longer see a free cake.
    m_bCanShowAd = false;
    SetVideoTimeRemaining();
    RefreshStoreItems();
}

void cStoreManager::OnRewardedVideoSuccess()
{
    if (Main::MergeItemsManager == nullptr)
    {
        return;
    }
    const cMergeItemData* given = Main::MergeItemsManager->GiveItem(m_RewardLevel, eBoxType::SHOP_BOUGHT);
    // The refresh comes before the null test, so the cards are updated even when no item was
    // given; the success screen and the analytics event need the item and are skipped then.
    RefreshStoreItems();
    if (given == nullptr)
    {
        return;
    }
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->Show(*given);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(
            cAnalyticsManager::eFlowType::SOURCE, cAnalyticsManager::eCustomResourceItemType::PURCHASE,
            given->GetTitle("English"), 1, cAnalyticsManager::eCustomResourceCurrency::ADS);
    }
}

void cStoreManager::ShowUpgradeChance(const cMergeItemData& bought, bool quickbuy)
{
    const std::int32_t level = bought.m_Level;
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    const std::int32_t highest = HighestTierReached();
    const bool tutorialRunning = Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive();
    const bool storeTutorialDone =
        player != nullptr &&
        player->IsTutorialCompleted(static_cast<std::int32_t>(cFTUEManager::eType::STORE));
    const bool requested =
        Main::CakeRequestManager != nullptr && Main::CakeRequestManager->IsCurrentlyRequesting(level);
    const cSaveDataStats* stats = Main::SaveDataStats();
    const std::int32_t bought_count =
        stats != nullptr
            ? stats->GetStatAsInt(cSaveDataStats::eStats::BOUGHT_ITEM, cSaveDataStats::eStatType::SAVE_STAT)
            : 0;
    // All conditions are collected in one struct, so IsAllowed and ShouldTry judge the same
    // snapshot. Missing managers or records give false or 0; without a player record the purchase
    // target in particular counts as not reached.
    cUpgradeChanceOffer::sGates gates;
    gates.m_HighestTierReached = highest;
    gates.m_UpgradeUnlockLevel = Configuration().m_iUpgradeUnlockLevel;
    gates.m_bAnyTutorialRunning = tutorialRunning;
    gates.m_bStoreTutorialCompleted = storeTutorialDone;
    gates.m_bBoughtTierRequested = requested;
    gates.m_fWaitRemaining = m_fUpgradeChanceTimeRemaining;
    gates.m_bPurchaseTargetReached =
        player != nullptr && bought_count >= player->GetCurrentUpgradeChancePurchaseTarget();
    m_bUpgradeChanceAllowed = cUpgradeChanceOffer::IsAllowed(gates);
    if (cUpgradeChanceOffer::ShouldTry(gates) && Main::MergeItemsManager != nullptr)
    {
        // Keeps the address of the caller's object, not a copy, so the bought cake's data must
        // stay alive for as long as this pointer is used.
        m_CurrentUpgradeChanceData = &bought;
        const std::int32_t k = GetUpgradeChancePotentialTier(level);
        const std::int32_t offered = cUpgradeChanceOffer::OfferedTier(
            level, k, Main::MergeItemsManager->GetMergeItemDataCount(), highest);
        const cMergeItemData* potential = Main::MergeItemsManager->GetMergeItemData(offered);
        // The offer goes on only for a tier strictly above the bought one that has item data. A
        // draw of 0 tiers, or a result brought back to the bought level, ends in the normal
        // delivery below.
        if (offered > level && potential != nullptr)
        {
            m_PotentialUpgradeChanceData = potential;
            // A positive gem cost is enough by itself; the video is asked about only when the cost
            // is 0 or less. Without either way to pay, the popup is not opened.
            const bool payable = m_iUpgradechanceGemCost > 0 ||
                                 CanShowVideo(static_cast<std::int32_t>(eAdType::PURCHASE_UPGRADE));
            if (payable && Main::PopupManager != nullptr &&
                Main::PopupManager->TryShowPopup(cPopupManager::ePopup::UPGRADE_CHANCE, true, true))
            {
                // The next wait starts only after the popup was really accepted, so a refused
                // popup leaves the offer due for a later purchase.
                SetUpgradeChanceTimeRemaining();
                if (cSaveDataStats* writable = Main::SaveDataStats())
                {
                    writable->IncreaseStat(cSaveDataStats::eStats::UPGRADE_CHANCES_SHOWN, 1, true);
                }
                return; // the popup gives the cake
            }
        }
    }
    // Reached whenever no popup took over, whichever condition failed. The return above keeps the
    // cake from being given twice.
    Deliver(bought, quickbuy);
}

void cStoreManager::Deliver(const cMergeItemData& bought, bool quickbuy) const
{
    if (Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->GiveItem(bought.m_Level, quickbuy ? eBoxType::NONE : eBoxType::SHOP_BOUGHT);
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->IncrementItemBuyCounter(bought.m_Level);
    }
    // Comes last, so the cards are refreshed after the board and the buy counter have changed.
    RefreshStoreItems();
}

std::int32_t cStoreManager::GetUpgradeChancePotentialTier(std::int32_t tier)
{
    cUpgradeChanceOffer::sChoice choice;
    choice.m_BoughtTier = tier;
    if (Main::CakeRequestManager != nullptr)
    {
        // The cast drops the fraction, so 12.9 becomes 12 percent.
        choice.m_RequestedChancePercent =
            static_cast<int>(Main::CakeRequestManager->GetCurrentData().m_fUpgradeOfferRequestedCake);
        choice.m_CurrentRequests = Main::CakeRequestManager->m_CurrentRequests;
        choice.m_NonOwnedUnlockedCakes = Main::CakeRequestManager->m_NonOwnedUnlockedCakes;
    }
    else
    {
        choice.m_RequestedChancePercent = 0;
    }
    return Offer(m_UpgradeChanceTiers).GetUpgradeChancePotentialTier(choice, Random::Shared());
}

std::int32_t cStoreManager::WeightedDraw(const std::vector<std::int32_t>& candidates,
                                         const std::vector<std::int32_t>& weights)
{
    // A k without a weight cannot be drawn.
    std::vector<std::int32_t> drawable;
    // Indexes outside the weight list are dropped: with three weights, candidates 4, 2 and -1
    // leave only 2.
    for (std::int32_t k : candidates)
    {
        if (k >= 0 && k < static_cast<std::int32_t>(weights.size()))
        {
            drawable.push_back(k);
        }
    }
    std::sort(drawable.begin(), drawable.end());
    if (drawable.empty())
    {
        return 1;
    }
    return Offer(weights).WeightedDraw(drawable, Random::Shared());
}

void cStoreManager::ValidateDataFile(std::vector<std::string>& problems)
{
    // Must exist before the load, since it gathers the warnings that loading raises. They are
    // reported even when the load fails; the value checks need a loaded file.
    Json::WarningCollector collector;
    cUpgradeChanceOffer file;
    const bool loaded = Json::LoadDataFile(DATA_FILE, file);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : file.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
