/*
 * Exercises the static events of cEventManager and the script registry in Main. The event tests
 * add handlers that append to a local trace, raise the event and compare the trace, which shows
 * both who ran and in what order. They cover lists that change while a raise is running, nested
 * raises and copied events. The events and Main's fields are shared by the whole process, so each
 * test starts by resetting what it uses. The last test registers components with Main and reads
 * the captured log.
 */
#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Resets the events on both sides of a test. The handlers point at locals of the test body, so
// none may stay registered once the test has returned.
class EventFixture : public ::testing::Test
{
protected:
    void SetUp() override { cEventManager::Reset(); }
    void TearDown() override { cEventManager::Reset(); }
};

// Writes its name to a trace owned by the test. OnMerge adds the level, as in "a:2", so that
// entries from different raises can be told apart.
struct Listener
{
    std::vector<std::string>* m_Trace = nullptr;
    std::string m_sName;
    void OnMerge(int level) { m_Trace->push_back(m_sName + ":" + std::to_string(level)); }
    void OnXP() { m_Trace->push_back(m_sName); }
};

TEST_F(EventFixture, RaisingWithoutListenersIsHarmless)
{
    cEventManager::OnXPChanged.Raise();
    cEventManager::OnMergeFinished.Raise(3);
    cEventManager::OnCurrencyChanged.Raise(cCurrencyManager::eCurrencies::COINS, "10.0K");
    cEventManager::OnCurrencyTypeChanged[1].Raise();
    // There is nothing to compare: the test passes when each raise above returns with an empty
    // list.
    SUCCEED();
}

TEST_F(EventFixture, HandlersRunInOrderAndDuplicatesCountTwice)
{
    std::vector<std::string> trace;
    Listener a{&trace, "a"}, b{&trace, "b"};
    cEventManager::OnMergeFinished.Add(&a, &Listener::OnMerge);
    cEventManager::OnMergeFinished.Add(&b, &Listener::OnMerge);
    cEventManager::OnMergeFinished.Add(&a, &Listener::OnMerge);
    cEventManager::OnMergeFinished.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:2", "b:2", "a:2"}));
    trace.clear();
    // One call takes out one registration, and it is the last matching one: a, b, a becomes a, b.
    // Removing the first match would leave b, a and fail the next comparison.
    cEventManager::OnMergeFinished.Remove(&a, &Listener::OnMerge);
    cEventManager::OnMergeFinished.Raise(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:5", "b:5"}));
    // Removing what was never added changes nothing.
    cEventManager::OnMergeFinished.Remove(&b, &Listener::OnMerge);
    // The call before took out the only b, so this one finds no match and must leave a in place.
    cEventManager::OnMergeFinished.Remove(&b, &Listener::OnMerge);
    trace.clear();
    cEventManager::OnMergeFinished.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventFixture, HandlerChangingTheListDuringARaiseSkipsAndRepeatsNothing)
{
    std::vector<std::string> trace;
    struct SelfRemover
    {
        std::vector<std::string>* trace;
        Listener* late;
        void Handle()
        {
            trace->push_back("remover");
            // Removes the handler that is running at this moment. The one behind it must not be
            // skipped when the list closes up.
            cEventManager::OnXPChanged.Remove(this, &SelfRemover::Handle);
            cEventManager::OnXPChanged.Add(late, &Listener::OnXP); // joins from the next raise
        }
    };
    Listener after{&trace, "after"}, late{&trace, "late"};
    SelfRemover remover{&trace, &late};
    cEventManager::OnXPChanged.Add(&remover, &SelfRemover::Handle);
    cEventManager::OnXPChanged.Add(&after, &Listener::OnXP);
    cEventManager::OnXPChanged.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"remover", "after"}));
    trace.clear();
    // The second raise uses the changed list: the remover is gone and late stands behind after, at
    // the end.
    cEventManager::OnXPChanged.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"after", "late"}));
}

// The list changes in place when no raise holds it: a raise that is under way (also one nested in
// a handler) keeps running the handlers it started with, and a copied event has a list of its own.
TEST_F(EventFixture, ChangesDuringNestedRaisesAndInCopiesStayApart)
{
    std::vector<std::string> trace;
    Listener second{&trace, "second"}, third{&trace, "third"};
    struct Nester
    {
        std::vector<std::string>* trace;
        Listener* second;
        Listener* third;
        // Counts the calls of Handle, so that only the first one changes the list and raises
        // again; without it the nested raise would recurse without end.
        int depth = 0;
        void Handle(int level)
        {
            trace->push_back("nester:" + std::to_string(level));
            if (depth++ == 0)
            {
                cEventManager::OnMergeFinished.Remove(second, &Listener::OnMerge);
                cEventManager::OnMergeFinished.Raise(level + 1); // sees the list without second
                // Takes out by target alone, with no method named. The outer raise still has third
                // ahead of it and must run it.
                cEventManager::OnMergeFinished.RemoveAll(third);
            }
        }
    };
    Nester nester{&trace, &second, &third};
    cEventManager::OnMergeFinished.Add(&nester, &Nester::Handle);
    cEventManager::OnMergeFinished.Add(&second, &Listener::OnMerge);
    cEventManager::OnMergeFinished.Add(&third, &Listener::OnMerge);
    // The outer raise starts with nester, second and third. Its nester call removes second and
    // raises 2, which runs nester and third. The outer raise then goes on with second and third at
    // level 1, although both are off the list by then.
    cEventManager::OnMergeFinished.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"nester:1", "nester:2", "third:2", "second:1", "third:1"}));
    trace.clear();
    // Only nester is left, and its depth is 2 by now, so it records the level and changes nothing.
    cEventManager::OnMergeFinished.Raise(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"nester:7"}));

    cEvent<int> original;
    original.Add(&second, &Listener::OnMerge);
    cEvent<int> copy = original;
    copy.Add(&third, &Listener::OnMerge);
    // Done after the copy was made: the copy must still call second, while the original ends up
    // empty.
    original.Remove(&second, &Listener::OnMerge);
    trace.clear();
    original.Raise(3);
    copy.Raise(4);
    EXPECT_EQ(original.Count(), 0u);
    EXPECT_EQ(trace, (std::vector<std::string>{"second:4", "third:4"}));
}

TEST_F(EventFixture, CurrencyTypeEntriesAreSeparate)
{
    int coins = 0, likes = 0;
    // A lambda has no object of its own to be removed by, so the address of the counter serves as
    // its key.
    cEventManager::OnCurrencyTypeChanged[0].Add(&coins, 0, [&] { ++coins; });
    cEventManager::OnCurrencyTypeChanged[1].Add(&likes, 0, [&] { ++likes; });
    // Raised through the enum while the handlers were added by plain index: this also pins LIKES
    // to entry 1.
    cEventManager::OnCurrencyTypeChanged[static_cast<int>(cCurrencyManager::eCurrencies::LIKES)].Raise();
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(likes, 1);
    std::string text;
    cEventManager::OnCurrencyChanged.Add(
        &text, 0, [&](cCurrencyManager::eCurrencies, const std::string& t) { text = t; });
    cEventManager::OnCurrencyChanged.Raise(cCurrencyManager::eCurrencies::COINS, "1.25M");
    EXPECT_EQ(text, "1.25M");
    cEventManager::OnCurrencyChanged.RemoveAll(&text);
    EXPECT_EQ(cEventManager::OnCurrencyChanged.Count(), 0u);
}

class Script : public Component
{
};
class OtherScript : public Component
{
};

// Registers two components of one type and one of another. Only the repeated type may be logged,
// and the message has to name both the newcomer and the one registered before it.
TEST(MainRegistryTest, TraceLogsASecondScriptOfATypeAndResetEmptiesFields)
{
    World::Reset();
    Main::Reset();
    Scene* scene = World::Get().CreateScene("Code");
    auto* first = scene->CreateObject("first")->AddComponent<Script>();
    auto* second = scene->CreateObject("second")->AddComponent<Script>();
    auto* other = scene->CreateObject("other")->AddComponent<OtherScript>();
    Log::Capture capture;
    Main::ClassInitialised(*first);
    Main::ClassInitialised(*other);
    EXPECT_FALSE(capture.Contains("already initialised"));
    Main::ClassInitialised(*second);
    EXPECT_TRUE(capture.Contains("Class second"));
    EXPECT_TRUE(capture.Contains("already initialised -> first"));
    EXPECT_NE(Main::m_ScriptExecutionDebugMessage.find("] second"), std::string::npos);
    Main::Debug(*first, true); // the debug menu takes it and does nothing

    // Any non-null value will do to show that Reset clears the field. The pointer is not a real
    // cGameManager, and the test never reads through it.
    Main::GameManager = reinterpret_cast<cGameManager*>(first);
    Main::Reset();
    EXPECT_EQ(Main::GameManager, nullptr);
    EXPECT_TRUE(Main::m_InitialisedClasses.empty());
    World::Reset();
}
} // namespace
