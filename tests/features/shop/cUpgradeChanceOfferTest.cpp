// The upgrade-chance offer's gates and the choice of its tier, as tables of cases.

#include "features/shop/cUpgradeChanceOffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace
{
using Gates = cUpgradeChanceOffer::sGates;

// Builds the baseline in which no gate is closed: highest tier 8 is above unlock level 6, and both
// required flags are set. The gates not set here keep their defaults, which must not block, or the
// "all open" case fails. Each call returns a fresh value to change.
Gates Open()
{
    Gates g;
    g.m_HighestTierReached = 8;
    g.m_UpgradeUnlockLevel = 6;
    g.m_bStoreTutorialCompleted = true;
    g.m_bPurchaseTargetReached = true;
    return g;
}

TEST(UpgradeChanceOfferTest, TheGatesHoldTheOfferBack)
{
    struct Case
    {
        std::string name;
        Gates gates;
        // The expected result of IsAllowed. ShouldTry is the stricter of the two in this table: no
        // row is tried without being allowed.
        bool allowed;
        bool tried;
    };
    std::vector<Case> cases;
    cases.push_back({"all open", Open(), true, true});
    // Each case starts again from Open(), so one gate at a time differs from the baseline.
    // push_back copies g, so reusing the variable leaves earlier cases as they were.
    Gates g = Open();
    g.m_HighestTierReached = 5;
    cases.push_back({"below the unlock level", g, false, false});
    g = Open();
    // The unlock level is inclusive: with a level of 6, reaching tier 6 opens the gate and tier 5
    // does not.
    g.m_HighestTierReached = 6;
    cases.push_back({"at the unlock level", g, true, true});
    g = Open();
    g.m_bAnyTutorialRunning = true;
    cases.push_back({"a tutorial runs", g, false, false});
    g = Open();
    g.m_bStoreTutorialCompleted = false;
    cases.push_back({"shop tutorial not done", g, false, false});
    g = Open();
    g.m_bBoughtTierRequested = true;
    cases.push_back({"a customer asks for the tier", g, false, false});
    g = Open();
    // A running wait, like the missed purchase target below, stops only the try; the offer itself
    // stays allowed.
    g.m_fWaitRemaining = 0.5f;
    cases.push_back({"the wait runs", g, true, false});
    g = Open();
    g.m_bPurchaseTargetReached = false;
    cases.push_back({"purchase target not reached", g, true, false});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cUpgradeChanceOffer::IsAllowed(c.gates), c.allowed);
        EXPECT_EQ(cUpgradeChanceOffer::ShouldTry(c.gates), c.tried);
    }
}

TEST(UpgradeChanceOfferTest, TheOfferedTierIsCappedByTheTopAndTheHighestReached)
{
    struct Case
    {
        // The tier is bought + k unless that passes the lower of the top tier and the highest
        // reached; then it is one below that limit. For 18 + 3 = 21 with 21 tiers and a highest of
        // 25, the limit is 20 and the offer is 19.
        int bought, k, tierCount, highest, offered;
    };
    // With a highest tier of 10 and an offer of 12 (top tier 20) the tier becomes 9; 10 stays 10.
    for (const Case& c : {Case{8, 4, 21, 10, 9}, Case{8, 2, 21, 10, 10}, Case{5, 1, 21, 10, 6},
                          Case{18, 3, 21, 25, 19}, Case{5, 0, 21, 10, 5}, Case{9, 3, 21, 9, 8}})
    {
        SCOPED_TRACE(std::to_string(c.bought) + " + " + std::to_string(c.k));
        EXPECT_EQ(cUpgradeChanceOffer::OfferedTier(c.bought, c.k, c.tierCount, c.highest), c.offered);
    }
}

TEST(UpgradeChanceOfferTest, TheTiersUpComeFromTheCandidatesOrTheWeights)
{
    struct Case
    {
        std::string name;
        std::vector<std::int32_t> weights;
        int requestedPercent;
        std::vector<int> requests;
        std::vector<int> lacking;
        std::vector<int> allowed; // every result the case may give
    };
    const std::vector<Case> cases = {
        {"no weights", {}, 50, {}, {}, {1}},
        // p 0 < r: every k whose tier nobody asks for; a sole candidate is the result.
        {"one weight, sole candidate", {10}, 0, {}, {}, {1}},
        // p 0 < r and tier 6 requested: no candidate; the draw over w[0] alone gives 0 (no offer).
        {"one weight, no candidate", {10}, 0, {6}, {}, {0}},
        {"one zero weight, no candidate", {0}, 0, {6}, {}, {1}},
        // p 100 >= r: only requested tiers the board lacks are candidates.
        {"requested and lacking", {5, 5, 5}, 100, {7}, {7}, {2}},
        {"candidates drawn by weight", {0, 0, 9, 0}, 0, {}, {}, {2}},
        {"all weights zero", {0, 0, 0}, 0, {}, {}, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cUpgradeChanceOffer offer;
        offer.m_UpgradeChanceTiers = c.weights;
        cUpgradeChanceOffer::sChoice choice;
        // A result k stands for tier 5 + k, so the requested tier 7 is k = 2 and tier 6 is k = 1.
        choice.m_BoughtTier = 5;
        choice.m_RequestedChancePercent = c.requestedPercent;
        choice.m_CurrentRequests = c.requests;
        choice.m_NonOwnedUnlockedCakes = c.lacking;
        // Each allowed list holds a single value, so the result must be the same for all twenty
        // seeds.
        for (std::uint32_t seed = 1; seed <= 20; ++seed)
        {
            Random random(seed);
            const int k = offer.GetUpgradeChancePotentialTier(choice, random);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), k), c.allowed.end()) << "gave " << k;
        }
    }
}

TEST(UpgradeChanceOfferTest, AWeightedDrawFollowsTheWeights)
{
    cUpgradeChanceOffer offer;
    offer.m_UpgradeChanceTiers = {1, 3, 0};
    // A fixed seed keeps the counts the same from run to run.
    Random random(7);
    std::array<int, 3> counts{};
    for (int i = 0; i < 4000; ++i)
    {
        ++counts[static_cast<std::size_t>(offer.WeightedDraw({0, 1, 2}, random))];
    }
    EXPECT_EQ(counts[2], 0);
    // The weights add up to 4, so index 1 should take 3/4 of the draws, about 3000 of 4000; the
    // tolerance lets it stray by 160.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
}
} // namespace
