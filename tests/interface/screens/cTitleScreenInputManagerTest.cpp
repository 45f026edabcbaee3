/*
 * Feeds taps, moves and lifts straight into the title screen's input manager and checks who takes
 * them: a pickup, a customer bubble, the jukebox or the board. A recording board stands in for the
 * real one and turns its calls into text, so a test compares a whole gesture, order included, with
 * a list of strings. Targets are spheres on the camera's axis, and their depth decides which the
 * tap's ray meets first. The hold depends on time, so tests run world frames between a tap and a
 * lift. The last tests cover a failing board and the handing over of the router between receivers.
 */
#include "interface/screens/cTitleScreenInputManager.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cInputManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/tables/cPlate.h"
#include "interface/pages/cPopupManager.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlatformUtils.h"
#include "tests/support/GameFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The fixed step makes the hold time countable in frames: 0.1 seconds lies between the sixth and
// the seventh frame boundary, give or take rounding, so tests stay clear of six.
constexpr float FRAME = 1.0f / 60.0f;
// A tap here sends its ray along x = 0, y = 0, so objects placed on that axis are hit and z alone
// sets their order.
const Vec2 CENTRE{540, 960}; // the main camera looks straight down its z axis through (0, 0)

// Whole coordinates print without decimals, so {540, 960} reads "540,960" in the expected lists.
std::string Point(const Vec2& p)
{
    return fmt::format("{},{}", p.x, p.y);
}

// Records the board steps it is handed.
class RecordingBoard : public cTitleScreenInputManager::IBoardSteps
{
public:
    // Calls in order of arrival, with a prefix per step: down, held, move, up.
    std::vector<std::string> m_Calls;
    bool m_bThrow = false;

    void ProcessTapDown(const Vec2& p) override
    {
        // Recorded before the throw, so a failing tap still shows that it reached the board.
        m_Calls.push_back("down " + Point(p));
        if (m_bThrow)
        {
            throw std::runtime_error("no cake (fork: m_MovingItem)");
        }
    }
    void ProcessTapHeld(const Vec2& p) override { m_Calls.push_back("held " + Point(p)); }
    void ProcessHeldDown(const Vec2& p) override { m_Calls.push_back("move " + Point(p)); }
    void ProcessTapUp(const Vec2& s, const Vec2& e) override
    {
        m_Calls.push_back("up " + Point(s) + " " + Point(e));
    }
};

// Builds the least the input manager needs: a main camera for the ray, a game manager on the title
// screen, a popup manager and a router. These are plain members, set in Main by hand, without
// pages or a real board.
class TitleScreenInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Main::Reset();
        cEventManager::Reset();
        StartHeadlessStandIns(); // the device's screen density scales the swipe length
        m_Scene = World::Get().CreateScene("Main");
        GameObject* camera = m_Scene->CreateObject("Main Camera");
        // Ten units in front of the axis' origin, looking towards positive z: an object at z = 0
        // is 10 away and one at z = 3 is 13 away, so the smaller z is hit first.
        camera->GetTransform().m_LocalPosition = {0.0f, 0.0f, -10.0f};
        camera->AddComponent<Camera>()->m_bIsMain = true;

        m_Game = std::make_unique<cGameManager>();
        m_Game->m_State = cGameManager::eState::TITLE_SCREEN;
        Main::GameManager = m_Game.get();
        Main::PopupManager = &m_Popups;
        // The router must be in Main before the component is added below, because the input
        // manager makes itself the router's receiver when it starts.
        Main::InputManager = &m_Router;
        m_Scene->CreateObject("FTUEManager")->AddComponent<cFTUEManager>();

        m_Input = m_Scene->CreateObject("TitleScreenInputManager")->AddComponent<cTitleScreenInputManager>();
        m_Input->m_BoardSteps = &m_Board;
        // Counts the taps the manager accepts as input, apart from what the board receives.
        cEventManager::OnInputHappened.Add(this, 0, [this] { ++m_iInputs; });
    }
    void TearDown() override
    {
        // The world goes first, while Main and the fixture's router are still there, since a
        // destroyed receiver lets go of the router.
        World::Reset();
        NativeServices::Stop();
        Main::Reset();
        cEventManager::Reset();
    }

    // A collider on the camera's axis at depth z, tagged, under a parent (the scene's structure).
    GameObject* AddOnAxis(const std::string& name, const std::string& tag, float z,
                          GameObject* parent = nullptr)
    {
        // A parent matters for bubbles: the tag sits on the collider, while the component that
        // answers the tap is on an object above it.
        GameObject* object = parent != nullptr ? parent->CreateChild(name) : m_Scene->CreateObject(name);
        object->SetTag(tag);
        object->GetTransform().m_LocalPosition = {0.0f, 0.0f, z};
        object->AddComponent<SphereCollider>()->m_fRadius = 0.5f;
        return object;
    }
    GameObject* AddLike(float z)
    {
        GameObject* object = AddOnAxis("CollectableLike", cCollectableLike::TAG, z);
        object->AddComponent<cCollectableLike>()->m_bAsleep = true;
        return object;
    }
    // Advances the world by whole fixed steps, which drives the hold timer and carries out pending
    // destruction.
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            World::Get().Frame(FRAME);
        }
    }
    std::vector<std::string>& Calls() { return m_Board.m_Calls; }

    Scene* m_Scene = nullptr;
    std::unique_ptr<cGameManager> m_Game;
    cPopupManager m_Popups;
    cInputManager m_Router;
    RecordingBoard m_Board;
    cTitleScreenInputManager* m_Input = nullptr;
    int m_iInputs = 0;
};
} // namespace

TEST_F(TitleScreenInputTest, AnUnclaimedTapGoesToTheBoardAndAStillFingerSendsTheHold)
{
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});
    EXPECT_EQ(m_iInputs, 1);
    Frames(3); // 0.05 s
    EXPECT_EQ(Calls().size(), 1u);
    // Seven frames in total make about 0.117 seconds, just past the limit. The ten frames after
    // that prove that a finger kept still does not send the hold again.
    Frames(4); // past 0.1 s: the hold at the tap-down point, once
    Frames(10);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "held 540,960"}));
    m_Input->ProcessHeldDown({600, 900});
    m_Input->ProcessTapUp(CENTRE, {600, 900});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "held 540,960", "move 600,900",
                                                 "up 540,960 600,900"}));
}

// Two frames are about 0.033 seconds, so the finger is up before the hold is due. The twenty
// frames after the lift would reveal a timer that was left running.
TEST_F(TitleScreenInputTest, ALiftBeforeTheHoldTimeSendsNoHold)
{
    m_Input->ProcessTapDown(CENTRE);
    Frames(2);
    m_Input->ProcessTapUp(CENTRE, CENTRE);
    Frames(20);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "up 540,960 540,960"}));
}

// The bubble at 1.5 lies between the likes at 0 and 3. The far like is still collected, so the
// search must go through all hits instead of stopping at the first object, and likes come before
// bubbles.
TEST_F(TitleScreenInputTest, OneTapCollectsEveryLikeOnTheRayAndTheBoardGetsNothing)
{
    GameObject* near = AddLike(0.0f);
    GameObject* far = AddLike(3.0f);
    GameObject* holder = m_Scene->CreateObject("Customer bubble");
    holder->AddComponent<cMergeItemRequest>();
    AddOnAxis("BubbleCollider", cMergeItemRequest::TAG, 1.5f, holder);

    m_Input->ProcessTapDown(CENTRE);
    EXPECT_FALSE(near->ActiveSelf());
    EXPECT_FALSE(far->ActiveSelf());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Input->GetRaycastHits().size(), 3u);
    // The hold is armed whoever took the tap.
    Frames(7);
    // The only board call is the hold: the tap-down itself went to the likes.
    EXPECT_EQ(Calls(), std::vector<std::string>{"held 540,960"});
}

// With likes disabled, the one on the ray is neither collected nor allowed to swallow the tap, so
// the board gets it as if nothing were there.
TEST_F(TitleScreenInputTest, LikesTheTutorialHoldsBackFallThroughToTheBoard)
{
    GameObject* like = AddLike(0.0f);
    m_Input->SetLikesInputDisabled(true);
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_TRUE(like->ActiveSelf());
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});
}

TEST_F(TitleScreenInputTest, ABubbleTakesTheTapEvenWhenItsRecipeDoesNotOpen)
{
    GameObject* holder = m_Scene->CreateObject("Customer bubble");
    holder->AddComponent<cMergeItemRequest>(); // not shown: its recipe cannot open
    AddOnAxis("BubbleCollider", cMergeItemRequest::TAG, 0.0f, holder);
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_TRUE(Calls().empty());

    // A collider tagged as a bubble without a bubble above it claims nothing.
    Calls().clear();
    // Carries the tag, but its parent has no request component. The tag alone must not claim the
    // tap; the lookup upwards has to find a bubble.
    AddOnAxis("StrayCollider", cMergeItemRequest::TAG, -1.0f, m_Scene->CreateObject("NoBubble"));
    GameObject::Destroy(holder);
    // Destruction takes effect with the frame. Without it the first bubble would still be on the
    // ray and could claim the second tap.
    Frames(1);
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});
}

// The order of depth decides: with the plate at 0 and the jukebox at 2 the ray meets the plate
// first, and the tap goes on to the board.
TEST_F(TitleScreenInputTest, AJukeboxBehindATablePlateIsNotTapped)
{
    GameObject* plate = AddOnAxis("Plate", "Untagged", 0.0f);
    plate->AddComponent<cPlate>();
    AddOnAxis("JukeboxCollider", cTitleScreenInputManager::JUKEBOX_TAG, 2.0f,
              m_Scene->CreateObject("Jukebox"));
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});

    // In front of the plate the jukebox takes the tap (silently here: no audio manager).
    Calls().clear();
    // Moves the plate behind the jukebox, 4 against 2, without touching the jukebox itself.
    plate->GetTransform().m_LocalPosition.z = 4.0f;
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TitleScreenInputTest, TheGatesOfTapsMovesAndLifts)
{
    // One combination of game state and popup, with the board calls that a full down, move and
    // lift may cause under it.
    struct Row
    {
        const char* m_sName;
        cGameManager::eState m_State;
        bool m_bPopup;
        std::vector<std::string> m_Reached;
    };
    const Row rows[] = {
        {"title screen",
         cGameManager::eState::TITLE_SCREEN,
         false,
         {"down 540,960", "move 550,960", "up 540,960 550,960"}},
        {"a popup up: only the lift", cGameManager::eState::TITLE_SCREEN, true, {"up 540,960 550,960"}},
        {"another screen: nothing", cGameManager::eState::STORE_SCREEN, false, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_sName);
        // The board's list and the input counter are shared by the rows, so both start afresh or
        // an earlier row's calls would count again.
        Calls().clear();
        m_iInputs = 0;
        m_Game->m_State = row.m_State;
        // Set directly on the manager, because the gates depend on which popup is current and no
        // page is needed for that.
        m_Popups.m_CurrentPopup =
            row.m_bPopup ? cPopupManager::ePopup::WELCOME_BACK : cPopupManager::ePopup::NOT_SHOWN;
        Log::Capture capture;
        // No frame runs between these three calls, so the hold cannot fall due and add a fourth
        // entry to the list.
        m_Input->ProcessTapDown(CENTRE);
        m_Input->ProcessHeldDown({550, 960});
        m_Input->ProcessTapUp(CENTRE, {550, 960});
        EXPECT_EQ(Calls(), row.m_Reached);
        // Every tap down restarts the tutorial's idle hint; only accepted ones count as input.
        EXPECT_EQ(capture.Count("cFTUEManager.ResetIdleTimer"), 1);
        // Three entries occur in the title screen row alone, the one case in which the tap down is
        // accepted. The popup's row reaches the board once, with the lift, and still counts no
        // input.
        EXPECT_EQ(m_iInputs, row.m_Reached.size() == 3 ? 1 : 0);
    }
}

// The exception from the board must stop inside the input manager. It becomes a log line with the
// exception's text, and the rest of the tap down goes on: the flag for the hold is set and the
// input is counted.
TEST_F(TitleScreenInputTest, ABoardFailureIsLoggedAndTheHoldStillArms)
{
    m_Board.m_bThrow = true;
    Log::Capture capture;
    m_Input->ProcessTapDown(CENTRE);
    EXPECT_TRUE(capture.Contains("the board's ProcessTapDown failed: no cake (fork: m_MovingItem)"));
    EXPECT_TRUE(m_Input->m_bInitialTap);
    EXPECT_EQ(m_iInputs, 1);
}

TEST_F(TitleScreenInputTest, TheReceiverTakesTheRouterAndGivesItBack)
{
    EXPECT_EQ(m_Router.m_InputReceiver, m_Input);
    // The minimum swipe is scaled by the device's density relative to the reference: at twice the
    // reference density the finger must travel twice as many pixels.
    EXPECT_FLOAT_EQ(m_Router.m_fSwipeMinimumLength, cTitleScreenInputManager::MINIMUM_SWIPE_LENGTH *
                                                        PlatformUtils::EffectiveDPI() /
                                                        cInputManager::REFERENCE_DPI);
    EXPECT_EQ(Main::TitleScreenInputManager, m_Input);

    // A second receiver takes over and, when switched off, hands the router back.
    auto* other = m_Scene->CreateObject("Other")->AddComponent<cTitleScreenInputManager>();
    EXPECT_EQ(m_Router.m_InputReceiver, other);
    // The second receiver remembers whom it replaced; this link is what lets it restore the first
    // one when it is disabled.
    EXPECT_EQ(other->m_PreviousInputReceiver, m_Input);
    other->SetEnabled(false);
    EXPECT_EQ(m_Router.m_InputReceiver, m_Input);

    // With no previous receiver a switched-off receiver stays the target; destroyed, it is not.
    m_Input->SetEnabled(false);
    EXPECT_EQ(m_Router.m_InputReceiver, m_Input);
    // Being disabled leaves the pointer in place, but destruction must clear it, or the router
    // would send its next input to an object that no longer exists.
    GameObject::Destroy(m_Input->GetGameObject());
    Frames(1);
    EXPECT_EQ(m_Router.m_InputReceiver, nullptr);
}
