/*
 * Likes and coins thrown onto the shop floor are followed through their whole life: thrown from a
 * point, landing near a waypoint, lying there until tapped or timed out, then going back to the
 * pool while a pickup flies the reward to its HUD target. The currency rises only when that pickup
 * arrives, so the tests check the balance both before and after the flight. Waypoints are static
 * state shared by all collectables; the fixture fills them, and the waypoint test resets them
 * before loading its own. Taps go through the main camera's physics ray, as in the game.
 */
#include "tests/floor/pickups/PickupFixture.h"

#include "core/cEventManager.h"
#include "engine/Physics.h"
#include "floor/pickups/cCollectablePickupWaypointHolder.h"

#include <vector>

namespace
{
using namespace PickupTest;

// Builds the default shop and counts the spawn and collect events, so a test can compare what was
// announced with what the manager holds.
class CollectableLike : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop();
        cEventManager::OnSpawnCollectableLike.Add(this, 0, [this] { ++m_iSpawned; });
        cEventManager::OnCollectLike.Add(this, 1, [this] { ++m_iCollected; });
    }

    // The screen point of a collectable, through the main camera.
    Vec2 ScreenPointOf(const cCollectableLike& like) const
    {
        // The depth is dropped, since a ray through the screen needs only x and y.
        const Vec3 screen = m_Camera->WorldToScreenPoint(like.GetGameObject()->WorldPosition());
        return {screen.x, screen.y};
    }

    // What the main view's touch receiver does with a tap: its physics ray, then the likes' claim.
    bool Tap(const Vec2& screen)
    {
        // The result is true when a like on the ray was claimed. The ray gathers all its hits, so
        // one tap can collect several likes.
        std::vector<RaycastHit> hits;
        Physics::RaycastAll(m_Camera->ScreenPointToRay(screen), hits);
        return cCollectableLike::CollectHits(hits);
    }

    // Both counters follow likes only; a coin thrown and collected leaves them at 0.
    int m_iSpawned = 0;
    int m_iCollected = 0;
};

TEST_F(CollectableLike, AHappyCustomersThreeLikesLieOnTheFloorAndATapFliesOneToTheBar)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    }
    EXPECT_EQ(m_Manager->m_nActiveLikes, 3);
    EXPECT_EQ(m_iSpawned, 3);
    // The throw is over after 1.1 s, so from here on the likes lie still and their screen points
    // hold.
    Run(1.1f);
    for (const cCollectableLike* like : m_Manager->m_CollectableLikesActiveList)
    {
        EXPECT_TRUE(like->m_bAsleep);
        EXPECT_NEAR(like->GetGameObject()->WorldPosition().y, 0.0f, 1e-4f); // on the floor
        EXPECT_TRUE(like->GetGameObject()->CompareTag("CollectableLike"));
    }

    cCollectableLike* first = FirstOut();
    ASSERT_TRUE(Tap(ScreenPointOf(*first)));
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf()); // back in the pool
    // Every like on the ray is collected by one tap (the three lie close together).
    const int collected = 3 - m_Manager->m_nActiveLikes;
    // How many of the three lie under the tap depends on where they landed, so the number is taken
    // from the manager and the events, flights and credit must all agree with it.
    EXPECT_GE(collected, 1);
    EXPECT_EQ(m_iCollected, collected);
    EXPECT_EQ(Flying(ePickupType::THUMB_HAPPY), collected);
    EXPECT_EQ(Likes(), 0.0); // credited when it lands

    // Covers the fixture's 0.1 s burst and 0.5 s flight with time to spare.
    Run(1.5f);
    EXPECT_EQ(Likes(), static_cast<double>(collected));
}

TEST_F(CollectableLike, ATapBesideEveryLikeCollectsNothing)
{
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    Run(1.1f);
    const Vec2 point = ScreenPointOf(*FirstOut());
    // The offset is in screen pixels, far enough sideways for the ray to miss the only like.
    EXPECT_FALSE(Tap({point.x + 300.0f, point.y}));
    EXPECT_EQ(m_Manager->m_nActiveLikes, 1);
}

TEST_F(CollectableLike, AnUntouchedLikeCollectsItselfAfterTenSeconds)
{
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    // At 10.8 s after the throw the like is still out, and by 11.3 s it is gone: the ten seconds
    // do not start at the throw but once it has landed.
    Run(1.1f + 9.7f);
    EXPECT_EQ(m_Manager->m_nActiveLikes, 1);
    Run(0.5f);
    EXPECT_EQ(m_Manager->m_nActiveLikes, 0);
    EXPECT_EQ(m_iCollected, 1);
    Run(1.5f);
    EXPECT_EQ(Likes(), 1.0);
}

TEST_F(CollectableLike, ACollectedCoinFliesItsAmountWithAPopupOfIt)
{
    // The popup manager must exist before the coin is collected, as the popup is queued at that
    // moment.
    cCoinSpaffManager* spaffs = MakeCoinSpaffs();
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::COIN, Coins(1500.0));
    EXPECT_EQ(m_Manager->m_nActiveCoins, 1);
    EXPECT_EQ(m_iSpawned, 0); // only likes are announced
    Run(1.1f);
    FirstOut()->Collect();
    EXPECT_EQ(m_Manager->m_nActiveCoins, 0);
    // Read before any frame runs, because the manager's next frame could already take the popup
    // out of the queue.
    ASSERT_EQ(spaffs->m_SpaffQueue.size(), 1u);
    EXPECT_EQ(spaffs->m_SpaffQueue.front().m_Text, "1.50K");
    EXPECT_EQ(CoinBalance(), 0.0);
    Run(1.5f);
    EXPECT_EQ(CoinBalance(), 1500.0);
    EXPECT_EQ(m_iCollected, 0);
}

TEST_F(CollectableLike, CollectingTwiceCountsOnce)
{
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    cCollectableLike* like = FirstOut();
    like->Collect();
    like->Collect();
    // The like is already back in the pool, so returning it again must change nothing. A second
    // entry would make the pool 11 and could later hand the same object out twice.
    m_Manager->RepoolCollectableLike(like);
    EXPECT_EQ(m_Manager->m_nActiveLikes, 0);
    EXPECT_EQ(m_Manager->m_CollectableLikePool.size(), 10u);
    Run(1.5f);
    EXPECT_EQ(Likes(), 1.0);
}

TEST_F(CollectableLike, ThePoolGrowsByTenWhenItRunsDry)
{
    for (int i = 0; i < 11; ++i)
    {
        m_Manager->SpawnCollectable({0.0f, 1.0f, 0.5f}, cCollectableLike::eType::LIKE);
    }
    // The eleventh like finds the first ten used up and brings in ten more: 11 out and 9 pooled
    // make 20.
    EXPECT_EQ(m_Manager->m_CollectableLikesActiveList.size() + m_Manager->m_CollectableLikePool.size(), 20u);
    EXPECT_EQ(m_Manager->m_CollectableLikesHolder->Name(), "CollectableLikesHolder");
}

TEST_F(CollectableLike, TheNearestWaypointMustAlsoLieFurtherBack)
{
    // Further back means a larger z. The first point is the starting choice and is returned even
    // when it does not lie further back itself.
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 0, 2}, {1, 0, 1}, {3, 0, 5}};
    struct Case
    {
        Vec3 m_From;
        Vec3 m_Expected;
    };
    const Case cases[] = {
        {{1, 0, 0.5f}, {1, 0, 1}}, // closer and further back
        {{1, 0, 1.5f}, {1, 0, 2}}, // (1, 0, 1) is as close but in front
        {{0, 0, -1}, {0, 0, 0}},   // the first stays when nothing is closer
        {{3, 0, 6}, {0, 0, 0}},    // behind every point: the first, however far
    };
    // From (1, 0, 0.5) the first point is about 1.12 away and (1, 0, 1) only 0.5, so the latter
    // wins. From (3, 0, 6) the point (3, 0, 5) is just 1 away but has the smaller z, so the first
    // point stays.
    for (const Case& c : cases)
    {
        EXPECT_EQ(cCollectableLike::NearestWaypoint(c.m_From, points), c.m_Expected)
            << c.m_From.x << "," << c.m_From.z;
    }
    // With no points the answer is the zero vector, not the place asked from.
    EXPECT_EQ(cCollectableLike::NearestWaypoint({1, 1, 1}, {}), Vec3{});
}

TEST_F(CollectableLike, ALikeLandsNearItsWaypointOnTheFloor)
{
    // Of the fixture's waypoints, (0.8, 0, 2) is the nearest with a larger z; (0, 0, 1) lies in
    // front of this start.
    m_Manager->SpawnCollectable({0.7f, 1.2f, 1.6f}, cCollectableLike::eType::LIKE);
    const cCollectableLike* like = FirstOut();
    const Vec3 target = like->m_Destination;
    // The destination is scattered around the waypoint, so only its greatest distance, 0.3, can be
    // checked.
    EXPECT_LE((Vec3{target.x, 0, target.z} - Vec3{0.8f, 0, 2.0f}).Length(), 0.3f + 1e-4f);
    EXPECT_EQ(target.y, 0.0f);
    Run(1.1f);
    const Vec3 landed = like->GetGameObject()->WorldPosition();
    EXPECT_NEAR(landed.x, target.x, 1e-4f);
    EXPECT_NEAR(landed.y, 0.0f, 1e-4f);
    EXPECT_NEAR(landed.z, target.z, 1e-4f);
}

TEST_F(CollectableLike, WaypointsComeFromTheHolderOrTwoFixedPoints)
{
    // The fixture has marked the waypoints as filled, and Initialize leaves filled waypoints
    // alone, so they must be reset first.
    cCollectableLike::ResetStatics();
    {
        Log::Capture log;
        cCollectableLike::Initialize();
        EXPECT_TRUE(log.Contains("No collectable waypoints found!"));
        ASSERT_EQ(cCollectableLike::m_CollectablesWaypoints.size(), 2u);
        EXPECT_EQ(cCollectableLike::m_CollectablesWaypoints[1], (Vec3{0.612f, 0.0f, -0.988f}));
    }
    // The two fixed points count as filled as well, so the holder would not be read without
    // another reset.
    cCollectableLike::ResetStatics();
    GameObject* holder = m_Scene->CreateObject("Waypoints");
    holder->AddComponent<cCollectablePickupWaypointHolder>();
    holder->GetTransform().m_LocalPosition = {1, 0, 0};
    holder->CreateChild("A")->GetTransform().m_LocalPosition = {0, 0, 2};
    holder->CreateChild("B")->GetTransform().m_LocalPosition = {0, 0, 3};
    cCollectableLike::Initialize();
    // The waypoints are world positions: the holder's x = 1 is added to each child's own z of 2 or
    // 3.
    EXPECT_EQ(cCollectableLike::m_CollectablesWaypoints, (std::vector<Vec3>{{1, 0, 2}, {1, 0, 3}}));
    cCollectableLike::Initialize(); // once only
    EXPECT_EQ(cCollectableLike::m_CollectablesWaypoints.size(), 2u);
}

TEST_F(CollectableLike, OnlyABorderChangeOfHalfAUnitReplacesLyingLikes)
{
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    Run(1.1f);
    const float floorY = FirstOut()->GetGameObject()->WorldPosition().y;

    // A change of 0.4 stays under the half unit, so neither the stored offset nor the like moves.
    m_Manager->UpdateCollectibleLikeTransformPositions(0.4f);
    EXPECT_EQ(m_Manager->CollectableLikeUiOffset, 0.0f);
    EXPECT_EQ(FirstOut()->GetGameObject()->WorldPosition().y, floorY);

    m_Manager->UpdateCollectibleLikeTransformPositions(60.0f);
    EXPECT_EQ(m_Manager->CollectableLikeUiOffset, 60.0f);
    // Lifted by the border in world units: 60 canvas units over the camera's pixels per unit.
    EXPECT_NEAR(FirstOut()->GetGameObject()->WorldPosition().y - floorY,
                60.0f * m_Manager->CalculateSourceWorldToScreenCoordinateRatio({0, 0, 0.5f}), 0.05f);
}

TEST_F(CollectableLike, TheTutorialFingerFollowsTheFirstLikeOrRestsAtZero)
{
    EXPECT_EQ(m_Manager->GetCollectableLikePosFunc()(), Vec3{});
    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::COIN, Coins(1.0));
    EXPECT_EQ(m_Manager->GetCollectableLikePosFunc()(), Vec3{}); // a coin is not a like

    m_Manager->SpawnCollectable({0.0f, 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
    // The function is fetched while the like is still in the air and called after it has landed,
    // so it has to look up the position on each call.
    const auto finger = m_Manager->GetCollectableLikePosFunc();
    Run(1.1f);
    // The coin thrown earlier holds index 0, so the like is at index 1.
    const cCollectableLike* like = m_Manager->m_CollectableLikesActiveList[1];
    EXPECT_EQ(finger(), m_Manager->CalculateSourcePosition(like->GetGameObject()->WorldPosition()));
    m_Manager->m_CollectableLikesActiveList[1]->Collect();
    // The same function falls back to zero once the like is collected, although the coin is still
    // out.
    EXPECT_EQ(finger(), Vec3{});
}
} // namespace
