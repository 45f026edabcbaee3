/*
 * Follows single characters through a visit: walking in, sitting down, asking, eating and leaving,
 * with the waiter's round at the end. A test builds its shop, brings a customer to a table with
 * Seat, serves it with ServeRequest and steps frames until the state changes. The outcome is read
 * from the character and from what it leaves behind in pickups, statistics and save data.
 * Listeners are added to shared events under the test object and a number, and are removed with
 * the same pair because the events outlive the test.
 */
#include "tests/floor/tables/ShopFixture.h"

#include "core/savedata/cSaveDataStats.h"
#include "floor/pickups/cPickupManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace ShopTest;

class CharacterTest : public Fixture
{
protected:
    // Uses the fixture to bring a customer to the given table. EXPECT records a failure without
    // stopping, so callers assert on the pointer before they use it.
    cCharacter* Seat(int table = 0)
    {
        cCharacter* c = SeatedAt(m_Tables[static_cast<std::size_t>(table)]);
        EXPECT_NE(c, nullptr);
        return c;
    }

    // Serves the customer's open request with a fresh cake of that tier.
    cMergeItem* ServeRequest(cCharacter* customer)
    {
        // A customer with no open request answers -1. That is recorded as a failure, and tier 0 is
        // used below so that MakeCake does not get a negative tier.
        const int tier = customer->GetRequestingItemLevel();
        EXPECT_GE(tier, 0);
        cMergeItem* cake = MakeCake(std::max(tier, 0));
        Serve(cake, customer->GetTable());
        return cake;
    }

    // The object is created inactive so that loading of settings can be turned off before the
    // component starts; switching the object on comes last for that reason.
    cPickupManager* AddPickups()
    {
        auto* pickups = m_Scene->CreateObject("PickupManager", false)->AddComponent<cPickupManager>();
        pickups->m_bLoadSettings = false;
        pickups->GetGameObject()->SetActive(true);
        return pickups;
    }
};

TEST_F(CharacterTest, ACustomerWalksInSitsDownAndAsksForACake)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = m_Manager->m_Characters[0];
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetState(), eState::INACTIVE);
    m_Manager->StartSpawning();
    // The first customer is sent in by StartSpawning itself, before any frame has run.
    EXPECT_EQ(customer->GetState(), eState::WALKING_IN);
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 1);

    // Starts with the present state, so that the loop adds an entry only when the state changes.
    std::vector<eState> seen{customer->GetState()};
    // The condition doubles as the recorder: it notes each new state while waiting for SITTING.
    RunUntil(
        [&]
        {
            if (seen.back() != customer->GetState())
            {
                seen.push_back(customer->GetState());
            }
            return customer->GetState() == eState::SITTING;
        });
    const std::vector<eState> expected{eState::WALKING_IN, eState::SLOWING_DOWN, eState::SITTING_DOWN,
                                       eState::SITTING};
    EXPECT_EQ(seen, expected);
    EXPECT_NEAR(customer->GetGameObject()->WorldPosition().z, TABLE_Z + 0.5f, 1e-3f);
    ASSERT_NE(customer->m_ItemRequest, nullptr);
    EXPECT_TRUE(customer->m_ItemRequest->IsOpen());
    EXPECT_EQ(customer->GetRequestingItemLevel(), 0); // no request chooser in this shop: tier 0
    EXPECT_TRUE(customer->IsRequestingItemLevel(0));
    // -1 is the answer for having no request, so it must not match while tier 0 is being asked
    // for.
    EXPECT_FALSE(customer->IsRequestingItemLevel(-1));
}

TEST_F(CharacterTest, SittingDownAtATableHoldingACakeEatsForThatCakesTime)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = m_Manager->m_Characters[0];
    customer->m_fEatTime = 99.0f; // left over from a meal long ago
    // A cake already stands on the table (as one restored from the save does).
    Serve(MakeCake(4), m_Tables[0]);
    ASSERT_EQ(m_Tables[0]->GetState(), cSlot::eState::OCCUPIED);

    m_Manager->StartSpawning();
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() == eState::EATING; }));
    EXPECT_FLOAT_EQ(customer->m_fEatTime, 5.0f); // tier 4: 10 s to earn, halved by the VIP benefit
    // The limit is half a second more than the 5 s meal; the stale 99 s would run far past it.
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() != eState::EATING; }, 5.5f));
}

TEST_F(CharacterTest, TwoFurtherRequestsMeanThreeCakesInARow)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    // These come on top of the request already open, which makes 1 + 2 = 3 meals.
    customer->m_RequestQueue = 2;
    int returned = 0;
    cEventManager::OnCakeReturnToGrid.Add(this, 7, [&](int) { ++returned; });

    for (int meal = 0; meal < 3; ++meal)
    {
        SCOPED_TRACE(meal);
        // Each round needs a seated customer with an open request, because ServeRequest reads the
        // tier from it.
        ASSERT_EQ(customer->GetState(), eState::SITTING);
        cMergeItem* cake = ServeRequest(customer);
        ASSERT_EQ(customer->GetState(), eState::EATING);
        ASSERT_TRUE(RunUntil([&] { return customer->GetState() != eState::EATING; }, 6.0f));
        EXPECT_EQ(cake->m_EarningSlot, nullptr); // back on its board slot at once
        EXPECT_EQ(returned, meal + 1);
        // After the first two meals the queue still holds a request, so the customer stays seated;
        // after the third it is empty.
        if (meal < 2)
        {
            EXPECT_EQ(customer->GetState(), eState::SITTING);
            EXPECT_GE(customer->GetRequestingItemLevel(), 0); // a new request shows
        }
    }
    // With the queue used up the customer goes; how far it has already got makes no difference
    // here.
    EXPECT_TRUE(customer->IsLeaving() || customer->GetState() == eState::INACTIVE);
    cEventManager::OnCakeReturnToGrid.Remove(this, 7);
}

TEST_F(CharacterTest, EachRequestAddsLikesFromTheRangeAndOneBeforeTheLikesTutorial)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    // Sitting down has already made one request, so the count starts at 2 and not at 0.
    EXPECT_EQ(customer->m_CurrentLikes, 2); // range (2, 2)
    customer->GenerateRequest();
    EXPECT_EQ(customer->m_CurrentLikes, 4);

    // With no tutorial completed the likes are set to 1 and no longer added up, so 4 becomes 1 and
    // a further request leaves it there.
    Main::SaveDataPlayer()->m_bTutorialCompleted.fill(false);
    customer->GenerateRequest();
    EXPECT_EQ(customer->m_CurrentLikes, 1);
    customer->GenerateRequest();
    EXPECT_EQ(customer->m_CurrentLikes, 1);
}

TEST_F(CharacterTest, AHappyCustomerLeavesItsLikesOnTheFloor)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cPickupManager* pickups = AddPickups();
    int spawned = 0;
    cEventManager::OnSpawnCollectableLike.Add(this, 8, [&] { ++spawned; });
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    // Set by hand, because a customer who sits down with the feature locked stays UNDECIDED and
    // could not become happy.
    customer->m_Mood->SetMood(cMood::eMood::DECIDING); // the likes feature is open
    // No further requests, so this one cake is enough to make the customer leave.
    customer->m_RequestQueue = 0;
    ServeRequest(customer);
    // One eating frame lets the mood go from DECIDING to HAPPY.
    Frame();
    EXPECT_EQ(customer->m_Mood->GetMood(), cMood::eMood::HAPPY);
    // Noted before the customer leaves, to be compared with what is dropped.
    const int likes = customer->m_CurrentLikes;
    ASSERT_GT(likes, 0);
    ASSERT_TRUE(RunUntil([&] { return customer->IsLeaving(); }, 6.0f));
    // The event comes once for each like, and the pickup manager holds the same number as active.
    EXPECT_EQ(spawned, likes);
    EXPECT_EQ(pickups->m_nActiveLikes, likes);
    cEventManager::OnSpawnCollectableLike.Remove(this, 8);
}

// Takes the mood at leaving as its parameter. HAPPY is not among the values, since the test before
// it covers that case.
class LeavingMoodTest : public CharacterTest, public testing::WithParamInterface<cMood::eMood>
{
};

TEST_P(LeavingMoodTest, OnlyAHappyCustomerDropsLikes)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cPickupManager* pickups = AddPickups();
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    customer->m_Mood->SetMood(GetParam());
    // Leave follows SetMood with no frame between them, so the mood cannot change on its own
    // before it is judged.
    ASSERT_TRUE(customer->Leave());
    EXPECT_EQ(pickups->m_nActiveLikes, 0);
}

INSTANTIATE_TEST_SUITE_P(NotHappy, LeavingMoodTest,
                         testing::Values(cMood::eMood::DECIDING, cMood::eMood::SAD, cMood::eMood::UNDECIDED));

TEST_F(CharacterTest, ACustomerLeavingUnservedWithdrawsItsRequest)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    std::vector<int> withdrawn;
    cMergeItemRequest::OnRequestWithdrawn.Add(this, 9, [&](int tier) { withdrawn.push_back(tier); });
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    customer->ShowItemRequest(3, 0);
    withdrawn.clear(); // the first request (tier 0) was replaced
    ASSERT_TRUE(customer->Leave());
    // Exactly one entry: the open request is withdrawn once, under its own tier.
    EXPECT_EQ(withdrawn, std::vector<int>{3});
    EXPECT_EQ(customer->GetRequestingItemLevel(), -1);
    cMergeItemRequest::OnRequestWithdrawn.Remove(this, 9);
}

TEST_F(CharacterTest, OnlyOpenRequestsAreKeptAtQuit)
{
    BuildShop({.m_iTables = 2, .m_iCustomers = 2});
    m_Manager->StartSpawning();
    ASSERT_TRUE(RunUntil(
        [&] { return m_Manager->m_Characters[0]->CanLeave() && m_Manager->m_Characters[1]->CanLeave(); }));
    cCharacter* waiting = m_Manager->m_Characters[0];
    cCharacter* eating = m_Manager->m_Characters[1];
    waiting->ShowItemRequest(2, 0);
    eating->ShowItemRequest(3, 0);
    // Serving closes this customer's request, so tier 3 should not be among those saved.
    ServeRequest(eating);
    ASSERT_EQ(eating->GetState(), eState::EATING);

    m_Manager->SaveItemRequests();
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    // Each call hands out one saved request and uses it up: first 2, then -1 for none left.
    EXPECT_EQ(player->GetNextCustomerRequest(), 2);
    EXPECT_EQ(player->GetNextCustomerRequest(), -1);
}

TEST_F(CharacterTest, OpenRequestsAreInTheQuitSaveAndAskedFirstNextTime)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1, .m_bTimeManager = true});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    customer->ShowItemRequest(4, 0);
    Restart(); // quits as the game does (its quit save included) and loads the files again
    // Fetched after Restart, since the save data has been loaded anew and earlier pointers into
    // the shop or the save no longer apply.
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetNextCustomerRequest(), 4);
    EXPECT_EQ(player->GetNextCustomerRequest(), -1);
}

TEST_F(CharacterTest, TappingTheCakeBeingEatenSpeedsItUpAndCheersTheCustomer)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    customer->m_Mood->SetMood(cMood::eMood::DECIDING);
    // Leaves room for a boost of 0.1 below the limit of 1.
    customer->m_Mood->m_fMoodValue = 0.5f;
    int taps = 0;
    cEventManager::OnCakeTapped.Add(this, 10, [&] { ++taps; });
    customer->OnItemTapped(); // nothing to eat yet
    EXPECT_EQ(taps, 0);
    ServeRequest(customer);
    // Both values are read after serving and no frame runs before the tap, so the differences
    // below come from the tap alone.
    const float timer = customer->m_fTimer;
    const float mood = customer->m_Mood->m_fMoodValue;
    // The tap enters through the destination, which passes it on to the customer seated there.
    customer->m_Destination->OnItemTapped();
    EXPECT_EQ(taps, 1);
    EXPECT_NEAR(customer->m_fTimer, timer + 0.1f, 1e-5f);
    EXPECT_NEAR(customer->m_Mood->m_fMoodValue, std::min(mood + 0.1f, 1.0f), 1e-5f);
    cEventManager::OnCakeTapped.Remove(this, 10);
}

TEST_F(CharacterTest, LeavingCountsTheServedCustomerAndFreesTheSeat)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 2});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    cSaveDataStats* stats = Main::SaveDataStats();
    // Taken beforehand, so the check depends on the increase and not on the starting count.
    const int served =
        stats->GetStatAsInt(cSaveDataStats::eStats::SERVED_CUSTOMERS, cSaveDataStats::eStatType::SAVE_STAT);
    ASSERT_TRUE(customer->Leave());
    // Leave only starts the departure; the seat is given up once the customer is on its feet, a
    // frame later.
    EXPECT_EQ(customer->GetState(), eState::GETTING_UP);
    Frame(); // no animation: up in the next step
    EXPECT_EQ(customer->GetState(), eState::WALKING_OUT);
    EXPECT_EQ(m_Tables[0]->m_Seat->m_Character, nullptr);
    // A customer on its way out no longer counts as active, although it is still walking through
    // the shop.
    EXPECT_EQ(m_Manager->GetActiveCustomerCount(), 0);
    EXPECT_EQ(
        stats->GetStatAsInt(cSaveDataStats::eStats::SERVED_CUSTOMERS, cSaveDataStats::eStatType::SAVE_STAT),
        served + 1);
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() == eState::INACTIVE; }, 5.0f));
    EXPECT_FALSE(customer->GetGameObject()->ActiveSelf());
    EXPECT_LE(customer->GetGameObject()->WorldPosition().z, customer->m_ExitPosition + 0.1f);
    // Once inactive there is no visit to end, so Leave refuses and returns false.
    EXPECT_FALSE(customer->Leave());
}

TEST_F(CharacterTest, ASkippedIntroWalksInFastUnderTheFloorUntilTheBandEnds)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1});
    cCharacter* customer = m_Manager->m_Characters[0];
    customer->m_AccelerateEnd = 0.5f;
    // Spawned straight onto the seat, without the manager's timer, with the second argument asking
    // for the intro to be skipped.
    customer->Spawn(*m_Tables[0]->m_Seat, true);
    EXPECT_FLOAT_EQ(customer->GetGameObject()->WorldPosition().y, cCharacter::HIDDEN_HEIGHT);
    Frame();
    // 30 times the walking speed of 2 for one frame.
    EXPECT_NEAR(customer->m_fDistance, 30.0f * 2.0f * FRAME, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return !customer->m_bSkippingIntro; }, 2.0f));
    // Measured from where the fast stretch ended, so the next frame shows the plain speed of 2.
    const float distance = customer->m_fDistance;
    Frame();
    EXPECT_NEAR(customer->m_fDistance - distance, 2.0f * FRAME, 1e-4f);
    EXPECT_FLOAT_EQ(customer->GetGameObject()->WorldPosition().y, 0.0f);
}

TEST_F(CharacterTest, WithoutMoodOrBubbleTheCustomerStillComesAndGoes)
{
    BuildShop({.m_iTables = 1, .m_iCustomers = 1, .m_bBubbles = false});
    cCharacter* customer = Seat();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->m_ItemRequest, nullptr);
    // Without a bubble there is no request object, and the answer is the same -1 as for no open
    // request.
    EXPECT_EQ(customer->GetRequestingItemLevel(), -1);
    // Neither call has anything to work on here; both must return and leave the visit undisturbed.
    customer->BoostMood();
    customer->SaveItemRequest();
    ASSERT_TRUE(customer->Leave());
    ASSERT_TRUE(RunUntil([&] { return customer->GetState() == eState::INACTIVE; }, 5.0f));
}

TEST_F(CharacterTest, TheWaiterStandsFidgetsAndIsReplacedWhenItsTimeIsUp)
{
    // With no customers in the shop, only the waiter comes.
    BuildShop({.m_iTables = 1, .m_iCustomers = 0});
    m_Manager->StartSpawning();
    cCharacter* waiter = m_Manager->m_Waiter;
    ASSERT_NE(waiter, nullptr);
    EXPECT_TRUE(waiter->IsWaiter());
    ASSERT_TRUE(RunUntil([&] { return waiter->GetState() == eState::STANDING; }, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return waiter->GetState() == eState::WORKING; }, 2.0f));
    // Its 5 s run out: it turns round and walks out, and a waiter comes again.
    ASSERT_TRUE(RunUntil([&] { return waiter->GetState() == eState::WALKING_OUT; }, 6.0f));
    ASSERT_TRUE(RunUntil([&] { return waiter->GetState() == eState::INACTIVE; }, 3.0f));
    // The manager needs a frame to send in a waiter again. The pointer is read anew below, as it
    // need not be the same character.
    Frame();
    ASSERT_NE(m_Manager->m_Waiter, nullptr);
    EXPECT_EQ(m_Manager->m_Waiter->GetState(), eState::WALKING_IN);
}
} // namespace
