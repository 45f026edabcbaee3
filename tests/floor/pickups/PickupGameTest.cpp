// The pickups in the whole game, headless: the overlay page's manager with the game's data, its HUD
// targets on the top bar and the main view, a like thrown onto the shop floor as a happy customer
// throws it, tapped through the main camera's ray and flying to the like bar, and the likes still
// on their way when the game quits kept in the save.

#include "app/HeadlessDump.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/dump/DumpSections.h"
#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "floor/board/IReceiveInput.h"
#include "floor/board/cInputManager.h"
#include "floor/pickups/PickupScene.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUIManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

void RegisterPickupCommands();

namespace
{
using eDestination = cPickupManager::ePickupDestination;
using ePickupType = cPickupManager::ePickupType;

// The main view's claim on a tap, as its touch receiver makes it: the physics ray through the finger,
// then the likes on the floor.
struct LikeTapReceiver : IReceiveInput
{
    std::vector<Vec2> m_Downs;
    bool m_bCollected = false;
    float GetMinimumSwipeLength() override { return 25.0f; }
    void ProcessTapDown(const Vec2& position) override
    {
        m_Downs.push_back(position);
        std::vector<RaycastHit> hits;
        Physics::RaycastAll(Camera::Main()->ScreenPointToRay(position), hits);
        m_bCollected = cCollectableLike::CollectHits(hits) || m_bCollected;
    }
    void ProcessHeldDown(const Vec2&) override {}
    void ProcessTapUp(const Vec2&, const Vec2&) override {}
    void ProcessSwipe(const Vec2&, const Vec2&) override {}
    void ProcessUITap(const Vec2&) override {}
};

class PickupGame : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        Start();
    }

    void Start()
    {
        ASSERT_TRUE(StartSession());
        // Where the overlay page does not carry the manager, it is put there as the page would.
        if (Main::PickupManager == nullptr && Main::UIManager != nullptr)
        {
            cPage* page = Main::UIManager->TryGetPage(cPage::ePage::PICKUP_OVERLAY_SCREEN);
            ASSERT_NE(page, nullptr);
            GameObject* pageObject = page->GetGameObject()->FindChild("Page");
            ASSERT_NE(pageObject, nullptr);
            AddPickupOverlayScripts(*pageObject);
            pageObject->GetComponent<cPickupManager>()->OnAwake();
        }
        m_Manager = Main::PickupManager;
        ASSERT_NE(m_Manager, nullptr);
        Frames(2);
    }

    double Likes() const
    {
        const cCurrencyTier& likes = Main::CurrencyManager->GetCurrency(cCurrencyManager::eCurrencies::LIKES);
        return cCurrencyTier::BringToTier(likes.m_Currency, likes.m_Tier, 0);
    }

    cPickupManager* m_Manager = nullptr;
};

TEST_F(PickupGame, TheHudTargetsOfTheDataAreInPlace)
{
    for (int i = 0; i < cPickupManager::DESTINATION_COUNT; ++i)
    {
        EXPECT_NE(m_Manager->GetDestination(static_cast<eDestination>(i)), nullptr)
            << cPickupManager::DestinationName(static_cast<eDestination>(i));
    }
    EXPECT_EQ(m_Manager->m_AllPickups.size(), 11u);
    ASSERT_NE(Main::CoinSpaffManager, nullptr);
    EXPECT_TRUE(Main::CoinSpaffManager->HasPool());
    EXPECT_GT(cCollectableLike::m_CollectablesWaypoints.size(), 2u); // the holder's, not the fallback
}

TEST_F(PickupGame, ALikeOnTheFloorIsTappedAndFliesToTheLikeBar)
{
    ASSERT_NE(Camera::Main(), nullptr);
    // Where a customer at the front table stands up: above its seat.
    m_Manager->SpawnCollectable({0.3f, 1.3f, 2.9f}, cCollectableLike::eType::LIKE);
    cCollectableLike* like = m_Manager->m_CollectableLikesActiveList.front();
    ASSERT_TRUE(RunUntil([like] { return like->m_bAsleep; }));
    const Vec3 lying = like->GetGameObject()->WorldPosition();
    EXPECT_NEAR(lying.y, 0.0f, 1e-3f);
    EXPECT_GT(lying.z, 2.9f - 0.36f); // on the lane behind the seat

    const Vec3 screen = Camera::Main()->WorldToScreenPoint(lying);
    ASSERT_GE(screen.x, 0.0f);
    ASSERT_LT(screen.x, Render::REFERENCE_WIDTH);
    ASSERT_GE(screen.y, 0.0f);
    ASSERT_LT(screen.y, Render::REFERENCE_HEIGHT);
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(Camera::Main()->ScreenPointToRay({screen.x, screen.y}), hits);
    ASSERT_TRUE(cCollectableLike::CollectHits(hits)); // the main view's claim on the tap

    EXPECT_EQ(m_Manager->m_nActiveLikes, 0);
    EXPECT_EQ(m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY), 1);
    ASSERT_TRUE(RunUntil([this] { return m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY) == 0; }));
    EXPECT_EQ(Likes(), 1.0);
}

TEST_F(PickupGame, TapObjectTapsALikeThroughTheRealInputPath)
{
    RegisterPickupCommands();
    ASSERT_NE(Main::InputManager, nullptr);
    LikeTapReceiver receiver;
    IReceiveInput* previous = Main::InputManager->m_InputReceiver;
    Main::InputManager->RegisterInputReceiver(&receiver, true);
    ScriptRunner runner(ScriptRunner::Context{*m_Session, FRAME, [this] { m_Session->Frame(FRAME); }});

    std::istringstream none("tap-object CollectableLike\n");
    EXPECT_FALSE(runner.RunStream(none)); // no like out yet

    m_Manager->SpawnCollectable({0.3f, 1.3f, 2.9f}, cCollectableLike::eType::LIKE);
    cCollectableLike* like = m_Manager->m_CollectableLikesActiveList.front();
    ASSERT_TRUE(RunUntil([like] { return like->m_bAsleep; }));
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(like->GetGameObject()->WorldPosition());
    HeadlessDump::RegisterPickupSection();
    const nlohmann::ordered_json dump = HeadlessDump::Build();
    EXPECT_EQ(dump["floorLikes"]["likes"], 1);
    EXPECT_EQ(dump["floorLikes"]["items"][0]["type"], "LIKE");
    EXPECT_EQ(dump["floorLikes"]["items"][0]["state"], "LYING");
    EXPECT_EQ(dump["floorLikes"]["items"][0]["name"], "CollectableLike");
    EXPECT_NEAR(dump["floorLikes"]["items"][0]["screen"][0].get<double>(), screen.x, 0.1);
    EXPECT_EQ(dump["pickups"]["inFlight"]["THUMB_HAPPY"], 0);
    std::istringstream tap("tap-object CollectableLike\n");
    EXPECT_TRUE(runner.RunStream(tap));

    ASSERT_EQ(receiver.m_Downs.size(), 1u);
    EXPECT_NEAR(receiver.m_Downs[0].x, screen.x, 0.5f);
    EXPECT_NEAR(receiver.m_Downs[0].y, screen.y, 0.5f);
    EXPECT_TRUE(receiver.m_bCollected);
    ASSERT_TRUE(RunUntil([this] { return m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY) == 0; }));
    EXPECT_EQ(Likes(), 1.0);
    Main::InputManager->RegisterInputReceiver(&receiver, false);
    if (previous != nullptr)
    {
        Main::InputManager->RegisterInputReceiver(previous, true);
    }
}

TEST_F(PickupGame, LikesInFlightAndOnTheFloorAtQuitAreInTheNextSession)
{
    m_Manager->SpawnCollectable({0.3f, 1.3f, 2.9f}, cCollectableLike::eType::LIKE);
    m_Manager->SpawnCollectable({-1.5f, 1.3f, 2.9f}, cCollectableLike::eType::LIKE);
    Frames(60);
    m_Manager->m_CollectableLikesActiveList.front()->Collect(); // now flying
    Frames(2);
    ASSERT_EQ(m_Manager->GetPickupAmount(ePickupType::THUMB_HAPPY), 1);
    ASSERT_EQ(m_Manager->m_nActiveLikes, 1);
    ASSERT_EQ(Likes(), 0.0);

    m_Session->Stop(); // quit: its steps and its save
    m_Session.reset();
    Start();
    EXPECT_EQ(Likes(), 2.0);
}
} // namespace
