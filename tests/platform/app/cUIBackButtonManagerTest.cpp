/*
 * Checks how a press of the back key travels through the registered listeners. The manager offers
 * it from the newest listener to the oldest until one returns true, and raises its event for the
 * press whether or not it was taken. Listeners may join or leave while a press is being offered,
 * and several tests fix what happens then. The order of offers is collected in one shared list and
 * the events in a counter.
 */
#include "platform/app/cUIBackButtonManager.h"

#include "tests/platform/runtime/PlatformTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace PlatformTest;

// The listeners' names in the order they were offered a press. It outlives a test, so SetUp clears
// it.
std::vector<std::string> g_Offered;

// A listener with a fixed reply. The hook runs after the name is noted and before the reply is
// returned, so it can change the manager's list in the middle of an offer.
class Listener : public IUIBackButtonListener
{
public:
    Listener(std::string name, bool takes) : m_sName(std::move(name)), m_bTakes(takes) {}

    void RegisterBackButton() override { Main::BackButtonManager->RegisterBackButton(this); }
    void DeregisterBackButton() override { Main::BackButtonManager->DeRegisterBackButton(this); }
    bool BackButtonPressed() override
    {
        g_Offered.push_back(m_sName);
        if (m_OnPressed)
        {
            m_OnPressed();
        }
        return m_bTakes;
    }

    std::string m_sName;
    bool m_bTakes;
    std::function<void()> m_OnPressed;
};

class BackKey : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        g_Offered.clear();
        Load([](Scene& scene)
             { scene.CreateObject("BackButtonManager")->AddComponent<cUIBackButtonManager>(); });
        cUIBackButtonManager::OnBackButtonPressed.Add(this, 0, [this] { ++m_iEvents; });
        // Lets the manager run its first frame before a test presses anything.
        Frames(1);
    }

    // One back-key press and the frame that handles it.
    void Press()
    {
        Input::PushKey(Input::eKey::BACK);
        Frames(1);
    }

    // How often the manager's event was raised; unlike g_Offered it is not cleared within a test,
    // so the expected values add up.
    int m_iEvents = 0;
};

TEST_F(BackKey, TheManagerRegistersInMain)
{
    ASSERT_NE(Main::BackButtonManager, nullptr);
    EXPECT_EQ(Main::BackButtonManager->GetGameObject()->Name(), "BackButtonManager");
}

TEST_F(BackKey, NewestListenerFirstStoppingAtTheFirstThatTakesIt)
{
    Listener a("a", true), b("b", false), c("c", true);
    a.RegisterBackButton();
    b.RegisterBackButton();
    c.RegisterBackButton();
    Press();
    // The newest listener takes the press, so the older two never hear of it, yet the event is
    // still raised.
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"c"}));
    EXPECT_EQ(m_iEvents, 1);

    c.DeregisterBackButton();
    g_Offered.clear();
    Press();
    // With c gone, b is asked and passes, then a takes it.
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(m_iEvents, 2);
}

TEST_F(BackKey, TheEventIsRaisedWhenNoListenerTakesThePress)
{
    Listener a("a", false), b("b", false);
    a.RegisterBackButton();
    b.RegisterBackButton();
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(m_iEvents, 1);

    a.DeregisterBackButton();
    b.DeregisterBackButton();
    // With no listener left the event is still raised.
    Press();
    EXPECT_EQ(m_iEvents, 2);
}

TEST_F(BackKey, NoPressNoOfferAndOnePressPerFrame)
{
    Listener a("a", false);
    a.RegisterBackButton();
    Frames(5);
    EXPECT_TRUE(g_Offered.empty());
    EXPECT_EQ(m_iEvents, 0);

    // Two presses queued before one frame count as one: one offer and one event.
    Input::PushKey(Input::eKey::BACK);
    Input::PushKey(Input::eKey::BACK);
    Frames(1);
    EXPECT_EQ(g_Offered.size(), 1u);
    EXPECT_EQ(m_iEvents, 1);
}

TEST_F(BackKey, AListenerThatRemovesItselfWhileOfferedIsNotOfferedAgain)
{
    Listener a("a", false), b("b", false);
    // Leaves the list during its own call. The older listener must still get its turn in the same
    // press.
    b.m_OnPressed = [&b] { b.DeregisterBackButton(); };
    a.RegisterBackButton();
    b.RegisterBackButton();
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"b", "a"}));
    g_Offered.clear();
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"a"}));
    EXPECT_EQ(m_iEvents, 2);
}

TEST_F(BackKey, AListenerRemovedByANewerOneDuringThePressIsSkipped)
{
    Listener a("a", false), b("b", false), c("c", false);
    // The newest listener removes one that has not been asked yet, so the manager must notice the
    // removal while it goes through the list.
    c.m_OnPressed = [&b] { b.DeregisterBackButton(); };
    a.RegisterBackButton();
    b.RegisterBackButton();
    c.RegisterBackButton();
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"c", "a"}));
}

TEST_F(BackKey, AListenerAddedDuringThePressWaitsForTheNextOne)
{
    Listener a("a", false), late("late", true);
    // Joins as the newest in the middle of a press. It is left out of that press and comes first
    // in the next one, where it takes the key before a is asked.
    a.m_OnPressed = [&] { late.RegisterBackButton(); };
    a.RegisterBackButton();
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"a"}));
    g_Offered.clear();
    a.m_OnPressed = nullptr;
    Press();
    EXPECT_EQ(g_Offered, (std::vector<std::string>{"late"}));
}

TEST_F(BackKey, AListenerRegisteredTwiceIsOfferedTwiceUntilRemovedTwice)
{
    Listener a("a", false);
    a.RegisterBackButton();
    a.RegisterBackButton();
    Press();
    EXPECT_EQ(g_Offered.size(), 2u);
    // Removes one of the two entries, so the listener is still offered the next press once.
    a.DeregisterBackButton();
    g_Offered.clear();
    Press();
    EXPECT_EQ(g_Offered.size(), 1u);
    a.DeregisterBackButton();
    a.DeregisterBackButton(); // absent: nothing
    g_Offered.clear();
    Press();
    EXPECT_TRUE(g_Offered.empty());
}

TEST_F(BackKey, ANullListenerIsRefused)
{
    Log::Capture log;
    Main::BackButtonManager->RegisterBackButton(nullptr);
    // The null must not get into the list, where the next press would call through it. That press
    // still raises the event.
    EXPECT_TRUE(Main::BackButtonManager->m_ButtonContainers.empty());
    EXPECT_TRUE(log.Contains("null"));
    Press();
    EXPECT_EQ(m_iEvents, 1);
}
} // namespace
