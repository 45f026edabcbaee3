/*
 * Runs a cInputManager in a small interface scene and compares, as strings and in order, the calls
 * it passes to a recording receiver. Most tests call the finger methods directly and need no frame
 * between them; those that use Input::Push need Frame() to deliver the touches. Whether a touch
 * gets through depends on the blocker bits, the bands at the screen edges, a button under the
 * finger and the press already running. The fixture builds the scene anew for each test, and a
 * test with several cases clears the recorded calls between them.
 */
#include "tests/engine/ui/UiTestScene.h"

#include "core/Main.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "floor/board/IReceiveInput.h"
#include "floor/board/cInputManager.h"
#include "native/NativeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/StaticState.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Blocker = cInputManager::InputBlocker;

const Vec2 CENTRE{540, 960};
const Vec2 BUTTON{540, 400}; // inside the test button (300 x 100 around it)

std::string Point(const Vec2& p)
{
    // Whole coordinates print without a decimal point, so (540, 960) becomes "540,960", the form
    // the expected lists use.
    return fmt::format("{},{}", p.x, p.y);
}

// Records every call the router makes, in order.
class RecordingReceiver : public IReceiveInput
{
public:
    // One string per call: a verb, then its points. "up" and "swipe" carry two, the start of the
    // press and then its end.
    std::vector<std::string> m_Calls;
    // The router takes this as its own minimum when the receiver is registered, so set it before
    // registering.
    float m_fSwipeLength = 25.0f;
    bool m_bThrowOnTapDown = false;

    float GetMinimumSwipeLength() override { return m_fSwipeLength; }
    void ProcessTapDown(const Vec2& p) override
    {
        // Recorded before the throw, so a failing call still shows in the list.
        m_Calls.push_back("down " + Point(p));
        if (m_bThrowOnTapDown)
        {
            throw std::runtime_error("the board step broke (action: OnTap)");
        }
    }
    void ProcessHeldDown(const Vec2& p) override { m_Calls.push_back("held " + Point(p)); }
    void ProcessTapUp(const Vec2& s, const Vec2& e) override
    {
        m_Calls.push_back("up " + Point(s) + " " + Point(e));
    }
    void ProcessSwipe(const Vec2& s, const Vec2& e) override
    {
        m_Calls.push_back("swipe " + Point(s) + " " + Point(e));
    }
    void ProcessUITap(const Vec2& p) override { m_Calls.push_back("ui " + Point(p)); }
};

class InputManagerTest : public UiTest
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        UiTest::SetUp();
        // A screen at the density the swipe lengths are given at, so they stand as given.
        Settings::Set("device.dpi", "212");
        StartHeadlessStandIns();
        Canvas* canvas = MakeCanvas();
        m_Events = MakeEventSystem();
        // A button with a child label: a touch on the label is a touch on the button.
        Image* image = AddImage(canvas->GetGameObject(), "Button", {0.5f, 0.5f}, {300, 100}, {0, 560});
        // The image sits 560 above the middle of the canvas. Canvas offsets count upward and touch
        // points count down from the top, so its centre is at y = 960 - 560 = 400, the y of
        // BUTTON.
        image->GetGameObject()->AddComponent<Button>();
        AddImage(image->GetGameObject(), "Label", {0.5f, 0.5f}, {100, 50});
        // A plain picture: not a button, so touches on it reach the game view.
        AddImage(canvas->GetGameObject(), "Picture", {0.5f, 0.5f}, {200, 200});
        m_Input = m_Scene->CreateObject("InputManager")->AddComponent<cInputManager>();
        m_Input->RegisterInputReceiver(&m_Receiver, true);
        Frame(); // lay the canvas out
    }
    void TearDown() override
    {
        // The world goes first, so that its objects do not outlast the services and statics they
        // use.
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
        UiTest::TearDown();
    }

    std::vector<std::string>& Calls() { return m_Receiver.m_Calls; }

    EventSystem* m_Events = nullptr;
    cInputManager* m_Input = nullptr;
    // The router keeps a plain pointer to it. As a member of the fixture it is destroyed only
    // after TearDown has reset the world.
    RecordingReceiver m_Receiver;
};
} // namespace

// The edge bands on the 1080 x 1920 screen and every kind of blocking bit: whether a finger down
// reaches the game view, and whether the interface's event system stays on.
TEST_F(InputManagerTest, DeadZonesAndBlockingBitsDecideWhatATouchReaches)
{
    struct Row
    {
        const char* m_sName;
        // Plain bits rather than Blocker, so that bits without a name can be set too. The rows
        // expect bits of the lowest byte to stop both the game's touches and the event system,
        // those of the second byte just the touches, those of the third just the event system, and
        // bit 24 neither.
        std::uint32_t m_Bits;
        Vec2 m_Point;
        bool m_bReachesGame;
        bool m_bEventSystemOn;
    };
    // The band rows come in pairs, one pixel either side of a border. The bands are 120 high at
    // the top and bottom and 16 wide at the sides, so y from 120 to 1920 - 120 - 1 = 1799 and x
    // from 16 to 1080 - 16 - 1 = 1063 get through.
    const Row rows[] = {
        {"middle", 0, CENTRE, true, true},
        {"top band", 0, {540, 119}, false, true},
        {"below the top band", 0, {540, 120}, true, true},
        {"above the bottom band", 0, {540, 1799}, true, true},
        {"bottom band", 0, {540, 1800}, false, true},
        {"left band", 0, {15, 960}, false, true},
        {"right of the left band", 0, {16, 960}, true, true},
        {"left of the right band", 0, {1063, 960}, true, true},
        {"right band", 0, {1064, 960}, false, true},
        {"AdFramework", 1, CENTRE, false, false},
        {"Tutorial", 2, CENTRE, false, false},
        {"bit 7", 1u << 7, CENTRE, false, false},
        {"GameTouchInput", 256, CENTRE, false, true},
        {"TouchInputNextFrame", 512, CENTRE, false, true},
        {"bit 15", 1u << 15, CENTRE, false, true},
        {"GameEventSystem", 65536, CENTRE, true, false},
        {"bit 23", 1u << 23, CENTRE, true, false},
        {"bit 24", 1u << 24, CENTRE, true, true},
        {"GameEventSystem and GameTouchInput", 65536 | 256, CENTRE, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_sName);
        Calls().clear();
        m_Input->SetInputBlockerActive(static_cast<Blocker>(row.m_Bits), true);
        EXPECT_EQ(m_Events->Enabled(), row.m_bEventSystemOn);
        // Any set bit counts as blocked, even bit 24, which lets the touch through and leaves the
        // event system on.
        EXPECT_EQ(m_Input->IsInputBlocked(), row.m_Bits != 0);

        m_Input->OnFingerDown(0, row.m_Point);
        m_Input->OnFingerUp(0, row.m_Point);
        const std::vector<std::string> reached = {"down " + Point(row.m_Point),
                                                  "up " + Point(row.m_Point) + " " + Point(row.m_Point)};
        // A refused press must stay silent on the lift as well, since it never began for the
        // receiver.
        EXPECT_EQ(Calls(), row.m_bReachesGame ? reached : std::vector<std::string>{});

        // Cleared again so that the next row starts with no bits set.
        m_Input->SetInputBlockerActive(static_cast<Blocker>(row.m_Bits), false);
        EXPECT_FALSE(m_Input->IsInputBlocked());
        EXPECT_TRUE(m_Events->Enabled());
    }
}

TEST_F(InputManagerTest, ASecondFingerIsIgnoredEntirely)
{
    // Finger 1 is not promoted to the main finger, even with no other finger down.
    m_Input->OnFingerDown(1, CENTRE);
    m_Input->OnFingerMove(1, {600, 960});
    m_Input->OnFingerUp(1, {600, 960});
    EXPECT_TRUE(Calls().empty());

    m_Input->OnFingerDown(0, CENTRE);
    m_Input->OnFingerDown(1, {300, 700});
    m_Input->OnFingerUp(0, CENTRE); // the first finger lifts first
    // Nor does it take over once finger 0 has lifted: a press belongs to finger 0 from start to
    // end.
    m_Input->OnFingerMove(1, {300, 900});
    m_Input->OnFingerUp(1, {300, 900});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "up 540,960 540,960"}));
}

TEST_F(InputManagerTest, ASecondFingerIsIgnoredThroughTheFrameStepToo)
{
    Input::Push(0, Input::ePhase::DOWN, CENTRE);
    Input::Push(1, Input::ePhase::DOWN, {300, 700});
    Frame();
    // Finger 1 moves 200 pixels, which would be a swipe if it counted. Finger 0 moves 5, below the
    // minimum of 25, so it is just held.
    Input::Push(1, Input::ePhase::MOVE, {300, 900});
    Input::Push(0, Input::ePhase::MOVE, {545, 960});
    Frame();
    Input::Push(1, Input::ePhase::UP, {300, 900});
    Input::Push(0, Input::ePhase::UP, {545, 960});
    Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "held 545,960", "up 540,960 545,960"}));
}

TEST_F(InputManagerTest, ATouchThatBeginsOnAButtonIsTheButtons)
{
    m_Input->OnFingerDown(0, BUTTON);
    m_Input->OnFingerMove(0, CENTRE);
    m_Input->OnFingerUp(0, CENTRE);
    // The touch is reported once, on the way down. Where it began decides, so moving and lifting
    // over the game view adds nothing.
    EXPECT_EQ(Calls(), std::vector<std::string>{"ui 540,400"});

    // On the button's label, which carries no button itself.
    Calls().clear();
    m_Input->OnFingerDown(0, {540, 395});
    EXPECT_EQ(Calls(), std::vector<std::string>{"ui 540,395"});

    // A picture that is no button does not take the touch.
    Calls().clear();
    // The press on the label was never lifted. A new down from finger 0 starts over and is judged
    // by its own point.
    m_Input->OnFingerDown(0, {560, 980});
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 560,980"});
}

TEST_F(InputManagerTest, APressPastTheSwipeLengthSwipesOnceThenLiftsWithItsStart)
{
    EXPECT_FLOAT_EQ(m_Input->m_fSwipeMinimumLength, 25.0f);
    m_Input->OnFingerDown(0, CENTRE);
    // 10 pixels from the start, below 25: held, no swipe.
    m_Input->OnFingerMove(0, {550, 960});
    // 30 across and 20 down is about 36 pixels from the start, past 25. The held call comes first,
    // then the swipe.
    m_Input->OnFingerMove(0, {570, 980});
    // Much farther out, but this press has already swiped, so it is just held.
    m_Input->OnFingerMove(0, {700, 980});
    m_Input->OnFingerUp(0, {700, 990});
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"down 540,960", "held 550,960", "held 570,980",
                                        "swipe 540,960 570,980", "held 700,980", "up 540,960 700,990"}));

    // A quick flick: the lift completes the swipe, then lifts.
    Calls().clear();
    m_Input->OnFingerDown(0, CENTRE);
    // No move came in between, so the lift itself measures the 140 pixels from the start.
    m_Input->OnFingerUp(0, {540, 1100});
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"down 540,960", "swipe 540,960 540,1100", "up 540,960 540,1100"}));

    // Vertical only: sideways movement never swipes.
    Calls().clear();
    m_Input->m_SwipeDirection = cInputManager::eSwipeDirection::VERTICAL;
    m_Input->OnFingerDown(0, CENTRE);
    // 260 pixels sideways but just 5 vertically, and in this mode the 5 is what is compared with
    // 25.
    m_Input->OnFingerUp(0, {800, 965});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "up 540,960 800,965"}));
}

TEST_F(InputManagerTest, ResettingOrBlockingForgetsThePress)
{
    m_Input->OnFingerDown(0, CENTRE);
    // The receiver gets no "up" for a press dropped this way, so its "down" stays without a
    // partner.
    m_Input->ResetInput();
    m_Input->OnFingerMove(0, {600, 960});
    m_Input->OnFingerUp(0, {600, 960});
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});
    EXPECT_EQ(m_Input->m_StartPosition, Vec2{});

    // The tutorial's bit cancels the running press; the interface bit alone does not.
    Calls().clear();
    m_Input->OnFingerDown(0, CENTRE);
    m_Input->SetInputBlockerActive(Blocker::GameEventSystem, true);
    m_Input->OnFingerMove(0, {541, 960});
    m_Input->SetInputBlockerActive(Blocker::Tutorial, true);
    // Clearing the bit at once does not bring the press back: the lift that follows is not
    // reported.
    m_Input->SetInputBlockerActive(Blocker::Tutorial, false);
    m_Input->OnFingerUp(0, {541, 960});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "held 541,960"}));
    EXPECT_FALSE(m_Events->Enabled()); // GameEventSystem is still set
}

TEST_F(InputManagerTest, TheAdvertBitAndTheNextFrameBitClearThemselves)
{
    m_Input->SetInputBlockerActive(Blocker::AdFramework | Blocker::TouchInputNextFrame, true);
    EXPECT_FALSE(m_Events->Enabled());
    Input::Push(0, Input::ePhase::DOWN, CENTRE);
    Frame(); // the touch of this frame is still blocked; then no advert is on screen
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(m_Input->IsInputBlocked());
    EXPECT_TRUE(m_Events->Enabled());

    // The blocked touch was dropped, not kept for later, so a new down is needed to reach the
    // receiver.
    Input::Push(0, Input::ePhase::DOWN, CENTRE);
    Frame();
    EXPECT_EQ(Calls(), std::vector<std::string>{"down 540,960"});

    // The owners' bits stay.
    m_Input->SetInputBlockerActive(Blocker::Tutorial, true);
    Frame();
    EXPECT_TRUE(m_Input->IsInputBlockerActive(Blocker::Tutorial));
    EXPECT_FALSE(m_Events->Enabled());
}

TEST_F(InputManagerTest, OnlyTheRegisteredReceiverCanUnregisterItself)
{
    // Lives on the stack, so it has to be unregistered before the test ends, or the router would
    // be left with a pointer to a dead object.
    RecordingReceiver other;
    other.m_fSwipeLength = 50.0f;
    // A receiver that is no longer the target can therefore sign off late without cutting off its
    // successor.
    m_Input->RegisterInputReceiver(&other, false); // not the target: nothing changes
    EXPECT_EQ(m_Input->m_InputReceiver, &m_Receiver);
    // Replaces the current receiver without it signing off first, and brings its own swipe length
    // along.
    m_Input->RegisterInputReceiver(&other, true);
    EXPECT_EQ(m_Input->m_InputReceiver, &other);
    EXPECT_FLOAT_EQ(m_Input->m_fSwipeMinimumLength, 50.0f);
    m_Input->RegisterInputReceiver(&other, false);
    EXPECT_EQ(m_Input->m_InputReceiver, nullptr);
    m_Input->OnFingerDown(0, CENTRE); // nobody listens: ignored
    m_Input->OnFingerUp(0, CENTRE);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(other.m_Calls.empty());
}

TEST_F(InputManagerTest, AFailingReceiverIsLoggedAndThePressGoesOn)
{
    m_Receiver.m_bThrowOnTapDown = true;
    // Must exist before the failing call, or the log line would be missed.
    Log::Capture capture;
    m_Input->OnFingerDown(0, CENTRE);
    EXPECT_TRUE(capture.Contains("ProcessTapDown failed: the board step broke (action: OnTap)"));
    // The press was kept despite the throw, so the lift still arrives with its start point.
    m_Input->OnFingerUp(0, CENTRE);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"down 540,960", "up 540,960 540,960"}));
}
