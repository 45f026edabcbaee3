/*
 * Checks who the character manager brings into a small shop, how long it waits before the next one
 * and which seats they get. Each test calls BuildShop first. It then either calls the manager's
 * methods directly, or calls StartSpawning and steps frames so that characters come by themselves.
 * The delay is read from a curve at a position that moves on with each customer spawned, and tests
 * set that position by hand to make the delay predictable.
 */
#include "tests/floor/tables/ShopFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace ShopTest;

class CharacterManagerTest : public Fixture
{
};

TEST_F(CharacterManagerTest, TheSpawnCurvePositionWrapsBackToItsStart)
{
    BuildShop({.m_iTables = 3, .m_iCustomers = 3});
    // Between these keys the delay is 2 + 10 × position, so 0.98 gives 11.8 and 0.03 gives 2.3.
    m_Config.m_SpawnTimerVariation.m_Keys = {{0.0f, 2.0f}, {1.0f, 12.0f}};
    std::string error;
    // Build follows the change of keys and comes before the first spawn that reads the curve.
    ASSERT_TRUE(m_Config.m_SpawnTimerVariation.Build(error));

    m_Manager->m_fCustomerTimerValue = 0.98f;
    m_Manager->SpawnCharacter(eType::CUSTOMER, false);
    EXPECT_NEAR(m_Manager->m_fCustomerTimer, 11.8f, 1e-3f); // read at 0.98
    // The position moves on by 0.05 after the read: 0.98 + 0.05 = 1.03, which wraps to 0.03.
    EXPECT_NEAR(m_Manager->m_fCustomerTimerValue, 0.03f, 1e-5f);
    m_Manager->SpawnCharacter(eType::CUSTOMER, false);
    EXPECT_NEAR(m_Manager->m_fCustomerTimer, 2.3f, 1e-3f); // the curve's start again
}

TEST_F(CharacterManagerTest, TheDelayIsSetEvenWhenNoSeatIsFree)
{
    BuildShop({.m_iTables = 0, .m_iCustomers = 1});
    m_Manager->m_fCustomerTimerValue = 0.5f;
    // The null result does not undo the rest of the call: the delay is set and the position still
    // goes from 0.5 to 0.55.
    EXPECT_EQ(m_Manager->SpawnCharacter(eType::CUSTOMER, false), nullptr);
    EXPECT_FLOAT_EQ(m_Manager->m_fCustomerTimer, 1.0f);
    EXPECT_NEAR(m_Manager->m_fCustomerTimerValue, 0.55f, 1e-5f);
}

TEST_F(CharacterManagerTest, AnEmptyOrDamagedSpawnCurveGivesNoDelay)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    m_Config.m_SpawnTimerVariation.m_Keys.clear();
    std::string error;
    ASSERT_TRUE(m_Config.m_SpawnTimerVariation.Build(error));
    // With no step to add, the position must stay exactly 0.4, which is why the last check
    // compares without a tolerance.
    m_Config.m_SpawnTimerIncrement = 0.0f;
    m_Manager->m_fCustomerTimerValue = 0.4f;
    ASSERT_NE(m_Manager->SpawnCharacter(eType::CUSTOMER, false), nullptr);
    EXPECT_EQ(m_Manager->m_fCustomerTimer, 0.0f);
    EXPECT_EQ(m_Manager->m_fCustomerTimerValue, 0.4f);
}

TEST_F(CharacterManagerTest, OneCustomerTemplateBringsOneCustomerAtATime)
{
    // Three tables for one customer: the number of templates is the limit here, not the seats.
    BuildShop({.m_iTables = 3, .m_iCustomers = 1});
    m_Manager->StartSpawning();
    for (int i = 0; i < 600; ++i)
    {
        Frame(FRAME);
        // Checked after each frame, since a second customer who came and went would not show in
        // the final count.
        ASSERT_LE(m_Manager->GetActiveCustomerCount(), 1);
    }
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 1);
}

TEST_F(CharacterManagerTest, CustomersFillTheSeatsOfSwitchedOnTablesOnly)
{
    BuildShop({.m_iTables = 3, .m_iCustomers = 5});
    m_TableManager->SetEarningSlotsActive(2, false);
    m_Manager->StartSpawning();
    Run(10.0f);
    // Five customers could come, but only two tables are switched on, so the seats are the limit.
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 2);
    EXPECT_NE(m_Tables[0]->m_Seat->m_Character, nullptr);
    EXPECT_NE(m_Tables[1]->m_Seat->m_Character, nullptr);
    EXPECT_EQ(m_Tables[2]->m_Seat->m_Character, nullptr);
    EXPECT_FALSE(m_Manager->HasFreeSeat());
    // No free seat: the timer stands still.
    const float timer = m_Manager->m_fCustomerTimer;
    Run(1.0f);
    EXPECT_EQ(m_Manager->m_fCustomerTimer, timer);
}

TEST_F(CharacterManagerTest, SpawningStopsWhileCustomersMayNotCome)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    // Set before StartSpawning, which can bring the first customer within the call itself.
    m_Manager->SetCanSpawnCustomers(false);
    m_Manager->StartSpawning();
    Run(5.0f);
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 0);
    EXPECT_NE(m_Manager->m_Waiter, nullptr); // the waiter comes all the same
    // Lifting the ban is enough; spawning was started earlier and goes on without a second
    // StartSpawning.
    m_Manager->SetCanSpawnCustomers(true);
    Run(3.0f);
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 2);
}

TEST_F(CharacterManagerTest, AStoolSeatsByEitherRouteWithItsSittingVariant)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1, .m_bStools = true});
    cDestination* stool = m_Tables[0]->m_Seat;
    cCharacter* customer = m_Manager->m_Characters[0];
    std::set<float> blends;
    for (int i = 0; i < 200; ++i)
    {
        // Neither variant uses -1, so a call that left the blend unwritten would fail the next
        // check.
        float blend = -1.0f;
        const cRoute* route = stool->Occupy(*customer, blend);
        ASSERT_TRUE(blend == 1.0f || blend == 2.0f);
        // The blend is the route's index plus one: blend 1 goes with m_Routes[0] and blend 2 with
        // m_Routes[1].
        EXPECT_EQ(route, &stool->m_Routes[static_cast<std::size_t>(blend) - 1]);
        blends.insert(blend);
    }
    EXPECT_EQ(blends.size(), 2u);
    // Gives the seat back, as Occupy was called without the customer walking in.
    stool->OnCharacterExit();
}

TEST_F(CharacterManagerTest, ASpecialCustomerWhoseUpgradeDoesNotExistComesLikeAnyOther)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* special = m_Manager->m_Characters[0];
    special->m_Unlock = cCharacterUnlock{};
    special->m_Unlock->m_UpgradeType = cUpgradeManager::eUpgradeTypes::JUKEBOX;
    special->m_Unlock->m_UpgradeLevel = 3;
    // Having an unlock condition is what makes a customer special; one that names an upgrade this
    // shop lacks does not hold the customer back.
    EXPECT_TRUE(special->IsSpecial());
    EXPECT_TRUE(m_Manager->HasFreeCharacter(eType::CUSTOMER));
    EXPECT_EQ(m_Manager->GetFreeCharacter(eType::CUSTOMER), special);
}

TEST_F(CharacterManagerTest, TheCustomerWideQueriesAreNeutralWithoutRequests)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    EXPECT_EQ(m_Manager->GetRandomCurrentlyRequestedCake(), -1);
    EXPECT_FALSE(m_Manager->RemoveCharacter(eType::CUSTOMER));
    EXPECT_EQ(m_Manager->GetCharacterFromTemplate(nullptr), nullptr);
    EXPECT_EQ(m_Manager->GetCharacterFromTemplate(m_Manager->m_CharacterTemplates[1].get()),
              m_Manager->m_Characters[1]);
    // With no request open these calls have nothing to act on and only need to return.
    m_Manager->BoostMoods();
    m_Manager->HideItemRequests(nullptr);
    m_Manager->SaveItemRequests();
}

TEST_F(CharacterManagerTest, RequestedCakesAreDrawnOnlyAtOrBelowTheHighestMergedTier)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    m_Manager->StartSpawning();
    // Both must have settled first, so that the requests set below replace the ones they made on
    // sitting down.
    ASSERT_TRUE(RunUntil(
        [&] { return m_Manager->m_Characters[0]->CanLeave() && m_Manager->m_Characters[1]->CanLeave(); }));
    m_Manager->m_Characters[0]->ShowItemRequest(2, 0);
    m_Manager->m_Characters[1]->ShowItemRequest(5, 0); // above the highest merged tier (3)
    // One draw could miss tier 5 by luck, so the draw is repeated.
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(m_Manager->GetRandomCurrentlyRequestedCake(), 2);
    }
    EXPECT_TRUE(m_Manager->RemoveCharacter(eType::CUSTOMER));
    Frame(); // up and out
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 1);
}

TEST_F(CharacterManagerTest, AShopWithNoPlacesOrPeopleRunsWithoutAnyone)
{
    BuildShop({.m_iTables = 0, .m_iCustomers = 0, .m_bWaiter = false});
    m_Manager->StartSpawning();
    Run(2.0f);
    EXPECT_EQ(m_Manager->m_Waiter, nullptr);
    // With nothing to choose from, the lookups answer null, and a caller has to expect that.
    EXPECT_EQ(m_Manager->GetFreeSeat(), nullptr);
    EXPECT_EQ(m_Manager->GetFreeBarPoint() != nullptr, true); // the fixture's bar point
    EXPECT_EQ(m_Manager->GetFreeCharacter(eType::PREMIUM), nullptr);
    EXPECT_EQ(m_Manager->GetRandomColourScheme(eType::CUSTOMER), nullptr);
    EXPECT_EQ(m_Manager->GetRandomSkinHairColourScheme(), nullptr);
}
} // namespace
