/*
 * Decides whether a paid cake may be replaced by a higher tier, and by which one. After the gates,
 * GetUpgradeChancePotentialTier gathers the steps k that fit the customers' requests and usually
 * leaves the choice to WeightedDraw; OfferedTier then turns k into a tier. No call changes the
 * object, so the outcome rests on the arguments, the weights and the random source.
 */
#include "features/shop/cUpgradeChanceOffer.h"

namespace
{
bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

bool cUpgradeChanceOffer::IsAllowed(const sGates& gates)
{
    return gates.m_HighestTierReached >= gates.m_UpgradeUnlockLevel && !gates.m_bAnyTutorialRunning &&
           gates.m_bStoreTutorialCompleted && !gates.m_bBoughtTierRequested;
}

bool cUpgradeChanceOffer::ShouldTry(const sGates& gates)
{
    return gates.m_fWaitRemaining <= 0.0f && IsAllowed(gates) && gates.m_bPurchaseTargetReached;
}

int cUpgradeChanceOffer::GetUpgradeChancePotentialTier(const sChoice& choice, Random& random) const
{
    const int r = random.Range(1, 101);
    const int n = static_cast<int>(m_UpgradeChanceTiers.size());
    std::vector<int> candidates;
    for (int k = 1; k <= n; ++k)
    {
        const int t = choice.m_BoughtTier + k;
        const bool requested = Holds(choice.m_CurrentRequests, t);
        // One roll settles the side for every k: at 50, rolls up to 50 accept only tiers that are
        // requested and listed as unlocked but not owned, and higher rolls only tiers nobody
        // requests.
        if (choice.m_RequestedChancePercent >= r)
        {
            if (requested && Holds(choice.m_NonOwnedUnlockedCakes, t))
            {
                candidates.push_back(k);
            }
        }
        else if (!requested)
        {
            candidates.push_back(k);
        }
    }
    if (n <= 0)
    {
        return 1;
    }
    // A lone candidate is taken without a draw, so its weight plays no part.
    if (candidates.size() == 1)
    {
        return candidates.front();
    }
    // With no candidate every k competes, including 0, which makes no offer.
    if (candidates.empty())
    {
        std::vector<int> all;
        for (int k = 0; k < n; ++k)
        {
            all.push_back(k);
        }
        return WeightedDraw(all, random);
    }
    // A candidate equal to n has no weight and is never drawn.
    std::erase_if(candidates, [n](int k) { return k >= n; });
    // At least two distinct candidates got this far and only one can equal n, so the list is not
    // empty.
    return WeightedDraw(candidates, random);
}

// Each k must be a valid index into the weights; a negative weight counts as 0.
int cUpgradeChanceOffer::WeightedDraw(const std::vector<int>& ks, Random& random) const
{
    long long total = 0;
    for (int k : ks)
    {
        total += std::max(0, m_UpgradeChanceTiers[static_cast<std::size_t>(k)]);
    }
    if (total <= 0)
    {
        return 1;
    }
    const long long b = random.Range(0, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
    // From the largest k down: subtract each weight until b is at or above the rest.
    long long rest = total;
    // With weights 30 for k = 1 and 10 for k = 2 the total is 40: a b of 30 or more gives 2, a
    // lower one gives 1.
    for (auto it = ks.rbegin(); it != ks.rend(); ++it)
    {
        rest -= std::max(0, m_UpgradeChanceTiers[static_cast<std::size_t>(*it)]);
        if (b >= rest)
        {
            return *it;
        }
    }
    return ks.front();
}

int cUpgradeChanceOffer::OfferedTier(int boughtTier, int k, int tierCount, int highestTierReached)
{
    const int topTier = tierCount - 1;
    // With 40 tiers, bought tier 10 and k = 3 this is 13; if the highest reached is 12, the result
    // drops to 11.
    int index = std::min(boughtTier + k, topTier - 1);
    if (index > highestTierReached)
    {
        index = highestTierReached - 1;
    }
    return index;
}

std::vector<std::string> cUpgradeChanceOffer::CheckValues() const
{
    std::vector<std::string> problems;
    long long total = 0;
    for (std::size_t k = 0; k < m_UpgradeChanceTiers.size(); ++k)
    {
        if (m_UpgradeChanceTiers[k] < 0)
        {
            problems.push_back("m_UpgradeChanceTiers[" + std::to_string(k) +
                               "]: a weight cannot be negative");
        }
        total += std::max(0, m_UpgradeChanceTiers[k]);
    }
    if (m_UpgradeChanceTiers.size() < 2 || total <= 0)
    {
        problems.push_back("m_UpgradeChanceTiers: needs weights for k = 0 and at least one upgrade");
    }
    if (m_iUpgradechanceGemCost < 0)
    {
        problems.push_back("m_iUpgradechanceGemCost: cannot be negative (0 offers a video only)");
    }
    return problems;
}
