// The pooled effect framework and particle timing: no effect type exists in this game, so nothing
// spawns by name; the pools still work for a type set in data.

#include "interface/presentation/cEffectAnimationEvent.h"
#include "interface/presentation/cEffectManager.h"
#include "interface/presentation/cEffectType.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/fx/ParticleSystem.h"
#include "interface/presentation/cUnscaledTimeParticleSystem.h"

#include <gtest/gtest.h>

namespace
{
// The one type a test pool uses (the game has none of its own).
constexpr int TEST_TYPE = 0;

// Follows pooled effects from their spawn to their return, and particle systems that run on real
// time. Puff builds the prefab that a pool copies: one particle system plus an effect type
// component carrying the test type. MakeManager hands that prefab to a manager, the tests spawn
// from it, and World frames then age the particles until the copy goes back. World and Time are
// global, so the fixture resets both around each test.
Prefab Puff(float height, float lifetime)
{
    return Prefab{"Puff", [height, lifetime](GameObject& object)
                  {
                      object.GetTransform().m_LocalPosition = {0.0f, height, 0.0f};
                      auto* system = object.AddComponent<ParticleSystem>();
                      system->m_fDuration = lifetime;
                      system->m_fStartLifetime = lifetime;
                      object.AddComponent<cEffectType>()->m_Type = static_cast<eEffectTypes>(TEST_TYPE);
                  }};
}
} // namespace

class EffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        World::Reset();
        Time::Reset();
    }

    cEffectManager* MakeManager(bool retainHeight, int copies)
    {
        // The object stays inactive until m_Effects is filled, so the manager wakes with its one
        // effect already set. The scene owns the object, and the returned pointer is good until
        // World::Reset.
        GameObject* object = m_Scene->CreateObject("EffectManager", false);
        auto* manager = object->AddComponent<cEffectManager>();
        cGameEffect effect;
        effect.m_Effect = Puff(2.5f, 0.5f);
        effect.m_Copies = copies;
        effect.m_RetainHeight = retainHeight;
        manager->m_Effects = {effect};
        object->SetActive(true);
        return manager;
    }

    Scene* m_Scene = nullptr;
};

TEST_F(EffectsTest, NoNameMapsToAType)
{
    EXPECT_EQ(cEffectType::GetType("Sparkle"), -1);
    // Type 0 is not valid by this check, yet the other tests spawn it by number. Spawning by
    // number needs only a pool of that type.
    EXPECT_FALSE(cEffectType::IsValidType(0));
    cEffectManager* manager = MakeManager(false, 2);
    EXPECT_EQ(cEffectManager::GetInstance(), manager);
    // The manager has two free copies here, so the null comes from the unknown name and not from
    // an empty pool.
    EXPECT_EQ(manager->SpawnEffect("Sparkle", {}, {}, nullptr), nullptr);

    GameObject* animated = m_Scene->CreateObject("Chef");
    auto* events = animated->AddComponent<cEffectAnimationEvent>();
    events->PlayEffect("Sparkle");
    EXPECT_TRUE(events->m_Effects.empty());
    // Killing an effect that was never played has to be harmless; the test passes by getting
    // through the call.
    events->KillEffect("Sparkle");
}

TEST_F(EffectsTest, CopiesComeFromThePoolKeepTheirHeightAndRunOut)
{
    cEffectManager* manager = MakeManager(true, 2);
    // One entry in m_Effects gives one pool, whatever its number of copies.
    ASSERT_EQ(manager->m_EffectPools.size(), 1u);
    EXPECT_FLOAT_EQ(manager->m_Effects[0].GetOriginalHeight(), 2.5f);
    // The height asked for is 9, but with m_RetainHeight set the copy keeps the prefab's 2.5,
    // while x and z come from the call.
    cEffectType* a = manager->SpawnEffect(TEST_TYPE, {1.0f, 9.0f, 2.0f}, {0.0f, 90.0f, 0.0f}, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetGameObject()->WorldPosition(), (Vec3{1.0f, 2.5f, 2.0f}));
    EXPECT_EQ(a->GetGameObject()->GetTransform().m_LocalEulerAngles, (Vec3{0.0f, 90.0f, 0.0f}));
    // Both copies are now out. A third spawn gives null: the pool neither grows nor takes back a
    // copy in use.
    cEffectType* b = manager->SpawnEffect(TEST_TYPE, {}, {}, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager->SpawnEffect(TEST_TYPE, {}, {}, nullptr), nullptr); // all in use
    EXPECT_EQ(manager->SpawnEffect(7, {}, {}, nullptr), nullptr);         // no pool of that type
}

TEST_F(EffectsTest, AnEffectGoesBackToItsPoolWhenItsParticlesHaveDied)
{
    cEffectManager* manager = MakeManager(false, 1);
    GameObject* animated = m_Scene->CreateObject("Chef");
    auto* events = animated->AddComponent<cEffectAnimationEvent>();
    cEffectType* effect = manager->SpawnEffect(TEST_TYPE, {}, {}, events);
    ASSERT_NE(effect, nullptr);
    // The effect was spawned with this event as its owner, and the list is filled by hand so that
    // its removal on return can be seen.
    events->m_Effects.push_back(effect);
    World::Get().Frame(0.25f);
    EXPECT_TRUE(effect->GetGameObject()->ActiveInHierarchy()); // still emitting
    // This brings the total to 2.25 s, well past 0.5 s of emission plus 0.5 s of particle
    // lifetime.
    for (int i = 0; i < 8; ++i)
    {
        World::Get().Frame(0.25f);
    }
    EXPECT_FALSE(effect->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(effect->GetGameObject()->Parent(), manager->GetGameObject());
    EXPECT_TRUE(events->m_Effects.empty());                               // its event was told
    // The pool has a single copy, so this spawn can succeed only if the first one came back.
    EXPECT_NE(manager->SpawnEffect(TEST_TYPE, {}, {}, nullptr), nullptr); // free again
}

TEST_F(EffectsTest, AStoppedEffectDiesOutAfterItsLastParticles)
{
    cEffectManager* manager = MakeManager(false, 1);
    cEffectType* effect = manager->SpawnEffect(TEST_TYPE, {}, {}, nullptr);
    ASSERT_NE(effect, nullptr);
    ParticleSystem* system = effect->m_ParticleSystems.at(0);
    // A looping system does not end by itself, so only StopEffect can bring this copy back.
    system->m_bLooping = true;
    World::Get().Frame(0.1f);
    effect->StopEffect();
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    // The particles live 0.5 s and at most 0.3 s have passed since the stop, so the copy must stay
    // active. The second frame takes them past their lifetime.
    World::Get().Frame(0.3f);
    EXPECT_TRUE(effect->GetGameObject()->ActiveInHierarchy());
    World::Get().Frame(0.3f);
    EXPECT_FALSE(effect->GetGameObject()->ActiveInHierarchy());
}

TEST_F(EffectsTest, UnscaledSystemsRunOnRealTimeAndEachStepsOnce)
{
    GameObject* root = m_Scene->CreateObject("Rain", false);
    auto* parent = root->AddComponent<ParticleSystem>();
    parent->m_fDuration = 10.0f;
    auto* child = root->CreateChild("Drops")->AddComponent<ParticleSystem>();
    child->m_fDuration = 10.0f;
    // One component on the root has to drive the child's system too.
    root->AddComponent<cUnscaledTimeParticleSystem>();
    root->SetActive(true);
    Time::SetTimeScale(0.5f);
    World::Get().Frame(0.2f);
    World::Get().Frame(0.2f);
    // Two frames of 0.2 s make 0.4 s of real time. Scaled time would give 0.2, and stepping a
    // system on both clocks would give 0.6.
    EXPECT_NEAR(parent->SystemTime(), 0.4f, 1e-5f);
    EXPECT_NEAR(child->SystemTime(), 0.4f, 1e-5f);
    Time::SetTimeScale(1.0f);
}
