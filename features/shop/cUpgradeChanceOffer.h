#pragma once
// The rules of the upgrade-chance offer: now and then the shop offers, in place of a cake just paid
// for, a higher tier for gems or a video. These are the gates and the choice of the tier, kept
// apart from the shop manager's timers and the popup so that each rule can be checked alone; the
// shop manager asks them when a bought cake is delivered (cStoreManager.ShowUpgradeChance).
//
// Rules:
// - An offer is allowed only from the highest tier m_iUpgradeUnlockLevel on, outside every
//   tutorial, once the STORE tutorial is completed, and never for a tier a customer is asking for.
// - It is tried only when the offer wait has run out and the bought-cakes count has reached the
//   record's purchase target.
// - The offered tier never passes the top tier - 1, nor the highest tier reached (it then becomes
//   the highest reached - 1); an offered tier not above the bought one makes no offer.
// - The weights (editor data in the shop's data/config/store.json) give how likely an upgrade by k
//   tiers is, for k = 0 .. count - 1; k = 0 makes no offer.

#include "engine/Random.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class cUpgradeChanceOffer
{
public:
    static constexpr const char* DATA_FILE = "config/store.json";

    // The weights of an upgrade by k tiers, k = 0 .. count - 1 (editor data).
    std::vector<std::int32_t> m_UpgradeChanceTiers;
    // Gem price of the higher tier; 0 or less offers it for a video only.
    std::int32_t m_iUpgradechanceGemCost = 5;

    template <class V> void Visit(V& v)
    {
        v("m_UpgradeChanceTiers", m_UpgradeChanceTiers);
        v("m_iUpgradechanceGemCost", m_iUpgradechanceGemCost);
    }

    // What the gates look at when a cake has been paid for.
    struct sGates
    {
        int m_HighestTierReached = 0;
        int m_UpgradeUnlockLevel = 6; // the configuration's m_iUpgradeUnlockLevel
        bool m_bAnyTutorialRunning = false;
        bool m_bStoreTutorialCompleted = false;
        bool m_bBoughtTierRequested = false;
        float m_fWaitRemaining = 0.0f;         // the offer wait (m_fUpgradeChanceTimeRemaining)
        bool m_bPurchaseTargetReached = false; // BOUGHT_ITEM has reached the record's target
    };
    // m_bUpgradeChanceAllowed: the player's progress and the floor allow an offer.
    static bool IsAllowed(const sGates& gates);
    // An offer is tried for this purchase.
    static bool ShouldTry(const sGates& gates);

    // What the choice of the tier looks at.
    struct sChoice
    {
        int m_BoughtTier = 0;
        int m_RequestedChancePercent = 50; // m_fUpgradeOfferRequestedCake of the band in force
        std::vector<int> m_CurrentRequests;
        std::vector<int> m_NonOwnedUnlockedCakes;
    };
    // How many tiers above the bought one to offer (GetUpgradeChancePotentialTier).
    int GetUpgradeChancePotentialTier(const sChoice& choice, Random& random) const;
    // The tier offered for k tiers up: at most top tier - 1, never above the highest tier reached
    // (the highest reached - 1 then). The offer stands only when it is above the bought tier.
    static int OfferedTier(int boughtTier, int k, int tierCount, int highestTierReached);

    // A weighted draw over the given k with weights w[k]: 1 when the weights add up to 0.
    int WeightedDraw(const std::vector<int>& ks, Random& random) const;

    // The broken rules of the data file.
    std::vector<std::string> CheckValues() const;
};
