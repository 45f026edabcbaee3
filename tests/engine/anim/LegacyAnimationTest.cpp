/*
 * Checks how animation clips write to a small hierarchy, first through LegacyAnimation and then
 * through AnimationClip alone. The fixture builds a badge with an "Icon" child and gives it two
 * clips of one second, so that each time step has an expected position and alpha that can be
 * worked out by hand. Tests move time either directly with Advance or through World::Frame. The
 * last test skips the component and calls Apply with one target cache while children are renamed,
 * moved and freed. World and Time are shared between tests, so each test starts by resetting the
 * World.
 */
#include "engine/anim/LegacyAnimation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{
// Over one second the object itself (empty path) moves from y 0 to 100 while its child "Icon"
// fades from alpha 1 to 0. FitLength comes after the curves because the length is taken from them.
std::shared_ptr<AnimationClip> MoveClip(std::string name, AnimationClip::eWrapMode wrap)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->m_sName = std::move(name);
    clip->m_WrapMode = wrap;
    clip->AddCurve("", AnimationClip::eProperty::POSITION_Y, AnimationCurve::Linear(0, 0, 1, 100));
    clip->AddCurve("Icon", AnimationClip::eProperty::COLOR_A, AnimationCurve::Linear(0, 1, 1, 0));
    clip->FitLength();
    return clip;
}
} // namespace

class LegacyAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        m_Object = World::Get().CreateScene("Anim")->CreateObject("badge");
        m_Rect = m_Object->AddComponent<RectTransform>();
        GameObject* icon = m_Object->CreateChild("Icon");
        icon->AddComponent<RectTransform>();
        m_Icon = icon->AddComponent<Image>();
        m_Animation = m_Object->AddComponent<LegacyAnimation>();
        // Off, so a test starts with nothing playing and picks its own clip.
        m_Animation->m_bPlayAutomatically = false;
        // Bounce goes in first, and it is the clip the automatic play test expects to start.
        m_Animation->AddClip(MoveClip("Bounce", AnimationClip::eWrapMode::ONCE));
        m_Animation->AddClip(MoveClip("Spin", AnimationClip::eWrapMode::LOOP));
    }
    void TearDown() override { World::Reset(); }

    GameObject* m_Object = nullptr;
    RectTransform* m_Rect = nullptr;
    Image* m_Icon = nullptr;
    LegacyAnimation* m_Animation = nullptr;
};

TEST_F(LegacyAnimationTest, PlaysNamedClipsUntilTheyEnd)
{
    EXPECT_FALSE(m_Animation->IsPlaying());
    ASSERT_TRUE(m_Animation->Play("Bounce"));
    EXPECT_TRUE(m_Animation->IsPlaying("Bounce"));
    // A quarter of the way: y is 0.25 * 100 = 25 and alpha is 1 - 0.25 = 0.75.
    m_Animation->Advance(0.25f);
    EXPECT_NEAR(m_Rect->m_AnchoredPosition.y, 25.0f, 1e-3f);
    EXPECT_NEAR(m_Icon->m_Color.a, 0.75f, 1e-4f);
    // The time is now 1.25 s, past the end of a ONCE clip, so it ends on its final value and not
    // beyond it.
    m_Animation->Advance(1.0f);
    EXPECT_FALSE(m_Animation->IsPlaying());
    EXPECT_FLOAT_EQ(m_Rect->m_AnchoredPosition.y, 100.0f); // the last pose stays

    // A looping clip keeps going; playing another clip replaces it; Stop ends it.
    m_Animation->Play("Spin");
    // 1.5 s wraps to 0.5 s in the second loop, which gives y = 50.
    m_Animation->Advance(1.5f);
    EXPECT_TRUE(m_Animation->IsPlaying("Spin"));
    EXPECT_NEAR(m_Rect->m_AnchoredPosition.y, 50.0f, 1e-3f);
    // Stopping a clip by name leaves another one playing; only Stop without a name ends whatever
    // plays.
    m_Animation->Stop("Bounce");
    EXPECT_TRUE(m_Animation->IsPlaying());
    m_Animation->Stop();
    EXPECT_FALSE(m_Animation->IsPlaying());
    EXPECT_FALSE(m_Animation->Play("Missing"));
}

TEST_F(LegacyAnimationTest, PlaysTheDefaultClipWhenEnabledAndRunsEachFrame)
{
    m_Animation->m_bPlayAutomatically = true;
    // The component was already enabled when the flag was set, so the object goes off and on to
    // pass through enabling again.
    m_Object->SetActive(false);
    m_Object->SetActive(true);
    EXPECT_TRUE(m_Animation->IsPlaying("Bounce"));
    World::Get().Frame(0.25f);
    EXPECT_NEAR(m_Rect->m_AnchoredPosition.y, 25.0f, 1e-3f);
}

TEST_F(LegacyAnimationTest, EventsFireOncePerLoopAndCullingSkipsThePose)
{
    auto clip = MoveClip("Pulse", AnimationClip::eWrapMode::LOOP);
    clip->AddEvent(AnimationEvent{0.5f, "Half", "", 0.0f, 0});
    m_Animation->AddClip(clip);
    int halves = 0;
    m_Animation->AddEventListener("Half", [&halves](const AnimationEvent&) { ++halves; });
    m_Animation->Play("Pulse");
    // Twelve steps of 0.25 s make three loops. One step ends exactly on the event's 0.5 s and the
    // next begins there, so counting both edges would give 6 instead of 3.
    for (int i = 0; i < 12; ++i)
    {
        m_Animation->Advance(0.25f);
    }
    EXPECT_EQ(halves, 3);

    // Nothing drawn below it: time runs on, values are not applied.
    m_Animation->m_CullingType = LegacyAnimation::eCullingType::BASED_ON_RENDERERS;
    m_Icon->GetGameObject()->SetActive(false);
    // A marker the clip cannot produce, since its y stays between 0 and 100. Any write would
    // replace it.
    m_Rect->m_AnchoredPosition.y = -1.0f;
    m_Animation->Advance(0.25f);
    EXPECT_FLOAT_EQ(m_Rect->m_AnchoredPosition.y, -1.0f);
    m_Icon->GetGameObject()->SetActive(true);
    // The clock reaches 3.5 s, which is 0.5 s into the loop. Had time stood still during the
    // culled step, y would be 25 here.
    m_Animation->Advance(0.25f);
    EXPECT_NEAR(m_Rect->m_AnchoredPosition.y, 50.0f, 1e-3f);
}

// A clip played through a target cache keeps reaching the object its path names when the hierarchy
// changes under it: a renamed child, a new child of the name, a child moved away or freed.
TEST(AnimationClipTargetsTest, CachedTargetsFollowTheHierarchy)
{
    World::Reset();
    GameObject* root = World::Get().CreateScene("Anim")->CreateObject("root");
    GameObject* first = root->CreateChild("Part");
    auto clip = std::make_shared<AnimationClip>();
    clip->AddCurve("Part", AnimationClip::eProperty::SCALE_X, AnimationCurve::Constant(2.0f));
    // One cache serves all the Apply calls below, so each change to the hierarchy meets targets
    // found before it.
    AnimationClip::TargetCache cache;
    auto scaleOf = [](const GameObject* o) { return o->GetTransform().m_LocalScale.x; };
    // Back to 1 before each Apply, so a scale of 2 afterwards can only come from that call.
    auto reset = [](GameObject* o) { o->GetTransform().m_LocalScale.x = 1.0f; };

    clip->Apply(*root, 0.0f, 1.0f, cache);
    EXPECT_EQ(scaleOf(first), 2.0f);

    reset(first);
    // Renamed before the new child is made, so only one child is called "Part" at a time.
    first->SetName("Old");
    GameObject* second = root->CreateChild("Part");
    clip->Apply(*root, 0.0f, 1.0f, cache);
    EXPECT_EQ(scaleOf(first), 1.0f);
    EXPECT_EQ(scaleOf(second), 2.0f);

    reset(second);
    GameObject* elsewhere = World::Get().ActiveScene()->CreateObject("elsewhere");
    // The moved object keeps the name "Part" but is no longer under root, so the path must lead to
    // the first child, which takes the name back.
    second->SetParent(elsewhere);
    first->SetName("Part");
    clip->Apply(*root, 0.0f, 1.0f, cache);
    EXPECT_EQ(scaleOf(second), 1.0f);
    EXPECT_EQ(scaleOf(first), 2.0f);

    // The previous Apply wrote to this very object. Once it is freed, a cache that kept using its
    // old target would write to memory that is gone.
    GameObject::Destroy(first);
    World::Get().Frame(0.1f);              // freed at the end of the frame
    clip->Apply(*root, 0.0f, 1.0f, cache); // nothing of that name is left: nothing is written
    EXPECT_EQ(root->FindChild("Part"), nullptr);
    World::Reset();
}
