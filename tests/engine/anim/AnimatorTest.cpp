#include "engine/anim/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Trace;

// Records state changes as "Name.enter" / "Name.exit" (and updates when asked).
class Tracer : public StateMachineBehaviour
{
public:
    explicit Tracer(std::string name, bool updates = false) : m_sName(std::move(name)), m_bUpdates(updates) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override { g_Trace.push_back(m_sName + ".enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override
    {
        if (m_bUpdates)
        {
            g_Trace.push_back(m_sName + ".update");
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { g_Trace.push_back(m_sName + ".exit"); }
    std::string m_sName;
    bool m_bUpdates;
};

// A clip of a given length that drives the object's group alpha from `from` to `to`.
std::shared_ptr<AnimationClip> AlphaClip(std::string name, float length, float from, float to,
                                         AnimationClip::eWrapMode wrap = AnimationClip::eWrapMode::ONCE)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->m_sName = std::move(name);
    clip->m_fLength = length;
    clip->m_WrapMode = wrap;
    clip->AddCurve("", AnimationClip::eProperty::ALPHA, AnimationCurve::Linear(0, from, length, to));
    return clip;
}
} // namespace

class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Time::SetTimeScale(1.0f);
        g_Trace.clear();
        m_Scene = World::Get().CreateScene("Anim");
        m_Object = m_Scene->CreateObject("page");
        m_Group = m_Object->AddComponent<CanvasGroup>();
        m_Animator = m_Object->AddComponent<Animator>();
    }
    void TearDown() override
    {
        World::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Idle (1 s, alpha 0) -> Open (0.5 s, alpha 0..1) on the trigger "Open".
    std::shared_ptr<AnimatorController> TwoStates()
    {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("Open", AnimatorController::eParameterType::TRIGGER);
        c->AddParameter("Visible", AnimatorController::eParameterType::BOOL);
        c->AddParameter("Level", AnimatorController::eParameterType::INT);
        c->AddParameter("Speed", AnimatorController::eParameterType::FLOAT, 1.0f);
        const int idle = c->AddState("Idle", AlphaClip("Idle", 1.0f, 0, 0, AnimationClip::eWrapMode::LOOP));
        const int open = c->AddState("Open", AlphaClip("Open", 0.5f, 0, 1));
        c->AddCondition(c->AddTransition(idle, open), "Open", AnimatorController::eConditionMode::IF);
        return c;
    }

    void Step(float seconds, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            m_Animator->Advance(seconds);
        }
    }

    std::string Current() const
    {
        const AnimatorStateInfo info = m_Animator->GetCurrentAnimatorStateInfo();
        return info.Valid() ? *info.m_sName : "";
    }

    Scene* m_Scene = nullptr;
    GameObject* m_Object = nullptr;
    CanvasGroup* m_Group = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsUsedUp)
{
    m_Animator->SetController(TwoStates());
    Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
    m_Animator->SetTrigger("Open");
    Step(0.1f);
    EXPECT_EQ(Current(), "Open");
    Step(0.25f);
    EXPECT_NEAR(m_Group->m_fAlpha, 0.5f, 1e-4f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f); // a clip that does not loop holds its end
    EXPECT_GT(m_Animator->GetCurrentAnimatorStateInfo().m_fNormalizedTime, 1.0f);

    // The trigger was used: playing Idle again does not go straight back to Open.
    m_Animator->Play("Idle");
    Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
    // A trigger set and then reset never fires.
    m_Animator->SetTrigger("Open");
    m_Animator->ResetTrigger("Open");
    Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, BoolAndNumberConditions)
{
    auto c = TwoStates();
    const int idle = c->FindState("Idle");
    const int open = c->FindState("Open");
    auto& show = c->AddTransition(idle, open);
    c->AddCondition(show, "Visible", AnimatorController::eConditionMode::IF);
    c->AddCondition(show, "Level", AnimatorController::eConditionMode::GREATER, 2);
    auto& hide = c->AddTransition(open, idle);
    c->AddCondition(hide, "Visible", AnimatorController::eConditionMode::IF_NOT);
    m_Animator->SetController(c);

    m_Animator->SetBool("Visible", true);
    Step(0.1f);
    EXPECT_EQ(Current(), "Idle"); // both conditions must hold
    m_Animator->SetInteger("Level", 3);
    Step(0.1f);
    EXPECT_EQ(Current(), "Open");
    Step(0.1f, 5);
    EXPECT_EQ(Current(), "Open"); // a bool stays set, unlike a trigger
    m_Animator->SetBool("Visible", false);
    Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(m_Animator->GetInteger("Level"), 3);

    Log::Capture log;
    m_Animator->SetBool("Missing", true);
    m_Animator->SetFloat("Visible", 1.0f);
    EXPECT_EQ(log.Count("Animator on 'page'"), 2);
}

TEST_F(AnimatorTest, ExitTimeTransitionsWhenTheClipReachesIt)
{
    auto c = TwoStates();
    const int open = c->FindState("Open");
    const int done = c->AddState("Done");
    auto& after = c->AddTransition(open, done);
    after.m_bHasExitTime = true;
    after.m_fExitTime = 1.0f;
    c->m_iDefaultState = open;
    m_Animator->SetController(c);

    Step(0.2f, 2);
    EXPECT_EQ(Current(), "Open"); // 0.4 of 0.5 s
    Step(0.2f);
    EXPECT_EQ(Current(), "Done");

    // An exit time below 1 on a looping state is reached once per loop.
    auto looping = std::make_shared<AnimatorController>();
    looping->AddParameter("Go", AnimatorController::eParameterType::BOOL);
    const int loop = looping->AddState("Loop", AlphaClip("L", 1.0f, 0, 1, AnimationClip::eWrapMode::LOOP));
    const int next = looping->AddState("Next");
    auto& t = looping->AddTransition(loop, next);
    t.m_bHasExitTime = true;
    t.m_fExitTime = 0.5f;
    looping->AddCondition(t, "Go", AnimatorController::eConditionMode::IF);
    m_Animator->SetController(looping);
    Step(0.3f, 2); // passes 0.5 with Go false: stays
    m_Animator->SetBool("Go", true);
    Step(0.3f); // 0.9: no exit time reached in this step
    EXPECT_EQ(Current(), "Loop");
    Step(0.3f, 2); // 1.5 reached
    EXPECT_EQ(Current(), "Next");
}

TEST_F(AnimatorTest, StateBehavioursHearEnterAndExitInOrder)
{
    auto c = TwoStates();
    auto& back = c->AddTransition(c->FindState("Open"), c->FindState("Idle"));
    back.m_bHasExitTime = true;
    back.m_fExitTime = 1.0f;
    back.m_fDuration = 0.2f; // a cross-fade
    m_Animator->SetController(c);
    ASSERT_TRUE(m_Animator->AddBehaviour("Idle", std::make_unique<Tracer>("Idle")));
    ASSERT_TRUE(m_Animator->AddBehaviour("Open", std::make_unique<Tracer>("Open")));
    EXPECT_FALSE(m_Animator->AddBehaviour("Nowhere", std::make_unique<Tracer>("x")));

    Step(0.1f);
    m_Animator->SetTrigger("Open");
    Step(0.1f);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Idle.enter", "Idle.exit", "Open.enter"}));
    g_Trace.clear();

    // A cross-fade starts the next state at its start and ends the old one at its end.
    Step(0.5f);
    EXPECT_TRUE(m_Animator->IsInTransition());
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Idle.enter"}));
    EXPECT_EQ(*m_Animator->GetNextAnimatorStateInfo().m_sName, "Idle");
    Step(0.1f);
    EXPECT_NEAR(m_Group->m_fAlpha, 0.5f, 1e-4f); // halfway between Open's 1 and Idle's 0
    Step(0.1f);
    EXPECT_FALSE(m_Animator->IsInTransition());
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Idle.enter", "Open.exit"}));
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, BehavioursAreMadeFromRegisteredNames)
{
    AnimatorController::RegisterBehaviour("TestTracer",
                                          [] { return std::make_unique<Tracer>("made", true); });
    auto c = TwoStates();
    c->m_States[0].m_Behaviours = {"TestTracer", "NoSuchBehaviour"};
    Log::Capture log;
    m_Animator->SetController(c);
    EXPECT_TRUE(log.Contains("no state behaviour named 'NoSuchBehaviour'"));
    ASSERT_NE(m_Animator->GetBehaviour<Tracer>(), nullptr);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"made.enter", "made.update", "made.update"}));
}

TEST_F(AnimatorTest, EventsFireOncePerLoop)
{
    auto c = std::make_shared<AnimatorController>();
    auto looped = AlphaClip("Walk", 1.0f, 0, 1, AnimationClip::eWrapMode::LOOP);
    looped->AddEvent(AnimationEvent{0.5f, "Step", "left", 0.0f, 0});
    looped->AddEvent(AnimationEvent{0.0f, "Begin", "", 0.0f, 0});
    c->AddState("Walk", looped);
    m_Animator->SetController(c);
    std::vector<std::string> fired;
    m_Animator->AddEventListener("Step", [&fired](const AnimationEvent& e)
                                 { fired.push_back("Step:" + e.m_sString); });
    m_Animator->AddEventListener("Begin", [&fired](const AnimationEvent&) { fired.push_back("Begin"); });

    Step(0.25f, 10); // 2.5 loops
    EXPECT_EQ(fired,
              (std::vector<std::string>{"Begin", "Step:left", "Begin", "Step:left", "Begin", "Step:left"}));

    // One long step over several loops fires each loop's event.
    fired.clear();
    Step(2.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "Begin", "Step:left", "Step:left"}));

    // A clip that does not loop fires once, however long it plays.
    auto once = AlphaClip("Pop", 1.0f, 0, 1);
    once->AddEvent(AnimationEvent{1.0f, "Done", "", 0.0f, 0});
    auto c2 = std::make_shared<AnimatorController>();
    c2->AddState("Pop", once);
    m_Animator->SetController(c2);
    int done = 0;
    m_Animator->AddEventListener("Done", [&done](const AnimationEvent&) { ++done; });
    Step(0.4f, 10);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorTest, EventsReachReceiversOnTheObject)
{
    struct Receiver : Component, IAnimationEventReceiver
    {
        void OnAnimationEvent(const AnimationEvent& e) override
        {
            m_sLast = e.m_sFunction + "/" + std::to_string(e.m_iInt);
        }
        std::string m_sLast;
    };
    auto* receiver = m_Object->AddComponent<Receiver>();
    auto clip = AlphaClip("C", 1.0f, 0, 1);
    clip->AddEvent(AnimationEvent{0.5f, "TurnOffObject", "", 0.0f, 7});
    clip->AddEvent(AnimationEvent{0.6f, "Unheard", "", 0.0f, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("C", clip);
    m_Animator->SetController(c);
    Step(0.55f);
    EXPECT_EQ(receiver->m_sLast, "TurnOffObject/7");
    receiver->SetEnabled(false);
    Log::Capture log;
    Step(0.1f);
    EXPECT_TRUE(log.Contains("AnimationEvent 'Unheard' on 'page' has no receiver"));
}

TEST_F(AnimatorTest, UnscaledModeIgnoresTheTimeScale)
{
    m_Animator->SetController(TwoStates());
    m_Animator->Play("Open");
    GameObject* other = m_Scene->CreateObject("other");
    other->AddComponent<CanvasGroup>();
    auto* scaled = other->AddComponent<Animator>();
    scaled->SetController(TwoStates());
    scaled->Play("Open");
    m_Animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;

    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
    {
        World::Get().Frame(0.025f);
    }
    EXPECT_NEAR(m_Animator->GetCurrentAnimatorStateInfo().m_fNormalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(m_Group->m_fAlpha, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().m_fNormalizedTime, 0.0f);
}

TEST_F(AnimatorTest, SwitchingOffAndOnRestartsUnlessKept)
{
    m_Animator->SetController(TwoStates());
    m_Animator->SetBool("Visible", true);
    m_Animator->Play("Open");
    m_Animator->SetEnabled(false);
    m_Animator->SetEnabled(true);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(m_Animator->GetBool("Visible"));

    m_Animator->m_bKeepStateOnDisable = true;
    m_Animator->Play("Open");
    m_Animator->SetEnabled(false);
    m_Animator->SetEnabled(true);
    EXPECT_EQ(Current(), "Open");
}

TEST_F(AnimatorTest, ControllerAndClipsLoadFromJson)
{
    const char* text = R"({
        "name": "Page",
        "parameters": [{"name": "TransitionIn", "type": "trigger"},
                       {"name": "TransitionOut", "type": "trigger"}],
        "clips": [{"name": "In", "length": 0.5, "curves": [
                      {"path": "", "property": "alpha", "curve": [[0, 0], [0.5, 1]]},
                      {"path": "Panel", "property": "scale", "curve": [[0, 0.5, 0, 0], [0.5, 1, 0, 0]]}]},
                  {"name": "Out", "length": 0.25, "curves": [
                      {"path": "", "property": "alpha", "curve": [[0, 1], [0.25, 0]]}],
                   "events": [{"time": 1.0, "function": "OutDone"}]}],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden", "transitions": [
                       {"to": "In", "conditions": [{"parameter": "TransitionIn", "mode": "if"}]}]},
                   {"name": "In", "clip": "In", "transitions": [{"to": "Shown", "exitTime": 1.0}]},
                   {"name": "Shown", "loop": true},
                   {"name": "Out", "clip": "Out", "transitions": [{"to": "Gone", "exitTime": 1.0}]},
                   {"name": "Gone"}],
        "anyState": [{"to": "Out", "conditions": [{"parameter": "TransitionOut", "mode": "if"}],
                      "canTransitionToSelf": false}]
    })";
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(text), "test");
    ASSERT_NE(controller, nullptr);
    GameObject* panel = m_Object->CreateChild("Panel");
    m_Animator->SetController(controller);
    m_Animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;

    // Showing a page: restart, trigger, and a tiny step so the first pose shows at once.
    m_Animator->SetEnabled(false);
    m_Animator->SetEnabled(true);
    m_Animator->SetTrigger("TransitionIn");
    Step(0.001f);
    EXPECT_EQ(Current(), "In");
    EXPECT_NEAR(panel->GetTransform().m_LocalScale.x, 0.5f, 1e-3f);
    Step(0.5f);
    EXPECT_EQ(Current(), "Shown");
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform().m_LocalScale.y, 1.0f);

    int outDone = 0;
    m_Animator->AddEventListener("OutDone", [&outDone](const AnimationEvent&) { ++outDone; });
    m_Animator->SetTrigger("TransitionOut");
    Step(0.1f);
    EXPECT_EQ(Current(), "Out");
    Step(0.2f);
    EXPECT_EQ(Current(), "Out"); // 0.8 of its 0.25 s
    EXPECT_EQ(outDone, 0);
    Step(0.1f);
    EXPECT_EQ(Current(), "Gone");
    EXPECT_EQ(outDone, 1);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 0.0f);
}

TEST_F(AnimatorTest, BadControllersAreRejectedWithAReason)
{
    struct Case
    {
        const char* m_sJson;
        const char* m_sReason;
    };
    const Case cases[] = {
        {R"({"states": []})", "non-empty"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "unknown clip"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "if"}]}]}]})",
         "unknown parameter"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})", "unknown type"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "neither conditions nor an exit time"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "unknown default state"},
        {R"({"clips": [{"name": "C", "curves": [{"property": "spin", "curve": [[0, 1]]}]}], "states": [{"name": "A"}]})",
         "unknown property"},
        {R"({"states": [{"name": 5}]})", "type_error"},
    };
    for (const Case& c : cases)
    {
        Log::Capture log;
        EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(c.m_sJson), "bad.json"), nullptr)
            << c.m_sJson;
        EXPECT_TRUE(log.Contains(c.m_sReason)) << c.m_sJson;
        EXPECT_TRUE(log.Contains("bad.json")) << c.m_sJson;
    }
    Log::Capture log;
    EXPECT_NE(AnimatorController::FromJson(
                  nlohmann::json::parse(R"({"states": [{"name": "A"}], "extra": 1})"), "x"),
              nullptr);
    EXPECT_TRUE(log.Contains("unknown key \"extra\""));
}

TEST_F(AnimatorTest, ABehaviourMaySwitchItsAnimatorOffWhenAStateIsReached)
{
    // The page pattern: In plays, Shown's behaviour reports the end and stops the animator; a
    // later hide switches it on again (kept state) and the out trigger leaves Shown.
    struct StopOnReach : StateMachineBehaviour
    {
        void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override
        {
            g_Trace.push_back("reached " + *state.m_sName);
            animator.SetEnabled(false);
        }
    };
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("In", AnimatorController::eParameterType::TRIGGER);
    c->AddParameter("Out", AnimatorController::eParameterType::TRIGGER);
    const int hidden = c->AddState("Hidden");
    const int in = c->AddState("In", AlphaClip("In", 0.2f, 0, 1));
    const int shown = c->AddState("Shown");
    const int out = c->AddState("Out", AlphaClip("Out", 0.2f, 1, 0));
    const int gone = c->AddState("Gone");
    c->AddCondition(c->AddTransition(hidden, in), "In", AnimatorController::eConditionMode::IF);
    auto& toShown = c->AddTransition(in, shown);
    toShown.m_bHasExitTime = true;
    c->AddCondition(c->AddTransition(shown, out), "Out", AnimatorController::eConditionMode::IF);
    auto& toGone = c->AddTransition(out, gone);
    toGone.m_bHasExitTime = true;
    m_Animator->SetController(c);
    m_Animator->m_bKeepStateOnDisable = true;
    m_Animator->AddBehaviour("Shown", std::make_unique<StopOnReach>());
    m_Animator->AddBehaviour("Gone", std::make_unique<StopOnReach>());
    m_Animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;

    m_Animator->SetEnabled(false);
    m_Animator->SetEnabled(true);
    m_Animator->Rebind();
    m_Animator->SetTrigger("In");
    m_Animator->Advance(0.001f);
    for (int i = 0; i < 10; ++i)
    {
        World::Get().Frame(0.05f);
    }
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"reached Shown"}));
    EXPECT_FALSE(m_Animator->Enabled());
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f);

    m_Animator->SetEnabled(true); // not restarted: it carries on in Shown
    m_Animator->SetTrigger("Out");
    for (int i = 0; i < 10; ++i)
    {
        World::Get().Frame(0.05f);
    }
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"reached Shown", "reached Gone"}));
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 0.0f);
}

// A clip that has run to its end holds its last pose: a value written over it meanwhile is put back
// on the next step, as at every time of the clip, and a clip shared by two animators on two objects
// drives each object on its own.
TEST_F(AnimatorTest, AHeldPoseIsWrittenAgainEveryStep)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", AlphaClip("Open", 0.5f, 0, 1));
    m_Animator->SetController(controller);
    GameObject* other = m_Scene->CreateObject("other");
    auto* otherGroup = other->AddComponent<CanvasGroup>();
    auto* otherAnimator = other->AddComponent<Animator>();
    otherAnimator->SetController(controller);

    m_Animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 0.5f);
    m_Animator->Advance(1.0f);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        m_Group->m_fAlpha = 0.25f;
        m_Animator->Advance(0.1f);
        EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f) << "step " << i;
    }
    otherAnimator->Advance(0.125f);
    EXPECT_FLOAT_EQ(otherGroup->m_fAlpha, 0.25f);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 1.0f);
}

// A clip played through a cache writes where its properties are found now: components that come or
// go take the values from the next apply on.
TEST_F(AnimatorTest, ACachedClipFollowsComponentsThatComeAndGo)
{
    GameObject* child = m_Object->CreateChild("Badge");
    auto* image = child->AddComponent<Image>();
    auto clip = std::make_shared<AnimationClip>();
    clip->m_fLength = 1.0f;
    clip->AddCurve("Badge", AnimationClip::eProperty::ALPHA, AnimationCurve::Linear(0, 0, 1, 1));
    clip->AddCurve("Badge", AnimationClip::eProperty::SIZE_X, AnimationCurve::Constant(40));
    clip->AddCurve("Badge", AnimationClip::eProperty::POSITION_X, AnimationCurve::Linear(0, 0, 1, 100));
    AnimationClip::TargetCache cache;

    clip->Apply(*m_Object, 0.5f, 1.0f, cache);
    EXPECT_FLOAT_EQ(image->m_Color.a, 0.5f);
    EXPECT_FLOAT_EQ(child->GetTransform().m_LocalPosition.x, 50.0f);

    // A group now takes the alpha, a rectangle the position and the size.
    auto* group = child->AddComponent<CanvasGroup>();
    auto* rect = child->AddComponent<RectTransform>();
    clip->Apply(*m_Object, 0.25f, 1.0f, cache);
    EXPECT_FLOAT_EQ(group->m_fAlpha, 0.25f);
    EXPECT_FLOAT_EQ(image->m_Color.a, 0.5f);
    EXPECT_FLOAT_EQ(rect->m_AnchoredPosition.x, 25.0f);
    EXPECT_FLOAT_EQ(rect->m_SizeDelta.x, 40.0f);
    EXPECT_FLOAT_EQ(child->GetTransform().m_LocalPosition.x, 50.0f);

    // Half the weight moves each value half way from where it stands.
    rect->m_AnchoredPosition.x = 0.0f;
    clip->Apply(*m_Object, 1.0f, 0.5f, cache);
    EXPECT_FLOAT_EQ(rect->m_AnchoredPosition.x, 50.0f);
    EXPECT_FLOAT_EQ(group->m_fAlpha, 0.625f);

    // With the group gone the graphic's alpha is driven again.
    ASSERT_TRUE(child->DestroyComponentImmediate(group));
    clip->Apply(*m_Object, 0.75f, 1.0f, cache);
    EXPECT_FLOAT_EQ(image->m_Color.a, 0.75f);
}

// A state that shows one pose, fires nothing and has no transition on an exit time leaves the
// frame's steps once no condition holds; its time still moves on, and each way of changing what it
// could show wakes it: a parameter that changes value, a state played, a restart, a new controller,
// a switch off and on.
TEST_F(AnimatorTest, AStillPoseRestsUntilSomethingCanChangeIt)
{
    m_Animator->SetController(TwoStates());
    auto frames = [](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(0.1f);
        }
    };
    frames(2);
    ASSERT_TRUE(m_Animator->FrameStepsAsleep());
    EXPECT_EQ(Current(), "Idle");
    frames(3);
    EXPECT_NEAR(m_Animator->GetCurrentAnimatorStateInfo().m_fNormalizedTime, 0.5f, 1e-4f);

    // The same value again changes nothing; a new one may fire a transition.
    m_Animator->SetBool("Visible", false);
    EXPECT_TRUE(m_Animator->FrameStepsAsleep());
    m_Animator->SetTrigger("Open");
    EXPECT_FALSE(m_Animator->FrameStepsAsleep());
    frames(1);
    EXPECT_EQ(Current(), "Open");
    frames(1); // the state entered during a step plays from the next
    EXPECT_GT(m_Group->m_fAlpha, 0.0f);

    struct Case
    {
        const char* m_sName;
        std::function<void(Animator&)> m_Wake;
    };
    const std::vector<Case> cases = {
        {"play", [](Animator& a) { a.Play("Open"); }},
        {"rebind", [](Animator& a) { a.Rebind(); }},
        {"controller", [this](Animator& a) { a.SetController(TwoStates()); }},
        {"float", [](Animator& a) { a.SetFloat("Speed", 2.0f); }},
        {"integer", [](Animator& a) { a.SetInteger("Level", 3); }},
        {"switch",
         [](Animator& a)
         {
             a.SetEnabled(false);
             a.SetEnabled(true);
         }},
    };
    for (const Case& c : cases)
    {
        m_Animator->SetController(TwoStates());
        frames(2);
        ASSERT_TRUE(m_Animator->FrameStepsAsleep()) << c.m_sName;
        c.m_Wake(*m_Animator);
        EXPECT_FALSE(m_Animator->FrameStepsAsleep()) << c.m_sName;
    }

    // Kept through a switch, it writes its pose again over what changed while it was off.
    m_Animator->m_bKeepStateOnDisable = true;
    m_Animator->SetController(TwoStates());
    frames(2);
    ASSERT_TRUE(m_Animator->FrameStepsAsleep());
    m_Animator->SetEnabled(false);
    m_Group->m_fAlpha = 0.75f;
    m_Animator->SetEnabled(true);
    frames(1);
    EXPECT_FLOAT_EQ(m_Group->m_fAlpha, 0.0f);
    EXPECT_EQ(Current(), "Idle");
}

// A state that could still change something by itself stays in the frame's steps.
TEST_F(AnimatorTest, AStateThatMovesOrWaitsOnTimeDoesNotRest)
{
    struct Case
    {
        const char* m_sName;
        std::function<void(AnimatorController&, int idle)> m_Change;
    };
    const std::vector<Case> cases = {
        {"moving clip",
         [](AnimatorController& c, int idle)
         {
             c.m_States[static_cast<std::size_t>(idle)].m_Clip =
                 AlphaClip("Fade", 1.0f, 0, 1, AnimationClip::eWrapMode::LOOP);
         }},
        {"exit time",
         [](AnimatorController& c, int idle)
         {
             AnimatorController::Transition& t = c.AddTransition(idle, 1);
             t.m_bHasExitTime = true;
             t.m_fExitTime = 5.0f;
         }},
        {"behaviour", [](AnimatorController& c, int idle)
         { c.m_States[static_cast<std::size_t>(idle)].m_Behaviours.push_back("RestTracer"); }},
        {"event",
         [](AnimatorController& c, int idle)
         {
             auto clip = AlphaClip("Idle", 1.0f, 0, 0, AnimationClip::eWrapMode::LOOP);
             AnimationEvent event;
             event.m_fTime = 0.5f;
             event.m_sFunction = "Tick";
             clip->AddEvent(event);
             c.m_States[static_cast<std::size_t>(idle)].m_Clip = clip;
         }},
    };
    AnimatorController::RegisterBehaviour("RestTracer", [] { return std::make_unique<Tracer>("rest"); });
    for (const Case& c : cases)
    {
        auto controller = TwoStates();
        c.m_Change(*controller, 0);
        m_Animator->SetController(controller);
        for (int i = 0; i < 3; ++i)
        {
            World::Get().Frame(0.1f);
        }
        EXPECT_FALSE(m_Animator->FrameStepsAsleep()) << c.m_sName;
    }
}

// Behaviours that only hear a state start and end let a still state rest; they still hear both
// when a parameter wakes the animator and a transition leaves the state.
TEST_F(AnimatorTest, AStateWhoseBehavioursIgnoreUpdatesRests)
{
    struct EnterExitOnly : Tracer
    {
        using Tracer::Tracer;
        bool UsesStateUpdate() const override { return false; }
    };
    m_Animator->SetController(TwoStates());
    ASSERT_TRUE(m_Animator->AddBehaviour("Idle", std::make_unique<EnterExitOnly>("Idle")));
    ASSERT_TRUE(m_Animator->AddBehaviour("Open", std::make_unique<Tracer>("Open", true)));
    for (int i = 0; i < 3; ++i)
    {
        World::Get().Frame(0.1f);
    }
    EXPECT_TRUE(m_Animator->FrameStepsAsleep());
    EXPECT_EQ(g_Trace, std::vector<std::string>{"Idle.enter"});

    m_Animator->SetTrigger("Open");
    EXPECT_FALSE(m_Animator->FrameStepsAsleep());
    for (int i = 0; i < 3; ++i)
    {
        World::Get().Frame(0.1f);
    }
    EXPECT_EQ(Current(), "Open");
    for (const char* heard : {"Idle.exit", "Open.enter", "Open.update"})
    {
        EXPECT_NE(std::find(g_Trace.begin(), g_Trace.end(), heard), g_Trace.end()) << heard;
    }
    EXPECT_FALSE(m_Animator->FrameStepsAsleep()); // a behaviour that acts on updates keeps it stepping
}

// A quiet state without a transition on an exit time takes none; the answer follows the state
// played and a new controller, where a transition on an exit time fires when its time comes.
TEST_F(AnimatorTest, ATransitionOnAnExitTimeFiresAfterAQuietStateWithoutOne)
{
    // Idle moves (so it never rests) and waits on its trigger alone; Open goes back to Idle at its end.
    auto untimed = [this]
    {
        auto c = TwoStates();
        c->m_States[0].m_Clip = AlphaClip("Fade", 1.0f, 0, 1, AnimationClip::eWrapMode::LOOP);
        return c;
    };
    auto frames = [](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(0.1f);
        }
    };
    struct Case
    {
        const char* m_sName;
        std::function<void(Animator&)> m_Change;
        const char* m_sThen;
    };
    const std::vector<Case> cases = {
        {"state played",
         [untimed](Animator& a)
         {
             auto c = untimed();
             AnimatorController::Transition& back = c->AddTransition(1, 0);
             back.m_bHasExitTime = true;
             back.m_fExitTime = 1.0f;
             a.SetController(c);
             World::Get().Frame(0.1f);
             a.Play("Open");
         },
         "Idle"},
        {"new controller",
         [untimed](Animator& a)
         {
             auto c = untimed();
             AnimatorController::Transition& on = c->AddTransition(0, 1);
             on.m_bHasExitTime = true;
             on.m_fExitTime = 0.5f;
             a.SetController(c);
         },
         "Open"},
    };
    for (const Case& c : cases)
    {
        m_Animator->SetController(untimed());
        frames(3);
        ASSERT_EQ(Current(), "Idle") << c.m_sName;
        ASSERT_FALSE(m_Animator->FrameStepsAsleep()) << c.m_sName;
        c.m_Change(*m_Animator);
        frames(12);
        EXPECT_EQ(Current(), c.m_sThen) << c.m_sName;
    }
}
