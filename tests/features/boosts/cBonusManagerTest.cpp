// The income multiplier over its four shares: the owned decor's EARNINGS effect (asked of the
// upgrade manager), every table holding a cake, the VIP customer served, and bonus or super bonus
// income, each added or multiplied as the tuning says.

#include "features/boosts/cBonusManager.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "tests/floor/tables/ShopFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{

const std::array<std::int32_t, 4> STEPS{600, 600, 600, 600};

// A VIP customer seated at a table that holds a cake: served whenever the test says so.
class ServedVIP : public IPremiumCustomerContext
{
public:
    explicit ServedVIP(cSaveDataPlayer* player) : m_Player(player) {}
    cSaveDataPlayer* Player() override { return m_Player; }
    int PremiumCustomersServed() const override { return 0; }
    void CountPremiumCustomerServed() override {}
    bool IsUpgradesUnlocked() const override { return false; }
    cSlot* GetRandomActiveEmptySlotWithSeat() override { return nullptr; }
    bool ActivatePremiumCustomer(cSlot&, bool) override { return false; }
    int TableIndex(const cSlot&) const override { return 0; }
    int TierOnTable(const cSlot&) const override { return 1; }
    void OnCustomerFulfilled(cSlot&) override {}
    int GetPremiumCustomerWalkInTime() const override { return 1000; }

private:
    cSaveDataPlayer* m_Player;
};

class BonusManagerTest : public ShopTest::Fixture
{
protected:
    void SetUp() override
    {
        ShopTest::Fixture::SetUp();
        BuildShop({.m_iTables = 2, .m_iCustomers = 0, .m_bWaiter = false});
        m_Upgrades = m_Scene->CreateObject("UpgradeManager")->AddComponent<cUpgradeManager>();
        Main::UpgradeManager = m_Upgrades;
        GameObject* vipObject = m_Scene->CreateObject("PremiumCustomerManager", false);
        m_VIP = vipObject->AddComponent<cPremiumCustomerManager>();
        m_VIP->SetContext(std::make_unique<ServedVIP>(Main::SaveDataPlayer()));
        vipObject->SetActive(true);
        Main::PremiumCustomerManager = m_VIP;
    }

    cUpgradeManager* m_Upgrades = nullptr;
    cPremiumCustomerManager* m_VIP = nullptr;
};
} // namespace

// (earnings effect, tables full, VIP served, bonus, super bonus, additive) -> multiplier, with the
// defaults 0.1 for full tables, 3 for the VIP, 2 for bonus income and 5 for the super bonus.
TEST_F(BonusManagerTest, TheMultiplierOfItsFourShares)
{
    struct Case
    {
        float m_fEarnings;
        bool m_bFull;
        bool m_bVIP;
        bool m_bBonus;
        bool m_bSuper;
        bool m_bAdditive;
        float m_fExpected;
    };
    const Case cases[] = {
        {0.0f, false, false, false, false, false, 1.0f},
        {0.25f, false, false, false, false, false, 1.25f}, // the decor's EARNINGS effect
        {0.25f, true, false, false, false, false, 1.35f},  // + every table full
        {0.0f, false, true, false, false, false, 4.0f},    // + the VIP served
        {0.25f, true, true, false, false, false, 4.35f},   // all three added
        {0.25f, true, false, true, false, false, 2.7f},    // bonus income multiplies
        {0.25f, true, false, true, false, true, 3.35f},    // ... or adds
        {0.25f, true, false, true, true, false, 6.75f},    // the super bonus replaces it
        {-0.5f, false, false, true, false, false, 2.0f},   // below 1 the bonus multiplies 1
        {-0.5f, false, false, false, false, false, 0.5f},  // without a bonus the share stays
        {0.25f, true, true, true, false, false, 8.7f},     // every share
    };
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    cMergeItem* first = MakeCake(0);
    cMergeItem* second = MakeCake(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "earnings " << c.m_fEarnings << " full " << c.m_bFull << " vip " << c.m_bVIP
                     << " bonus " << c.m_bBonus << " super " << c.m_bSuper << " additive " << c.m_bAdditive);
        m_Upgrades->m_CategoryEffects = {c.m_fEarnings, 0.0f, 0.0f};
        m_Tables[0]->SetCurrentMergeItem(first);
        if (c.m_bFull)
        {
            m_Tables[1]->SetCurrentMergeItem(second);
        }
        else
        {
            m_Tables[1]->SetState(cSlot::eState::EMPTY);
        }
        m_VIP->m_State =
            c.m_bVIP ? cPremiumCustomerManager::eState::ACTIVE : cPremiumCustomerManager::eState::IDLE;
        m_VIP->m_CurrentSlot = m_Tables[0];
        m_VIP->m_bFulfilled = c.m_bVIP;
        player->m_BonusIncomeTimeStamp = 0;
        player->m_iBonusIncomeLevel = 0;
        player->m_SuperBonusIncomeTimeStamp = 0;
        if (c.m_bBonus)
        {
            player->AddBonusIncomeTime(600, STEPS);
        }
        if (c.m_bSuper)
        {
            player->AddSuperBonusIncomeTime(600);
        }
        m_Config.m_bBonusIncomeAdditveMultiplier = c.m_bAdditive;
        EXPECT_NEAR(m_Bonus->GetMultiplyBonus(true, true, true, true), c.m_fExpected, 1e-5f);
    }
    // Each share counts only when asked for.
    m_Upgrades->m_CategoryEffects = {0.25f, 0.0f, 0.0f};
    EXPECT_NEAR(m_Bonus->GetMultiplyBonus(false, false, false, false), 1.0f, 1e-6f);
    EXPECT_NEAR(m_Bonus->GetMultiplyBonus(true, false, false, false), 1.25f, 1e-6f);
}
