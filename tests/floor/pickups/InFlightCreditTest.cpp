// Likes and coins in flight when the game saves, pauses or quits are credited then, never twice, and
// what lies on the floor at quit is credited too: closing the game loses no reward.

#include "tests/floor/pickups/PickupFixture.h"

namespace
{
using namespace PickupTest;

class InFlightCredit : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop();
    }

    void FlyOneLikeAndOneCoin()
    {
        m_Manager->SpawnWorldPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{0, 0, 1}, 1);
        m_Manager->SpawnWorldPickup(ePickupType::COINS_3D, eDestination::COIN_BALANCE, Vec3{0, 0, 1}, 1, 0.0f,
                                    Coins(75.0));
        Frame(FRAME);
        ASSERT_EQ(Likes(), 0.0);
        ASSERT_EQ(CoinBalance(), 0.0);
    }
};

TEST_F(InFlightCredit, ASaveCreditsWhatFliesAndTheArrivalPaysNothingMore)
{
    FlyOneLikeAndOneCoin();

    m_Time->SaveGame();
    EXPECT_EQ(Likes(), 1.0);
    EXPECT_EQ(CoinBalance(), 75.0);
    // The counters' in-flight amounts still fall only on arrival.
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY), 1);

    m_Time->SaveGame(); // a second save in the same flight
    Run(2.0f);
    EXPECT_EQ(Flying(ePickupType::THUMB_HAPPY), 0);
    EXPECT_EQ(Likes(), 1.0);
    EXPECT_EQ(CoinBalance(), 75.0);
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY), 0);
}

TEST_F(InFlightCredit, PauseCreditsWhatFlies)
{
    FlyOneLikeAndOneCoin();
    World::Get().Pause(true);
    EXPECT_EQ(Likes(), 1.0);
    EXPECT_EQ(CoinBalance(), 75.0);
    World::Get().Pause(false);
    Run(2.0f);
    EXPECT_EQ(Likes(), 1.0);
}

TEST_F(InFlightCredit, QuitSavesWhatFliesAndWhatLiesOnTheFloor)
{
    FlyOneLikeAndOneCoin();
    m_Manager->SpawnCollectable({0.0f, 1.0f, 1.0f}, cCollectableLike::eType::LIKE);
    m_Manager->SpawnCollectable({0.0f, 1.0f, 1.0f}, cCollectableLike::eType::LIKE);
    m_Manager->SpawnCollectable({0.0f, 1.0f, 1.0f}, cCollectableLike::eType::COIN, Coins(5.0));
    Run(2.0f); // the thrown ones lie on the floor now, the first two have landed
    ASSERT_EQ(m_Manager->m_nActiveLikes, 2);
    ASSERT_EQ(Likes(), 1.0);

    Restart(); // quit (its save), then start again on the same folder

    EXPECT_EQ(Likes(), 3.0);
    EXPECT_EQ(CoinBalance(), 80.0);
}

TEST_F(InFlightCredit, QuitWhileStillFlyingKeepsTheReward)
{
    FlyOneLikeAndOneCoin();
    Restart();
    EXPECT_EQ(Likes(), 1.0);
    EXPECT_EQ(CoinBalance(), 75.0);
}

TEST_F(InFlightCredit, PicturesOfRewardsPaidBeforeTheFlightCreditNothing)
{
    m_Manager->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE, Vec3{540, 600, 0}, 3);
    m_Time->SaveGame();
    Run(2.0f);
    EXPECT_EQ(CoinBalance(), 0.0);
    EXPECT_EQ(Likes(), 0.0);
}
} // namespace
