/*
 * Each test builds a small shop with a chosen number of tables and customers, puts it into a known
 * state and compares the answers with figures worked out by hand. BuildShop has to come first,
 * because the tables, managers and balances used afterwards belong to that shop. The usual path is
 * to seat a customer, show a request, serve a cake of the same tier, then check the table, the
 * cake's board slot and the coins. Tests that need no customer put cakes straight on the tables or
 * into a slot list. Frames are run explicitly, so a check placed before a run sees the immediate
 * effect and one placed after it sees the settled state.
 */
#include "tests/floor/tables/ShopFixture.h"

#include "engine/Camera.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/tables/cProp.h"
#include "floor/tables/cTableEffect.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace ShopTest;
using eCurrencies = cCurrencyManager::eCurrencies;

// Bonus-income steps for the record (a purchase beyond the steps is refused).
const std::array<std::int32_t, 4> BONUS_STEPS{600, 600, 600, 600};

class TablesTest : public Fixture
{
protected:
    // A seated customer at table 0 asking for `tier`.
    cCharacter* RequestingAt(int table, int tier)
    {
        // The request goes to the table passed in, which must be below the table count given to
        // BuildShop, since the index is not checked here.
        cCharacter* customer = SeatedAt(m_Tables[static_cast<std::size_t>(table)]);
        EXPECT_NE(customer, nullptr);
        // EXPECT_NE records a failure but carries on, so the pointer still needs this guard.
        // Callers wrap the result in ASSERT_NE to stop there.
        if (customer != nullptr)
        {
            customer->ShowItemRequest(tier, 0);
        }
        return customer;
    }

    void AddMainCamera()
    {
        GameObject* object = m_Scene->CreateObject("Main Camera");
        object->GetTransform().m_LocalPosition = {1.5f, 1.0f, -10.0f};
        auto* camera = object->AddComponent<Camera>();
        camera->m_fOrthographicSize = 4.0f;
        camera->m_bIsMain = true;
    }
};

TEST_F(TablesTest, ATableTakesOnlyTheExactTierOfAnOpenRequest)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 1});
    cCharacter* customer = RequestingAt(0, 3);
    ASSERT_NE(customer, nullptr);
    cSlot* table = m_Tables[0];

    // The neighbouring tiers 2 and 4 are both tried, so neither "at least" nor "at most" the
    // requested tier would pass as a match.
    EXPECT_TRUE(m_TableManager->Qualifies(*table, 3));
    EXPECT_FALSE(m_TableManager->Qualifies(*table, 2));
    EXPECT_FALSE(m_TableManager->Qualifies(*table, 4));
    // The other table has a seat but nobody on it.
    EXPECT_FALSE(m_TableManager->Qualifies(*m_Tables[1], 3));

    // Once served, the same tier no longer qualifies.
    Serve(MakeCake(3), table);
    // The customer is still seated at this point. The refusal that follows therefore comes from
    // the request having been served, not from an empty seat.
    EXPECT_EQ(customer->GetState(), eState::EATING);
    EXPECT_FALSE(m_TableManager->Qualifies(*table, 3));
}

TEST_F(TablesTest, ATableWithoutSeatOrSwitchedOffNeverQualifies)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 1});
    ASSERT_NE(RequestingAt(0, 1), nullptr);
    cSlot* table = m_Tables[0];
    ASSERT_TRUE(m_TableManager->Qualifies(*table, 1));

    // The request stays in place while the table is off. Switching the table on again makes it
    // qualify without a new request.
    table->SetActive(false, false);
    EXPECT_FALSE(m_TableManager->Qualifies(*table, 1));
    table->SetActive(true, false);
    EXPECT_TRUE(m_TableManager->Qualifies(*table, 1));

    // The seat is kept aside and put back at the end, so the table leaves the test as it was
    // built.
    cDestination* seat = table->m_Seat;
    table->m_Seat = nullptr;
    EXPECT_FALSE(m_TableManager->Qualifies(*table, 1));
    table->m_Seat = seat;
}

TEST_F(TablesTest, HoverFindsTheQualifyingTableAmongHitsInAnyOrder)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 1});
    ASSERT_NE(RequestingAt(1, 2), nullptr);
    cMergeItem* cake = MakeCake(2);

    GameObject* floorObject = m_Scene->CreateObject("Floor");
    auto* floorCollider = floorObject->AddComponent<BoxCollider>();
    GameObject* plateObject = m_Tables[0]->GetGameObject()->CreateChild("Plate");
    auto* plateCollider = plateObject->AddComponent<SphereCollider>();
    Collider* wrongTable = m_Tables[0]->GetGameObject()->GetComponent<Collider>();
    Collider* rightTable = m_Tables[1]->GetGameObject()->GetComponent<Collider>();

    // The right table comes last, then first, then in the middle. Around it are a floor with no
    // table, a plate that is a child of table 0, and table 0 itself, which has no request. Every
    // hit gets the same distance, 1.0, so only the request can decide the result.
    const std::vector<std::vector<Collider*>> orders = {
        {plateCollider, floorCollider, rightTable},
        {rightTable, plateCollider, wrongTable},
        {floorCollider, wrongTable, rightTable, plateCollider},
    };
    for (const auto& order : orders)
    {
        std::vector<RaycastHit> hits;
        for (Collider* collider : order)
        {
            hits.push_back({collider, {}, 1.0f});
        }
        EXPECT_EQ(m_TableManager->UpdateHover(cake, hits), m_Tables[1]);
    }
    // Being under the ray is not enough: a tier 1 cake over the table asking for tier 2 finds
    // nothing, and neither does the right cake with no hits.
    EXPECT_EQ(m_TableManager->UpdateHover(MakeCake(1), {{rightTable, {}, 1.0f}}), nullptr);
    EXPECT_EQ(m_TableManager->UpdateHover(cake, {}), nullptr);
}

TEST_F(TablesTest, OnEqualDistanceTheLaterTableIsTheClosest)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    AddMainCamera();
    m_Manager->StartSpawning();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The condition is evaluated while the seats may still be empty, so both characters
            // are checked for null before CanLeave is called on them.
            return m_Tables[0]->m_Seat->m_Character != nullptr &&
                   m_Tables[1]->m_Seat->m_Character != nullptr &&
                   m_Tables[0]->m_Seat->m_Character->CanLeave() &&
                   m_Tables[1]->m_Seat->m_Character->CanLeave();
        }));
    m_Tables[0]->m_Seat->m_Character->ShowItemRequest(2, 0);
    m_Tables[1]->m_Seat->m_Character->ShowItemRequest(2, 0);

    cMergeItem* cake = MakeCake(2);
    const Vec3 a = m_Tables[0]->GetPosition();
    const Vec3 b = m_Tables[1]->GetPosition();
    // The tables must stand apart, or the midpoint and the two ends would be the same place and
    // the nearer table could not be told from the other.
    ASSERT_NE(a.x, b.x);
    // Halfway between the two, both tables are equally far away and both ask for tier 2, so only
    // their order in the list is left to break the tie.
    cake->SetPosition((a + b) * 0.5f);
    EXPECT_EQ(m_TableManager->GetClosestFreeSlot(*cake), m_Tables[1]);
    // Strictly nearer wins either way.
    cake->SetPosition(a);
    EXPECT_EQ(m_TableManager->GetClosestFreeSlot(*cake), m_Tables[0]);
    cake->SetPosition(b);
    EXPECT_EQ(m_TableManager->GetClosestFreeSlot(*cake), m_Tables[1]);
}

TEST_F(TablesTest, QueriesWithNoTableOnGiveNeutralAnswers)
{
    BuildShop({.m_iTables = 3, .m_iCustomers = 1});
    m_TableManager->SetEarningSlotsActive(0, false);
    EXPECT_EQ(m_TableManager->GetRandomActiveSlot(), nullptr);
    EXPECT_EQ(m_TableManager->GetRandomFreeSlot(), nullptr);
    EXPECT_EQ(m_TableManager->GetRandomEatingSlot(), nullptr);
    EXPECT_EQ(m_TableManager->GetRandomActiveEmptySlotWithSeat(), nullptr);
    // With no table on, "all occupied" and "all empty" are both true, because there is no table to
    // contradict either. Code that relies on one of them cannot take it to mean that the other is
    // false.
    EXPECT_TRUE(m_TableManager->AreAllSlotsOccupied());
    EXPECT_TRUE(m_TableManager->AreallSlotsEmpty());
    // The index runs over all the tables, open or closed: with three tables, 2 still returns the
    // closed last one, while -1 and 3 are out of range and give null.
    EXPECT_EQ(m_TableManager->GetSlotByIndex(-1), nullptr);
    EXPECT_EQ(m_TableManager->GetSlotByIndex(3), nullptr);
    EXPECT_EQ(m_TableManager->GetSlotByIndex(2), m_Tables[2]);
    EXPECT_EQ(m_TableManager->GetMatchingRequestSlot(0), nullptr);
    // Positions outside the list are held to it, not read past it.
    m_TableManager->PlayConfused(-5, 99);
    // Here the first position is already past the last index, 2. Nothing is returned, so getting
    // through the call is the whole check.
    m_TableManager->PlayConfused(7, 2);
}

TEST_F(TablesTest, QueriesOfAShopWithoutTablesAreNeutral)
{
    BuildShop({.m_iTables = 0, .m_iCustomers = 1});
    EXPECT_EQ(m_TableManager->TableCount(), 0);
    EXPECT_EQ(m_TableManager->GetRandomActiveSlot(), nullptr);
    EXPECT_TRUE(m_TableManager->AreAllSlotsOccupied());
    m_TableManager->PlayConfused(0, 3);
    m_TableManager->ReduceTimeToEarn();
    m_Manager->StartSpawning();
    // Spawning runs for three seconds with one customer configured, yet nobody appears, as there
    // is no seat to give out.
    Run(3.0f);
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 0);
    EXPECT_FALSE(m_Manager->HasFreeSeat());
}

TEST_F(TablesTest, OpeningATableGrowsItFromNothingWithItsEffectAndProps)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 1});
    cSlot* table = m_Tables[1];
    cEarningDisplaySlot* visual = table->m_EarningDisplaySlot;
    GameObject* effectObject = visual->GetGameObject()->CreateChild("AddPFX");
    effectObject->AddComponent<SpriteRenderer>();
    visual->m_AddPFX = effectObject->AddComponent<cTableEffect>();
    GameObject* chair = m_Scene->CreateObject("Chair");
    // The sheet starts switched off, so finding it on after the table closes shows that closing
    // the table turned it on.
    GameObject* sheet = m_Scene->CreateObject("Sheet", false);
    visual->m_ActiveProps = {chair->AddComponent<cProp>()};
    visual->m_InactiveProps = {sheet->AddComponent<cProp>()};

    // The argument is a number of tables, not an index: 1 keeps table 0 open and closes table 1,
    // and 2 opens both.
    m_TableManager->SetEarningSlotsActive(1, false);
    EXPECT_FALSE(table->m_bActive);
    EXPECT_FALSE(table->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chair->ActiveSelf());
    EXPECT_TRUE(sheet->ActiveSelf());

    m_TableManager->SetEarningSlotsActive(2, true);
    EXPECT_TRUE(table->m_bActive);
    // Checked before any frame runs: the table is already active but still has no size. The growth
    // to full scale happens during the second that follows.
    EXPECT_EQ(table->m_fScale, 0.0f);
    EXPECT_EQ(table->GetGameObject()->GetTransform().m_LocalScale.x, 0.0f);
    EXPECT_TRUE(visual->m_AddPFX->IsPlaying());
    EXPECT_TRUE(chair->ActiveSelf());
    EXPECT_FALSE(sheet->ActiveSelf()); // no animator: the exit is immediate
    Run(1.0f);
    EXPECT_NEAR(table->m_fScale, 1.0f, 1e-3f);
    EXPECT_NEAR(table->GetGameObject()->GetTransform().m_LocalScale.x, 1.0f, 1e-3f);
}

// ---- paying ----

TEST_F(TablesTest, PlacementPaysOnceRateTimesMultiplierTimesHalfTheTimeToEarn)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    ASSERT_NE(RequestingAt(0, 2), nullptr);
    cMergeItem* cake = MakeCake(2);
    // The balance is read before serving, because the payment is made at placement and not when
    // the customer finishes eating.
    const double before = Balance(eCurrencies::COINS);

    Serve(cake, m_Tables[0]);

    // One table, now holding a cake: the restaurant is full, so the multiplier is 1.1.
    const float multiplier = m_Bonus->GetMultiplyBonus(true, true, true, true);
    EXPECT_FLOAT_EQ(multiplier, 1.1f);
    const double rate = 4.0;            // tier 2
    const double timeToEarn = 10.0;     // the tier's m_fTimeToEarn
    const double vipEatingFactor = 0.5; // the VIP benefit halves the time to earn
    // With these numbers the payment is 4 * 1.1 * 10 * 0.5 = 22 coins.
    EXPECT_NEAR(Balance(eCurrencies::COINS) - before, rate * multiplier * timeToEarn * vipEatingFactor, 1e-4);

    // The flight's end hands the same cake again: no second payment.
    const double paid = Balance(eCurrencies::COINS);
    m_Tables[0]->SetCurrentMergeItem(cake);
    Run(1.0f);
    EXPECT_DOUBLE_EQ(Balance(eCurrencies::COINS), paid);
}

TEST_F(TablesTest, BeforeTheLikesTutorialAServedCakePaysNothing)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    // All the tutorial flags are cleared and this test creates no tutorial manager. The next test
    // clears the same flags but adds a manager without data for this tutorial, and there the cake
    // is paid for.
    Main::SaveDataPlayer()->m_bTutorialCompleted.fill(false);
    ASSERT_NE(RequestingAt(0, 1), nullptr);
    const double before = Balance(eCurrencies::COINS);
    Serve(MakeCake(1), m_Tables[0]);
    EXPECT_DOUBLE_EQ(Balance(eCurrencies::COINS), before);
}

// The tutorial manager has no stages for the likes tutorial, so it never runs and never holds the
// payment back: a new player's served cake pays as it does once the tutorial is completed.
TEST_F(TablesTest, ALikesTutorialThatCannotRunDoesNotHoldPaymentBack)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cFTUEManager* tutorial = m_Scene->CreateObject("FTUEManager")->AddComponent<cFTUEManager>();
    // Makes sure that the manager the game reaches through Main is the one created here, otherwise
    // the two checks below would describe an object that plays no part.
    ASSERT_EQ(Main::FTUEManager, tutorial);
    ASSERT_FALSE(tutorial->m_DisableTutorial);
    ASSERT_FALSE(tutorial->HasTutorialData(cFTUEManager::eType::NEW_LIKES));
    Main::SaveDataPlayer()->m_bTutorialCompleted.fill(false);
    ASSERT_NE(RequestingAt(0, 1), nullptr);
    cMergeItem* cake = MakeCake(1);
    const double before = Balance(eCurrencies::COINS);
    Serve(cake, m_Tables[0]);
    // One earning, with the full restaurant's share that the served cake brings in.
    const cCurrencyTier payment = cake->m_CurrentData->GetEarnedMoney();
    // A payment of zero would satisfy the comparison below if the expected amount were zero too,
    // so a real gain is required first. The expected amount is then brought to tier 0 to be
    // compared with the balance.
    EXPECT_GT(Balance(eCurrencies::COINS), before);
    EXPECT_NEAR(Balance(eCurrencies::COINS) - before,
                cCurrencyTier::BringToTier(payment.m_Currency, payment.m_Tier, 0), 1e-6);
}

TEST_F(TablesTest, TheCakeReturnsToItsSlotWhenEatingEnds)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = RequestingAt(0, 1);
    ASSERT_NE(customer, nullptr);
    customer->m_RequestQueue = 0;
    cMergeItem* cake = MakeCake(1);
    cSlot* boardSlot = cake->m_CurrentSlot;
    Serve(cake, m_Tables[0]);
    // While the cake is on the table, its board slot is in the TIMER state and not EMPTY, so the
    // cake has a place to return to.
    EXPECT_EQ(boardSlot->GetState(), cSlot::eState::TIMER);
    EXPECT_EQ(m_Tables[0]->GetState(), cSlot::eState::OCCUPIED);
    EXPECT_FLOAT_EQ(customer->m_fEatTime, 5.0f);

    Run(2.5f); // half eaten: the cake on the table shrinks
    // 2.5 of the 5 seconds have passed, so half is consumed. The tolerance of 0.02 allows for
    // about a tenth of a second of frame steps.
    EXPECT_NEAR(m_Tables[0]->m_EarningDisplaySlot->m_fConsume, 0.5f, 0.02f);

    ASSERT_TRUE(RunUntil([&] { return customer->GetState() != eState::EATING; }, 4.0f));
    EXPECT_EQ(m_Tables[0]->GetState(), cSlot::eState::EMPTY);
    EXPECT_EQ(m_Tables[0]->GetCurrentMergeItem(), nullptr);
    // The link is cleared on both sides: the table no longer holds the cake and the cake no longer
    // names a table. Its current slot was the board slot throughout.
    EXPECT_EQ(cake->m_EarningSlot, nullptr);
    EXPECT_EQ(cake->m_CurrentSlot, boardSlot);
    EXPECT_EQ(boardSlot->GetState(), cSlot::eState::OCCUPIED);
    EXPECT_EQ(boardSlot->GetCurrentMergeItem(), cake);
    EXPECT_FALSE(m_Tables[0]->m_EarningDisplaySlot->HasSprite());
}

// The income multiplier's cases with the default tuning: (all tables full, bonus income, super
// bonus, additive flag) -> multiplier.
TEST_F(TablesTest, MultiplierCases)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 0, .m_bWaiter = false});
    struct Case
    {
        bool m_bFull;
        bool m_bBonus;
        bool m_bSuper;
        bool m_bAdditive;
        float m_fExpected;
    };
    // Full tables give 1.1, the bonus 2 and the super bonus 5. Shares multiply by default, so full
    // with bonus is 2 * 1.1 = 2.2, while the additive flag makes it 2 + 1.1 = 3.1. With both
    // bonuses the result is 5 * 1.1 = 5.5 and not 11, so the super bonus takes the place of the
    // ordinary one.
    const Case cases[] = {
        {false, false, false, false, 1.0f}, {true, false, false, false, 1.1f},
        {true, true, false, false, 2.2f},   {false, true, false, false, 2.0f},
        {true, true, false, true, 3.1f},    {true, true, true, false, 5.5f},
        {false, false, true, false, 5.0f},
    };
    cMergeItem* first = MakeCake(0);
    cMergeItem* second = MakeCake(1);
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "full " << c.m_bFull << " bonus " << c.m_bBonus << " super "
                                        << c.m_bSuper << " additive " << c.m_bAdditive);
        m_Tables[0]->SetCurrentMergeItem(first);
        if (c.m_bFull)
        {
            m_Tables[1]->SetCurrentMergeItem(second);
        }
        else
        {
            // The second table must be emptied explicitly, because an earlier case may have left a
            // cake on it.
            m_Tables[1]->SetState(cSlot::eState::EMPTY);
        }
        // Bonus time and level carry over on the save data, so they are cleared before each case.
        // Otherwise a bonus bought for one case would still be running in the next.
        player->m_BonusIncomeTimeStamp = 0;
        player->m_iBonusIncomeLevel = 0;
        player->m_SuperBonusIncomeTimeStamp = 0;
        if (c.m_bBonus)
        {
            player->AddBonusIncomeTime(600, BONUS_STEPS);
        }
        if (c.m_bSuper)
        {
            player->AddSuperBonusIncomeTime(600);
        }
        m_Config.m_bBonusIncomeAdditveMultiplier = c.m_bAdditive;
        EXPECT_NEAR(m_Bonus->GetMultiplyBonus(true, true, false, true), c.m_fExpected, 1e-5f);
    }
    // Without the full-restaurant share or the bonus share asked for, neither counts.
    EXPECT_FLOAT_EQ(m_Bonus->GetMultiplyBonus(true, false, false, false), 1.0f);
}

TEST_F(TablesTest, TheWatchAnnouncesAChangedMultiplier)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 0, .m_bWaiter = false});
    int raised = 0;
    // The handler holds a reference to the local counter, so it has to be removed under the same
    // owner and number before the test returns.
    cEventManager::OnBonusMultiplierChanged.Add(this, 1, [&] { ++raised; });
    Run(0.5f);
    // The starting multiplier is not announced: half a second without a change raises nothing.
    EXPECT_EQ(raised, 0);
    m_Tables[0]->SetCurrentMergeItem(MakeCake(0));
    Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(m_Bonus->m_fMultiplyBonus, 1.1f);
    Main::SaveDataPlayer()->AddBonusIncomeTime(1, BONUS_STEPS);
    Frame();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(m_Bonus->m_bHasBonus);
    // The bonus was bought for one second, so moving the clock on by two ends it without running
    // the frames in between. The next frame notices the expiry and raises the third event.
    Clock::Advance(2.0);
    Frame();
    EXPECT_EQ(raised, 3);
    EXPECT_FALSE(m_Bonus->m_bHasBonus);
    cEventManager::OnBonusMultiplierChanged.Remove(this, 1);
}

// ---- income per second: the N highest rates of the board for N open tables ----

TEST_F(TablesTest, IncomeAddsTheHighestRatesOfAsManyCakesAsTablesAreOpen)
{
    BuildShop({.m_iTables = 8, .m_iCustomers = 0, .m_bWaiter = false});
    // The object is created switched off so that the level data exists before the component wakes.
    auto* xp = m_Scene->CreateObject("XPManager", false)->AddComponent<cXPManager>();
    xp->m_XPData.m_Levels.resize(1);
    xp->GetGameObject()->SetActive(true);
    // Never woken: only its slot list is read.
    auto* slots = m_Scene->CreateObject("SlotManager", false)->AddComponent<cSlotManager>();
    Main::SlotManager = slots;

    struct Case
    {
        std::vector<int> m_Tiers; // cakes on the board, in slot order
        int m_iOpenTables;
        double m_fExpected; // coins per second, rate of tier t = 2^t
    };
    // Tiers 0, 3, 5, 1, 4, 2 earn 1, 8, 32, 2, 16 and 4. Three open tables take 32 + 16 + 8 = 56
    // whatever the slot order, and eight tables take all six cakes, 63. Equal tiers count
    // separately, so two of three tier 2 cakes give 4 + 4 = 8. No cakes or no tables give 0.
    const Case cases[] = {
        {{0, 3, 5, 1, 4, 2}, 3, 32 + 16 + 8},
        {{0, 3, 5, 1, 4, 2}, 1, 32},
        {{0, 3, 5, 1, 4, 2}, 8, 63},
        {{2, 2, 2}, 2, 8},
        {{}, 3, 0},
        {{5, 4}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "open tables " << c.m_iOpenTables << ", cakes " << c.m_Tiers.size());
        // The number of open tables comes from the level data and not from the eight tables that
        // were built, so each case can change it without touching the shop.
        xp->m_XPData.m_Levels[0].m_EarningSlots = c.m_iOpenTables;
        slots->m_Slots.clear();
        for (int tier : c.m_Tiers)
        {
            slots->m_Slots.push_back(MakeCake(tier)->m_CurrentSlot);
        }
        EXPECT_EQ(xp->GetCurrentEarningSlots(), c.m_iOpenTables);
        EXPECT_NEAR(ValueOf(slots->GetTotalEarnPerSecond(false, false)), c.m_fExpected, 1e-9);
    }
    // The static pointer is cleared so that it does not outlive the scene object it points to.
    Main::SlotManager = nullptr;
}

TEST_F(TablesTest, ACakeOnATableKeepsCountingOnItsBoardSlot)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 1});
    auto* xp = m_Scene->CreateObject("XPManager", false)->AddComponent<cXPManager>();
    xp->m_XPData.m_Levels.resize(1);
    xp->m_XPData.m_Levels[0].m_EarningSlots = 2;
    xp->GetGameObject()->SetActive(true);
    auto* slots = m_Scene->CreateObject("SlotManager", false)->AddComponent<cSlotManager>();
    Main::SlotManager = slots;
    ASSERT_NE(RequestingAt(0, 3), nullptr);
    cMergeItem* served = MakeCake(3);
    cMergeItem* waiting = MakeCake(1);
    // The list holds the cakes' board slots, taken before serving. The served cake must still be
    // found through its slot while it is on the table.
    slots->m_Slots = {served->m_CurrentSlot, waiting->m_CurrentSlot};
    Serve(served, m_Tables[0]);
    // Tier 3 earns 8 and tier 1 earns 2. Two tables are open, so both cakes count and the total is
    // 10, the same as if neither had been served.
    EXPECT_NEAR(ValueOf(slots->GetTotalEarnPerSecond(false, false)), 8 + 2, 1e-9);
    Main::SlotManager = nullptr;
}
} // namespace
