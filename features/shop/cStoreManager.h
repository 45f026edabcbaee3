#pragma once
// The shop's logic outside its page (Main.StoreManager): the wait after which one cake card offers
// a free cake for a rewarded video, the delivery of every cake bought in the shop, and the
// upgrade-chance offer, which now and then offers a higher tier (for gems or a video) in place of
// the cake just paid for; the offer's popup gives the cake when it is answered.
//
// Rules:
// - Both waits are copied into the player record whenever a new one starts, and by the time loop on
//   quit; a saved wait of -1 or less means none, and a new one starts when the manager is made.
// - A cake that was paid for always reaches the board: either delivered here (GiveItem, counted in
//   the record's buy counters) or handed to the offer popup, which is shown only when it can be.
// - The offer's weights and gem price are editor data (DATA_FILE).

#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class cMergeItemData;
class cGameplayConfiguration;

class cStoreManager : public Component
{
public:
    // The upgrade-chance offer's editor data (read as cUpgradeChanceOffer).
    static constexpr const char* DATA_FILE = "config/store.json";

    float m_fItemVideoTimeRemaining = 0.0f;
    float m_fUpgradeChanceTimeRemaining = 0.0f;
    bool m_bCanShowAd = false;
    std::int32_t m_RewardLevel = 0;
    const cMergeItemData* m_CurrentUpgradeChanceData = nullptr;
    const cMergeItemData* m_PotentialUpgradeChanceData = nullptr;
    std::int32_t m_iUpgradechanceGemCost = 5;       // 0 or less: the higher tier only for a video
    std::vector<std::int32_t> m_UpgradeChanceTiers; // weight of an upgrade by k tiers, k = 0 ..
    bool m_bUpgradeChanceAllowed = false;

    // Tuning; none means the game manager's configuration (or the defaults).
    const cGameplayConfiguration* m_Configuration = nullptr;

    // A new free-video wait (GetShopFreeItemVideoTime), copied into the record.
    void SetVideoTimeRemaining();
    // A new offer wait (GetShopUpgradeChanceTime), copied into the record.
    void SetUpgradeChanceTimeRemaining();
    // Counts the free-video wait down by the frame time; at 0 the free cake is on offer while a
    // FREE_ITEM video can be shown (and the shop page's cards are refreshed).
    void CheckIfCanShowFreeItem();
    // Asks for the free video cake of that tier and starts the next wait.
    void ShowAd(std::int32_t tier);
    // The reward of a finished FREE_ITEM video: the cake of m_RewardLevel in a shop box.
    void OnRewardedVideoSuccess();
    // Delivers a cake just paid for, or makes the upgrade-chance offer in its place.
    void ShowUpgradeChance(const cMergeItemData& bought, bool quickbuy);
    // How many tiers above the bought one to offer (0: no offer).
    std::int32_t GetUpgradeChancePotentialTier(std::int32_t tier);

    bool CanShowFreeItem() const { return m_bCanShowAd; }
    float GetItemVideoTimeRemaining() const { return m_fItemVideoTimeRemaining; }
    float GetUpgradeChanceTimeRemaining() const { return m_fUpgradeChanceTimeRemaining; }

    // Whether a rewarded video of the type could be shown now. The video manager offers no
    // availability query, so no video is ever on offer and every card shows its other way to pay.
    static bool CanShowVideo(std::int32_t adType);
    // The weighted draw of the offer: k with probability weights[k] / total, 1 when the total is 0.
    static std::int32_t WeightedDraw(const std::vector<std::int32_t>& candidates,
                                     const std::vector<std::int32_t>& weights);
    // The --validate-data check of DATA_FILE.
    static void ValidateDataFile(std::vector<std::string>& problems);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const cGameplayConfiguration& Configuration() const;
    void RefreshStoreItems() const;
    void Deliver(const cMergeItemData& bought, bool quickbuy) const;
};
