// The game's tier table against the bin: for every tier, serving a cake pays at least what the bin
// refunds for it, so binning is never the better choice (the cake also comes back from the table).
// The table and the tuning are the game's own data files; the payment is the tier record's own
// GetEarnedMoney with the VIP eating-speed factor of that tuning and no income multiplier (any
// multiplier only adds to it), the refund the bin's share of the starting price.

#include "core/Main.h"
#include "core/cGameplayConfiguration.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "features/cVIPPassManager.h"
#include "floor/board/cMergeItemDataTable.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TierBalanceTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
        ASSERT_TRUE(m_Tuning.Load());
        Scene* scene = World::Get().CreateScene("Main");
        auto* vip = scene->CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
        vip->SetConfiguration(&m_Tuning);
        ASSERT_EQ(Main::VIPPassManager, vip);
    }
    void TearDown() override { StaticState::Reset(); }

    // What the bin gives back for a cake of that tier.
    cCurrencyTier Refund(const cMergeItemData& tier) const
    {
        return tier.m_StartingPrice * m_Tuning.m_fStartingPricePercentage;
    }

    cGameplayConfiguration m_Tuning;
};

TEST_F(TierBalanceTest, ServingEveryTierPaysAtLeastItsBinRefund)
{
    cMergeItemDataTable table;
    ASSERT_TRUE(table.Load("config/tiers.json"));
    ASSERT_FALSE(table.m_Data.empty());
    for (std::size_t i = 0; i < table.m_Data.size(); ++i)
    {
        const cMergeItemData& tier = table.m_Data[i];
        SCOPED_TRACE("tier " + std::to_string(i));
        const cCurrencyTier serving = tier.GetEarnedMoney();
        const cCurrencyTier refund = Refund(tier);
        EXPECT_TRUE(serving >= refund) << "serving pays " << serving.GenerateText(true)
                                       << ", the bin refunds " << refund.GenerateText(true);
    }
}

// The check catches the table that made binning pay: a free tier-0 cake refunded 125 coins while
// serving it paid 10 (5 a second for 4 s, eaten in half the time).
TEST_F(TierBalanceTest, ATierThatPaysLessServedThanBinnedIsCaught)
{
    cMergeItemData tier;
    tier.m_StartingPrice = cCurrencyTier(0, 250.0, false);
    tier.m_EarnPerSecond = cCurrencyTier(0, 5.0, false);
    tier.m_fTimeToEarn = 4.0f;
    EXPECT_FALSE(tier.GetEarnedMoney() >= Refund(tier));
    EXPECT_DOUBLE_EQ(cCurrencyTier::BringToTier(Refund(tier).m_Currency, Refund(tier).m_Tier, 0), 125.0);
}
} // namespace
