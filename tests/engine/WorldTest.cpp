#include "engine/World.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> g_Trace;

class Recorder : public Component
{
public:
    explicit Recorder(std::string name) : m_sName(std::move(name)) {}
    void Awake() override { g_Trace.push_back(m_sName + ".Awake"); }
    void OnEnable() override { g_Trace.push_back(m_sName + ".OnEnable"); }
    void Start() override { g_Trace.push_back(m_sName + ".Start"); }
    void Update() override { g_Trace.push_back(m_sName + ".Update"); }
    void LateUpdate() override { g_Trace.push_back(m_sName + ".LateUpdate"); }
    void OnDisable() override { g_Trace.push_back(m_sName + ".OnDisable"); }
    void OnDestroy() override { g_Trace.push_back(m_sName + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_Trace.push_back(m_sName + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_Trace.push_back(m_sName + ".Quit"); }
    std::string m_sName;
};

class Early : public Recorder
{
public:
    using Recorder::Recorder;
};

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        g_Trace.clear();
    }
    void TearDown() override { World::Reset(); }
    void Frame(float dt = 0.1f) { World::Get().Frame(dt); }
};

// Searches of a branch remember, for each class they meet, whether it is the type asked for.
struct ISecondBase
{
    virtual ~ISecondBase() = default;
    int m_iMark = 7;
};
class SearchBase : public Component
{
};
class SearchDerived : public SearchBase
{
};
class SearchMixed : public Component, public ISecondBase
{
};
template <int N> class SearchNumbered : public Component
{
};
template <int... N> void AddNumbered(GameObject& object, std::integer_sequence<int, N...>)
{
    (object.AddComponent<SearchNumbered<N>>(), ...);
}

// The type, its subclasses and classes carrying it as a second base are all found, in the branch's
// order, switched-off parts only when asked; a branch of more classes than a search remembers is
// still searched in full.
TEST_F(WorldFixture, ComponentsInChildrenAreFoundByTheirClassInTheBranchOrder)
{
    GameObject root("root", nullptr);
    auto* rootBase = root.AddComponent<SearchBase>();
    GameObject* a = root.CreateChild("a");
    auto* aDerived = a->AddComponent<SearchDerived>();
    auto* aMixed = a->AddComponent<SearchMixed>();
    GameObject* b = root.CreateChild("b", false);
    auto* bBase = b->AddComponent<SearchBase>();
    auto* bMixed = b->AddComponent<SearchMixed>();
    GameObject* c = a->CreateChild("c");
    AddNumbered(*c, std::make_integer_sequence<int, 40>());
    auto* cDerived = c->AddComponent<SearchDerived>();
    auto* cMixed = c->AddComponent<SearchMixed>();

    std::vector<SearchBase*> bases;
    root.GetComponentsInChildren<SearchBase>(bases, true);
    EXPECT_EQ(bases, (std::vector<SearchBase*>{rootBase, aDerived, cDerived, bBase}));
    bases.clear();
    root.GetComponentsInChildren<SearchBase>(bases);
    EXPECT_EQ(bases, (std::vector<SearchBase*>{rootBase, aDerived, cDerived}));

    std::vector<ISecondBase*> seconds;
    root.GetComponentsInChildren<ISecondBase>(seconds, true);
    ASSERT_EQ(seconds, (std::vector<ISecondBase*>{dynamic_cast<ISecondBase*>(aMixed),
                                                  dynamic_cast<ISecondBase*>(cMixed),
                                                  dynamic_cast<ISecondBase*>(bMixed)}));
    for (const ISecondBase* second : seconds)
    {
        EXPECT_EQ(second->m_iMark, 7);
    }

    std::vector<Component*> all;
    root.GetComponentsInChildren<Component>(all, true);
    EXPECT_EQ(all.size(), 47u);
    std::vector<SearchNumbered<39>*> last;
    root.GetComponentsInChildren<SearchNumbered<39>>(last);
    EXPECT_EQ(last.size(), 1u);
    bases.clear();
    b->GetComponentsInChildren<SearchBase>(bases);
    EXPECT_TRUE(bases.empty());
}

TEST_F(WorldFixture, CallbackOrderFollowsExecutionOrderThenCreation)
{
    World::Get().SetExecutionOrder<Early>(-10);
    World::Get().RegisterScene("Test",
                               [](Scene& scene)
                               {
                                   scene.CreateObject("a")->AddComponent<Recorder>("a");
                                   scene.CreateObject("b")->AddComponent<Early>("b");
                                   scene.CreateObject("off", false)->AddComponent<Recorder>("off");
                               });
    World::Get().LoadScene("Test");
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable"}));
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate",
                                                 "a.LateUpdate"}));
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));

    // An inactive object wakes when it is first switched on, and starts on the next frame.
    g_Trace.clear();
    World::Get().ActiveScene()->Find("off", true)->SetActive(true);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace.front(), "off.Start");
    World::Get().SetExecutionOrder<Early>(0);
}

TEST_F(WorldFixture, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Spawner : Component
    {
        void Update() override
        {
            if (!m_bDone)
            {
                m_bDone = true;
                GetGameObject()->AddComponent<Recorder>("late");
            }
        }
        bool m_bDone = false;
    };
    Scene* scene = World::Get().CreateScene("Code");
    scene->CreateObject("s")->AddComponent<Spawner>();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldFixture, DestroyHappensAtTheEndOfTheFrame)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* parent = scene->CreateObject("parent");
    parent->AddComponent<Recorder>("p");
    parent->CreateChild("child")->AddComponent<Recorder>("c");
    Frame();
    g_Trace.clear();
    GameObject::Destroy(parent->FindChild("child"));
    GameObject::Destroy(parent);
    EXPECT_TRUE(g_Trace.empty());
    Frame();
    EXPECT_EQ(g_Trace,
              (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_EQ(World::Get().ComponentCount(), 0u);
}

// A component set up by hand while switched off (a page waking its scripts) and destroyed before
// the world ever woke it gets OnDestroy only when it asked for it, and only once.
TEST_F(WorldFixture, OnDestroyReachesAnUnwokenComponentOnlyWhenOwed)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* page = scene->CreateObject("page");
    page->SetActive(false);
    page->AddComponent<Recorder>("plain");
    page->AddComponent<Recorder>("owed")->OweOnDestroy();
    GameObject* removed = scene->CreateObject("removed");
    removed->SetActive(false);
    auto* single = removed->AddComponent<Recorder>("single");
    single->OweOnDestroy();
    Frame();
    EXPECT_TRUE(g_Trace.empty());
    removed->DestroyComponentImmediate(single);
    GameObject::Destroy(page);
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"single.OnDestroy", "owed.OnDestroy"}));
    World::Reset();
    EXPECT_EQ(g_Trace.size(), 2u);
}

TEST_F(WorldFixture, DisableAndDeactivateRunTheirCallbacksOnce)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* o = scene->CreateObject("o");
    auto* r = o->AddComponent<Recorder>("r");
    g_Trace.clear();
    r->SetEnabled(false);
    r->SetEnabled(false);
    o->SetActive(false);
    r->SetEnabled(true); // object inactive: no enable yet
    o->SetActive(true);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(WorldFixture, ApplicationEventsReachEveryLiveComponent)
{
    Scene* scene = World::Get().CreateScene("Code");
    scene->CreateObject("a")->AddComponent<Recorder>("a");
    scene->CreateObject("b", false)->AddComponent<Recorder>("b"); // never woken: not told
    g_Trace.clear();
    World::Get().Pause(true);
    World::Get().Pause(false);
    World::Get().Quit();
    EXPECT_EQ(g_Trace,
              (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

// ---------------------------------------------------------------------------------------------
// Routines

class RoutineHost : public Component
{
public:
    Routine WaitScaled(float seconds)
    {
        co_await WaitSeconds{seconds};
        m_fResumedAt = Time::TimeSinceStart();
        m_iResumedFrame = Time::FrameCount();
    }
    Routine WaitUnscaled(float seconds)
    {
        co_await WaitRealSeconds{seconds};
        m_fResumedAt = Time::UnscaledTimeSinceStart();
        m_iResumedFrame = Time::FrameCount();
    }
    Routine Steps()
    {
        m_Steps.push_back("begin");
        co_await NextFrame{};
        m_Steps.push_back("next:" + std::to_string(Time::FrameCount()));
        co_await Inner();
        m_Steps.push_back("after-inner:" + std::to_string(Time::FrameCount()));
        co_await WaitUntil{[this] { return m_bGo; }};
        m_Steps.push_back("condition:" + std::to_string(Time::FrameCount()));
        co_await EndOfFrame{};
        m_Steps.push_back("end-of-frame:" + std::to_string(Time::FrameCount()));
    }
    Routine Inner()
    {
        m_Steps.push_back("inner");
        co_await NextFrame{};
        m_Steps.push_back("inner-next:" + std::to_string(Time::FrameCount()));
    }
    Routine Throws()
    {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    void LateUpdate() override { m_Steps.push_back("late:" + std::to_string(Time::FrameCount())); }

    double m_fResumedAt = -1.0;
    long long m_iResumedFrame = -1;
    bool m_bGo = false;
    std::vector<std::string> m_Steps;
};

struct TimedCase
{
    bool m_bScaled;
    float m_fWait;
    float m_fDt;
    float m_fTimeScale;
    long long m_iExpectedFrame;
};

class RoutineTiming : public WorldFixture, public ::testing::WithParamInterface<TimedCase>
{
};

TEST_P(RoutineTiming, ResumesOnTheFirstFrameThatReachesTheTarget)
{
    const TimedCase& c = GetParam();
    Scene* scene = World::Get().CreateScene("Code");
    auto* host = scene->CreateObject("h")->AddComponent<RoutineHost>();
    Time::SetTimeScale(c.m_fTimeScale);
    host->StartRoutine(c.m_bScaled ? host->WaitScaled(c.m_fWait) : host->WaitUnscaled(c.m_fWait));
    for (int i = 0; i < 100 && host->m_iResumedFrame < 0; ++i)
    {
        Frame(c.m_fDt);
    }
    EXPECT_EQ(host->m_iResumedFrame, c.m_iExpectedFrame);
    Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineTiming,
                         ::testing::Values(TimedCase{true, 0.5f, 0.25f, 1.0f, 2},  // exactly on a frame
                                           TimedCase{true, 0.6f, 0.25f, 1.0f, 3},  // between frames
                                           TimedCase{true, 0.0f, 0.25f, 1.0f, 1},  // zero waits a frame
                                           TimedCase{true, 1.0f, 0.25f, 0.5f, 8},  // half speed doubles it
                                           TimedCase{false, 1.0f, 0.25f, 0.5f, 4}, // unscaled ignores scale
                                           TimedCase{true, 1.0f, 0.25f, 0.0f, -1}  // paused never resumes
                                           ));

TEST_F(WorldFixture, RoutineStepsInterleaveWithTheFrame)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* host = scene->CreateObject("h")->AddComponent<RoutineHost>();
    host->StartRoutine(host->Steps());
    EXPECT_EQ(host->m_Steps, (std::vector<std::string>{"begin"})); // ran at once to its first wait
    Frame();                                                       // frame 1
    Frame();                                                       // frame 2
    host->m_bGo = true;
    Frame(); // frame 3
    EXPECT_EQ(host->m_Steps,
              (std::vector<std::string>{"begin", "next:1", "inner", "late:1", "inner-next:2", "after-inner:2",
                                        "late:2", "condition:3", "late:3", "end-of-frame:3"}));
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(WorldFixture, RoutinesStopWithTheirObjectAndSurviveExceptions)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* o = scene->CreateObject("h");
    auto* host = o->AddComponent<RoutineHost>();
    host->StartRoutine(host->WaitScaled(1.0f));
    o->SetActive(false);
    for (int i = 0; i < 20; ++i)
    {
        Frame();
    }
    EXPECT_EQ(host->m_iResumedFrame, -1);
    o->SetActive(true);
    EXPECT_EQ(host->StartRoutine(host->Throws()) > 0, true);
    Frame();
    Frame();
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
    // Starting on an inactive object is refused.
    o->SetActive(false);
    EXPECT_EQ(host->StartRoutine(host->WaitScaled(1.0f)), 0);
}

TEST_F(WorldFixture, SwitchingOffABranchStopsTheRoutinesOfEverythingUnderIt)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* root = scene->CreateObject("root");
    GameObject* leaf = root->CreateChild("mid")->CreateChild("leaf");
    auto* deep = leaf->AddComponent<RoutineHost>();
    auto* beside = scene->CreateObject("beside")->AddComponent<RoutineHost>();
    deep->StartRoutine(deep->WaitScaled(0.2f));
    beside->StartRoutine(beside->WaitScaled(0.2f));
    root->SetActive(false);
    root->SetActive(true);
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    EXPECT_EQ(deep->m_iResumedFrame, -1);
    EXPECT_GT(beside->m_iResumedFrame, 0);
}

TEST_F(WorldFixture, RepeatingCallsRunOnScaledTime)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* host = scene->CreateObject("h")->AddComponent<RoutineHost>();
    int calls = 0;
    int once = 0;
    int id = host->InvokeRepeating([&] { ++calls; }, 1.0f, 0.5f);
    host->Invoke([&] { ++once; }, 0.25f);
    for (int i = 0; i < 20; ++i) // 2 seconds
    {
        Frame(0.1f);
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(calls, 3); // at 1.0, 1.5, 2.0
    host->CancelInvoke(id);
    Frame(1.0f);
    EXPECT_EQ(calls, 3);
}

// ---------------------------------------------------------------------------------------------
// Messages

class Listener : public Component
{
public:
    void Awake() override
    {
        RegisterMessage("onNativeAlertCallback",
                        [this](const std::string& arg) { m_Received.push_back(arg); });
    }
    std::vector<std::string> m_Received;
};

TEST_F(WorldFixture, MessageReachesOnlyTheNamedObjectOnTheMainThreadFrame)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* target = scene->CreateObject("ZovApp")->AddComponent<Listener>();
    auto* other = scene->CreateObject("Other")->AddComponent<Listener>();
    World::Get().SendMessage("ZovApp", "onNativeAlertCallback", "1");
    EXPECT_TRUE(target->m_Received.empty()); // delivered with the next frame
    Frame();
    EXPECT_EQ(target->m_Received, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(other->m_Received.empty());
    World::Get().SendMessage("Nobody", "onNativeAlertCallback", "0"); // logged, harmless
    Frame();
}

// ---------------------------------------------------------------------------------------------
// Scenes

TEST_F(WorldFixture, HeldSceneStartsOnlyWhenActivationIsAllowed)
{
    World::Get().RegisterScene("Held",
                               [](Scene& scene) { scene.CreateObject("x")->AddComponent<Recorder>("x"); });
    auto op = World::Get().LoadSceneAsync("Held", true);
    op->m_bAllowSceneActivation = false;
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_FLOAT_EQ(op->m_fProgress, 0.9f);
    EXPECT_FALSE(op->m_bIsDone);
    EXPECT_TRUE(g_Trace.empty());
    op->m_bAllowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->m_bIsDone);
    EXPECT_EQ(g_Trace.front(), "x.Awake");
    World::Get().UnloadSceneAsync("Held");
    Frame();
    EXPECT_EQ(World::Get().FindScene("Held"), nullptr);
    EXPECT_EQ(g_Trace.back(), "x.OnDestroy");
}
} // namespace

namespace
{
TEST_F(WorldFixture, SiblingIndexMovesOneChildAndKeepsTheOthersInOrder)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* parent = scene->CreateObject("p");
    GameObject* a = parent->CreateChild("a");
    GameObject* b = parent->CreateChild("b");
    GameObject* c = parent->CreateChild("c");
    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->Child(0), c);
    EXPECT_EQ(parent->Child(1), a);
    EXPECT_EQ(parent->Child(2), b);
    c->SetAsLastSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    a->SetSiblingIndex(99);
    EXPECT_EQ(parent->Child(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

// A component on an object switched off before its first frame starts once it is switched on, by
// any path (its own flag, a parent's, or being moved out from under a switched-off parent), and a
// component moved under a switched-off parent stops getting its frame steps until it comes back.
TEST_F(WorldFixture, MovingUnderASwitchedOffParentSwitchesComponentsOffAndBackOn)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* off = scene->CreateObject("off", false);
    GameObject* on = scene->CreateObject("on");
    GameObject* mover = on->CreateChild("mover");
    mover->AddComponent<Recorder>("m");
    Frame();
    g_Trace.clear();

    mover->SetParent(off);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"m.OnDisable"}));
    g_Trace.clear();
    Frame();
    EXPECT_TRUE(g_Trace.empty());

    mover->SetParent(on);
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"m.OnEnable", "m.Update", "m.LateUpdate"}));

    // Woken under a switched-off parent (created while the object was on, then moved), never started:
    // it starts on the first frame after it is moved back out.
    GameObject* late = on->CreateChild("late");
    late->AddComponent<Recorder>("l");
    late->SetParent(off);
    Frame();
    g_Trace.clear();
    late->SetParent(on);
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"l.OnEnable", "l.Start", "m.Update", "l.Update",
                                                 "m.LateUpdate", "l.LateUpdate"}));
}

// A type with no per-frame step of its own is not visited by the frame; one that has either is.
class Quiet : public Component
{
public:
    void OnEnable() override { g_Trace.push_back("quiet.OnEnable"); }
};
class LateOnly : public Component
{
public:
    void LateUpdate() override { g_Trace.push_back("late.LateUpdate"); }
};
class Derived : public Recorder
{
public:
    Derived() : Recorder("d") {}
};

// Switches made by enable steps while a branch comes on: an object switched off on the way gets no
// enable step, and one switched on on the way gets its steps once.
class BranchSwitcher : public Recorder
{
public:
    BranchSwitcher() : Recorder("s") {}
    void OnEnable() override
    {
        Recorder::OnEnable();
        m_Off->SetActive(false);
        m_On->SetActive(true);
    }
    GameObject* m_Off = nullptr;
    GameObject* m_On = nullptr;
};

TEST_F(WorldFixture, ObjectsSwitchedByAnEnableStepMidwayAreHonoured)
{
    Scene* scene = World::Get().CreateScene("Code");
    GameObject* page = scene->CreateObject("page", false);
    auto* switcher = page->CreateChild("first")->AddComponent<BranchSwitcher>();
    GameObject* shown = page->CreateChild("shown");
    shown->AddComponent<Recorder>("shown");
    GameObject* hidden = page->CreateChild("hidden", false);
    hidden->AddComponent<Recorder>("hidden");
    page->CreateChild("after")->AddComponent<Recorder>("after");
    switcher->m_Off = shown;
    switcher->m_On = hidden;
    page->SetActive(true);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.Awake", "s.OnEnable", "hidden.Awake", "hidden.OnEnable",
                                                 "after.Awake", "after.OnEnable"}));
    g_Trace.clear();
    page->SetActive(false);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.OnDisable", "hidden.OnDisable", "after.OnDisable"}));
    g_Trace.clear();
    // Switched back on with its enable step switching nothing new: the shown one stays off.
    page->SetActive(true);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.OnEnable", "hidden.OnEnable", "after.OnEnable"}));
}

TEST_F(WorldFixture, FrameStepsAreKnownFromTheComponentsType)
{
    EXPECT_EQ(Component::FrameStepsOf<Quiet>(), Component::STEP_NONE);
    EXPECT_EQ(Component::FrameStepsOf<LateOnly>(), Component::STEP_LATE_UPDATE);
    EXPECT_EQ(Component::FrameStepsOf<Derived>(), Component::STEP_UPDATE | Component::STEP_LATE_UPDATE);

    Scene* scene = World::Get().CreateScene("Code");
    GameObject* o = scene->CreateObject("o");
    o->AddComponent<Quiet>();
    o->AddComponent<LateOnly>();
    o->AddComponent<Derived>();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"quiet.OnEnable", "d.Awake", "d.OnEnable", "d.Start",
                                                 "d.Update", "late.LateUpdate", "d.LateUpdate"}));
}
} // namespace

namespace
{
// Switches another component during its own Update.
class Switcher : public Recorder
{
public:
    using Recorder::Recorder;
    void Update() override
    {
        Recorder::Update();
        if (m_Target != nullptr)
        {
            m_Target->SetEnabled(m_bOn);
        }
    }
    Component* m_Target = nullptr;
    bool m_bOn = true;
};

// A component switched on during the Update step gets its Update in that step when it comes later in
// the order, and from the next frame when it comes earlier; one switched off during the step is
// passed over at once.
TEST_F(WorldFixture, ComponentsSwitchedDuringTheStepJoinOrLeaveItInOrder)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* early = scene->CreateObject("early")->AddComponent<Recorder>("early");
    auto* switcher = scene->CreateObject("switcher")->AddComponent<Switcher>("s");
    auto* late = scene->CreateObject("late")->AddComponent<Recorder>("late");
    Frame(); // everyone has started
    early->SetEnabled(false);
    late->SetEnabled(false);
    g_Trace.clear();

    switcher->m_Target = late;
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.Update", "late.OnEnable", "late.Update", "s.LateUpdate",
                                                 "late.LateUpdate"}));
    g_Trace.clear();
    switcher->m_Target = early;
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.Update", "early.OnEnable", "late.Update",
                                                 "early.LateUpdate", "s.LateUpdate", "late.LateUpdate"}));
    g_Trace.clear();
    switcher->m_Target = late;
    switcher->m_bOn = false;
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"early.Update", "s.Update", "late.OnDisable",
                                                 "early.LateUpdate", "s.LateUpdate"}));
}
} // namespace

namespace
{
// A scene of many roots unloads as one batch and a large subtree leaves the lists in one pass: every
// component still gets its OnDisable and OnDestroy once, last root first, and nothing of theirs (per-frame
// steps, routines, timed calls) runs again, while the scene that stays goes on.
TEST_F(WorldFixture, ManyObjectsDestroyedTogetherLeaveNothingBehind)
{
    constexpr int ROOTS = 40;
    Scene* kept = World::Get().CreateScene("Kept");
    kept->CreateObject("k")->AddComponent<Recorder>("k");
    Scene* many = World::Get().CreateScene("Many");
    int calls = 0;
    std::vector<RoutineHost*> hosts;
    for (int i = 0; i < ROOTS; ++i)
    {
        GameObject* root = many->CreateObject("r" + std::to_string(i));
        root->AddComponent<Recorder>("r" + std::to_string(i));
        hosts.push_back(root->AddComponent<RoutineHost>());
        hosts.back()->StartRoutine(hosts.back()->WaitScaled(0.5f));
        hosts.back()->Invoke([&calls] { ++calls; }, 0.5f);
    }
    GameObject* big = kept->CreateObject("big");
    for (int i = 0; i < ROOTS; ++i)
    {
        GameObject* child = big->CreateChild("c" + std::to_string(i));
        child->AddComponent<Recorder>("c" + std::to_string(i));
        auto* host = child->AddComponent<RoutineHost>();
        host->StartRoutine(host->WaitScaled(0.5f));
        host->Invoke([&calls] { ++calls; }, 0.5f);
    }
    Frame();
    const std::size_t before = World::Get().ComponentCount();
    ASSERT_EQ(before, 1u + 4u * ROOTS);

    g_Trace.clear();
    GameObject::Destroy(big);
    World::Get().UnloadSceneAsync("Many");
    Frame();
    auto count = [](const std::string& entry) { return std::count(g_Trace.begin(), g_Trace.end(), entry); };
    for (int i = 0; i < ROOTS; ++i)
    {
        for (const std::string& name : {"r" + std::to_string(i), "c" + std::to_string(i)})
        {
            EXPECT_EQ(count(name + ".OnDisable"), 1) << name;
            EXPECT_EQ(count(name + ".OnDestroy"), 1) << name;
        }
    }
    const auto at = [](const std::string& entry)
    { return std::find(g_Trace.begin(), g_Trace.end(), entry) - g_Trace.begin(); };
    EXPECT_LT(at("r39.OnDestroy"), at("r38.OnDisable")); // each root goes whole, the last one first
    EXPECT_EQ(World::Get().FindScene("Many"), nullptr);
    EXPECT_EQ(World::Get().ComponentCount(), 1u);

    g_Trace.clear();
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
    EXPECT_EQ(count("k.Update"), 10);
    EXPECT_EQ(g_Trace.size(), 20u); // only the kept component's steps
}
} // namespace

namespace
{
// Puts another component's steps to sleep or wakes them during its own Update.
class Sleeper : public Recorder
{
public:
    using Recorder::Recorder;
    void Update() override
    {
        Recorder::Update();
        for (auto [target, wake] : m_Actions)
        {
            if (wake)
            {
                target->WakeFrameSteps();
            }
            else
            {
                target->SleepFrameSteps();
            }
        }
    }
    std::vector<std::pair<Component*, bool>> m_Actions; // (target, wake)
};

// A component that sleeps stays enabled but leaves both per-frame steps; woken, it takes up its place
// in the order again. Woken during a step it runs in that step when it comes later than the one
// running, and from the next frame when it comes earlier; put to sleep during a step it is passed
// over at once, and put to sleep and woken again within the step it runs once, in its place.
TEST_F(WorldFixture, SleepingComponentsLeaveAndRejoinTheStepsInOrder)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* early = scene->CreateObject("early")->AddComponent<Recorder>("early");
    auto* sleeper = scene->CreateObject("sleeper")->AddComponent<Sleeper>("s");
    auto* late = scene->CreateObject("late")->AddComponent<Recorder>("late");
    Frame(); // everyone has started
    g_Trace.clear();

    early->SleepFrameSteps();
    late->SleepFrameSteps();
    EXPECT_TRUE(early->FrameStepsAsleep());
    EXPECT_TRUE(early->IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.Update", "s.LateUpdate"}));
    g_Trace.clear();

    sleeper->m_Actions = {{late, true}, {early, true}};
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"s.Update", "late.Update", "early.LateUpdate",
                                                 "s.LateUpdate", "late.LateUpdate"}));
    g_Trace.clear();

    sleeper->m_Actions = {{late, false}};
    Frame();
    EXPECT_EQ(g_Trace,
              (std::vector<std::string>{"early.Update", "s.Update", "early.LateUpdate", "s.LateUpdate"}));
    g_Trace.clear();

    sleeper->m_Actions = {{late, true}, {late, false}, {late, true}, {early, false}, {early, true}};
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"early.Update", "s.Update", "late.Update",
                                                 "early.LateUpdate", "s.LateUpdate", "late.LateUpdate"}));
    g_Trace.clear();

    // Asleep in its own Update: its LateUpdate of that frame is passed over too.
    sleeper->m_Actions = {{sleeper, false}};
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"early.Update", "s.Update", "late.Update",
                                                 "early.LateUpdate", "late.LateUpdate"}));
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"early.Update", "late.Update", "early.LateUpdate",
                                                 "late.LateUpdate"}));
}

// Switching a sleeping component off and on leaves it asleep; one woken while switched off joins the
// steps when it is switched on again, and not before.
TEST_F(WorldFixture, SleepOutlastsASwitchAndWakingWaitsForOne)
{
    Scene* scene = World::Get().CreateScene("Code");
    auto* a = scene->CreateObject("a")->AddComponent<Recorder>("a");
    auto* b = scene->CreateObject("b")->AddComponent<Recorder>("b");
    Frame();
    a->SleepFrameSteps();
    a->SetEnabled(false);
    a->SetEnabled(true);
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));

    a->SetEnabled(false);
    a->WakeFrameSteps();
    EXPECT_FALSE(a->FrameStepsAsleep());
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
    a->SetEnabled(true);
    b->GetGameObject()->SetActive(false);
    b->SleepFrameSteps();
    b->GetGameObject()->SetActive(true);
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    b->WakeFrameSteps();
    g_Trace.clear();
    Frame();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}
} // namespace
