/*
 * Coin popups asked for by the tests wait in a queue, and the manager moves them one at a time, at
 * a timed pace, into a fixed pool of popups that free themselves when their time is up. The tests
 * choose pool size, pace and popup time so that one limit at a time decides the outcome, then step
 * frames and read the queue, the timer and the number showing. A long queue shortens the pace, and
 * a full pool makes requests wait.
 */
#include "tests/floor/pickups/PickupFixture.h"

#include "engine/ui/Text.h"
#include "floor/pickups/cCoinSpaff.h"

namespace
{
using namespace PickupTest;

class CoinSpaffs : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        BuildShop();
    }

    // Adds the requests with no frame between them, so the manager's next frame meets the whole
    // burst at once.
    void Queue(cCoinSpaffManager& spaffs, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            spaffs.ActivateCoinSpaff("10", Vec3{540, 900, 0});
        }
    }
};

TEST_F(CoinSpaffs, APopupShowsAPlusAndTheAmountThenFreesItself)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(20, 0.25f, 3.0f);
    ASSERT_EQ(spaffs->m_coinSpaffs.size(), 20u);
    EXPECT_EQ(spaffs->ShowingCount(), 0);
    spaffs->ActivateCoinSpaff("1.50K", Vec3{540, 900, 0});
    Frame(FRAME);
    ASSERT_EQ(spaffs->ShowingCount(), 1);
    const cCoinSpaff* shown = nullptr;
    for (const cCoinSpaff* spaff : spaffs->m_coinSpaffs)
    {
        // Keeps the one popup that is in use; the count of 1 asserted above guarantees that one is
        // found.
        shown = spaff->IsFree() ? shown : spaff;
    }
    EXPECT_EQ(shown->m_Text->GetText(), "+1.50K");
    EXPECT_TRUE(shown->m_Container->ActiveSelf());
    Run(3.1f);
    EXPECT_EQ(spaffs->ShowingCount(), 0);
    EXPECT_FALSE(shown->m_Container->ActiveSelf());
}

TEST_F(CoinSpaffs, FourteenAtOnceTightenThePaceUntilTheQueueEmpties)
{
    // Popups of 30 s outlast the test, so the number showing equals the number taken from the
    // queue.
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(20, 0.25f, 30.0f);
    Log::Capture log;
    Queue(*spaffs, 14);
    Frame(FRAME);
    // The first frame shows one of the 14 and leaves 13 waiting, which is enough to speed up.
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), 13u);
    EXPECT_TRUE(spaffs->m_bSpeedUpSpaffQueue);
    EXPECT_EQ(log.Count("Spaff queue is getting too long, decreasing spawn time..."), 1);
    EXPECT_FLOAT_EQ(spaffs->m_fSpaffTimer, 0.1f);

    // At 7 frames each, 13 popups need 91 frames, about 1.5 s. At the normal 0.25 s they would
    // need over 3 s and the queue would not be empty yet.
    Run(2.0f); // 13 more at one per 0.1 s (a frame more each at 60 frames a second)
    EXPECT_TRUE(spaffs->m_SpaffQueue.empty());
    EXPECT_FALSE(spaffs->m_bSpeedUpSpaffQueue);
    EXPECT_EQ(log.Count("Spaff queue speed-up ended, the queue is short again."), 1);
    EXPECT_EQ(log.Count("Spaff queue is getting too long"), 1);
    EXPECT_EQ(spaffs->ShowingCount(), 14);
}

TEST_F(CoinSpaffs, ThirteenAtOnceKeepTheNormalPace)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(20, 0.25f, 30.0f);
    Log::Capture log;
    Queue(*spaffs, 13);
    Frame(FRAME);
    // One below the limit: 13 less the one shown leaves 12, and the pace stays at 0.25 s.
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), 12u);
    EXPECT_FALSE(spaffs->m_bSpeedUpSpaffQueue);
    EXPECT_FLOAT_EQ(spaffs->m_fSpaffTimer, 0.25f);
    EXPECT_FALSE(log.Contains("getting too long"));
}

TEST_F(CoinSpaffs, ThirteenWaitingWithNoFreePopupTightenThePace)
{
    // The single popup is busy for 30 s, so nothing leaves the queue and its length must be judged
    // without a popup being shown.
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(1, 0.25f, 30.0f);
    Queue(*spaffs, 1);
    Frame(FRAME);
    ASSERT_EQ(spaffs->ShowingCount(), 1);
    Queue(*spaffs, 13);
    Run(0.3f);
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), 13u);
    EXPECT_TRUE(spaffs->m_bSpeedUpSpaffQueue);
}

TEST_F(CoinSpaffs, ATwentyFirstWaitsUntilOneExpires)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(20, 0.1f, 3.0f);
    Queue(*spaffs, 21);
    // Long enough for 20 popups at 7 frames each (about 2.3 s), yet short of the 3 s after which
    // the first one frees itself.
    Run(2.5f);
    EXPECT_EQ(spaffs->ShowingCount(), 20);
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), 1u);
    Run(1.0f); // the first expires after 3 s
    EXPECT_TRUE(spaffs->m_SpaffQueue.empty());
}

TEST_F(CoinSpaffs, AQuietSpellLetsTheNextShowAtOnce)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(20, 0.5f, 3.0f);
    // The 0.5 s pace runs out while nothing waits, so the next request needs only one frame.
    Run(2.0f);
    Queue(*spaffs, 1);
    Frame(FRAME);
    EXPECT_EQ(spaffs->ShowingCount(), 1);
}

TEST_F(CoinSpaffs, APopupInTheShopNeedsAMainCamera)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs();
    spaffs->ActivateCoinSpaffInWorld("5", {0, 0, 1});
    ASSERT_EQ(spaffs->m_SpaffQueue.size(), 1u);
    const Vec3 screen = m_Camera->WorldToScreenPoint({0, 0, 1});
    EXPECT_NEAR(spaffs->m_SpaffQueue.front().m_Position.x, screen.x, 0.01f);
    // The queued y runs the opposite way to the camera's: a screen y of 1000 is stored as 920.
    EXPECT_NEAR(spaffs->m_SpaffQueue.front().m_Position.y, 1920.0f - screen.y, 0.01f);

    // Without an active main camera the point cannot be projected and the request is dropped. No
    // frame has run, so the one entry left is the earlier request.
    m_Camera->GetGameObject()->SetActive(false);
    spaffs->ActivateCoinSpaffInWorld("5", {0, 0, 1});
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), 1u);
}

TEST_F(CoinSpaffs, NoPopupsInTheDataQueueNothing)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs(0);
    // With no popup to show it, a kept request would wait for good, so the empty queue means it
    // was refused.
    spaffs->ActivateCoinSpaff("5", {});
    Run(0.5f);
    EXPECT_TRUE(spaffs->m_SpaffQueue.empty());
    EXPECT_FALSE(spaffs->HasPool());
}

TEST_F(CoinSpaffs, AQueueThatCouldNeverDrainStopsGrowing)
{
    cCoinSpaffManager* spaffs = MakeCoinSpaffs();
    Log::Capture log;
    // No frame runs here, so nothing drains: the last 50 requests are refused and the log mentions
    // it once, not 50 times.
    Queue(*spaffs, static_cast<int>(cCoinSpaffManager::MAX_QUEUE) + 50);
    EXPECT_EQ(spaffs->m_SpaffQueue.size(), cCoinSpaffManager::MAX_QUEUE);
    EXPECT_EQ(log.Count("Spaff queue is full"), 1);
}
} // namespace
