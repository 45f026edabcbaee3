// The 2D particle system: bursts and rates, lifetimes, the pool it reuses without growing, and
// drawing all its particles in one geometry call.

#include "engine/fx/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// One step at 60 frames per second, in seconds.
constexpr float FRAME = 1.0f / 60.0f;
} // namespace

// Holds one particle system on a canvas. A test sets the fields it needs, calls Switch to activate
// the object, then Play, and moves time with Run.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        m_Scene = World::Get().CreateScene("Main");
        GameObject* root = m_Scene->CreateObject("UI");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // Created inactive, so the settings below and those of each test are in place before the
        // object first becomes active.
        GameObject* object = root->CreateChild("Effect", false);
        object->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {400, 600});
        m_System = object->AddComponent<ParticleSystem>();
        m_System->m_bPlayOnAwake = false;
        // A fixed seed keeps the random choices the same from run to run.
        m_System->Seed(7);
    }
    void TearDown() override
    {
        // Renderers are local variables of the tests and are already destroyed here, so the
        // pointer to them is dropped before anything else is torn down.
        Render::SetCurrent(nullptr);
        World::Reset();
        Time::Reset();
    }

    void Switch() { m_System->GetGameObject()->SetActive(true); }
    static void Run(float seconds)
    {
        // The small slack absorbs float rounding in the sum. Run(0.2f) should take 12 frames, and
        // without it a sum just under 0.2 could add a thirteenth.
        for (float t = 0.0f; t < seconds - 1.0e-4f; t += FRAME)
        {
            World::Get().Frame(FRAME);
        }
    }

    Scene* m_Scene = nullptr;
    ParticleSystem* m_System = nullptr;
};

TEST_F(ParticleSystemTest, ABurstComesAtOnceAndLivesItsLifetime)
{
    m_System->m_iMaxParticles = 16;
    m_System->m_iBurstCount = 10;
    m_System->m_fDuration = 0.2f;
    m_System->m_fStartLifetime = 0.5f;
    // Equal limits leave a single possible speed, so distance can be worked out from age.
    m_System->m_fSpeedMin = m_System->m_fSpeedMax = 100.0f;
    Switch();
    m_System->Play();
    // No frame has run yet, so the burst has to come from Play itself.
    EXPECT_EQ(m_System->ParticleCount(), 10);
    EXPECT_TRUE(m_System->IsAlive());

    // 0.4 s is past the emission time of 0.2 s but short of the 0.5 s lifetime, so all ten are
    // still out.
    Run(0.4f);
    ASSERT_EQ(m_System->ParticleCount(), 10); // no rate: nothing more was born
    for (const ParticleSystem::Particle& p : m_System->Particles())
    {
        // Positions count from the element's own origin: at age 0.4 s a particle is about 40 units
        // away, in whatever direction it went.
        EXPECT_NEAR(p.m_Position.Length(), 100.0f * p.m_fAge, 1.0f); // flew out at its speed
    }
    EXPECT_FALSE(m_System->IsEmitting());

    // At 0.6 s in total every particle has outlived its 0.5 s.
    Run(0.2f);
    EXPECT_EQ(m_System->ParticleCount(), 0);
    // 0.75 s in total, just past 0.2 + 0.5 = 0.7 s. The system may count as alive for a while with
    // no particles left.
    Run(0.15f); // a lifetime after emission ended
    EXPECT_FALSE(m_System->IsAlive());
}

TEST_F(ParticleSystemTest, ARateBirthsItsShareEachSecondAndAFullPoolDropsTheRest)
{
    m_System->m_iMaxParticles = 100;
    m_System->m_fRateOverTime = 30.0f;
    m_System->m_fDuration = 1.0f;
    // Longer than the whole test, so none die and the count equals the births.
    m_System->m_fStartLifetime = 5.0f;
    Switch();
    m_System->Play();
    Run(0.5f);
    // 30 per second for half a second is 15; the tolerance of one allows for a birth falling on
    // either side of the last frame.
    EXPECT_NEAR(m_System->ParticleCount(), 15, 1);
    Run(1.0f); // emission ended at 1 s
    EXPECT_NEAR(m_System->ParticleCount(), 30, 1);

    // About 30 are out, so only some 70 of the 500 find a place. The rest are dropped and the pool
    // stays at 100.
    m_System->Emit(500);
    EXPECT_EQ(m_System->ParticleCount(), 100);
    EXPECT_EQ(m_System->Capacity(), 100);
}

TEST_F(ParticleSystemTest, StopLetsTheParticlesOutFinishAndClearEndsAtOnce)
{
    m_System->m_iMaxParticles = 32;
    m_System->m_fRateOverTime = 20.0f;
    m_System->m_bLooping = true;
    m_System->m_fStartLifetime = 0.5f;
    Switch();
    m_System->Play();
    Run(1.0f);
    ASSERT_GT(m_System->ParticleCount(), 0);
    m_System->Stop();
    EXPECT_FALSE(m_System->IsEmitting());
    EXPECT_TRUE(m_System->IsAlive());
    // 0.3 s after Stop the youngest particles still have about 0.2 s to live; after the next 0.3 s
    // even those are gone.
    Run(0.3f);
    EXPECT_GT(m_System->ParticleCount(), 0);
    Run(0.3f);
    EXPECT_EQ(m_System->ParticleCount(), 0);
    EXPECT_FALSE(m_System->IsAlive());

    // Starting again after a stop must work. This time particles are still out when Clear removes
    // them, with no frame in between.
    m_System->Play();
    Run(0.5f);
    m_System->Stop();
    m_System->Clear();
    EXPECT_EQ(m_System->ParticleCount(), 0);
    EXPECT_FALSE(m_System->IsAlive());
}

TEST_F(ParticleSystemTest, ALoopingSystemReusesItsPoolWithoutGrowingIt)
{
    m_System->m_iMaxParticles = 24;
    // With lifetimes around 0.3 s this rate would keep about 60 particles out, well above the 24
    // places.
    m_System->m_fRateOverTime = 200.0f; // more than the pool can hold at once
    m_System->m_iBurstCount = 5;
    m_System->m_bLooping = true;
    m_System->m_fDuration = 0.5f;
    m_System->m_fStartLifetime = 0.3f;
    m_System->m_fLifetimeSpread = 0.5f;
    m_System->m_Gravity = {0.0f, 400.0f};
    m_System->m_fDrag = 1.0f;
    HeadlessRenderer renderer(true);
    Render::SetCurrent(&renderer);
    Switch();
    m_System->Play();
    Run(1.0f);
    Render::DrawFrame({0, 0, 0, 1}); // warm-up: the pool and the drawing buffers are made

    // The address is taken after the warm-up. If the pool were allocated anew later, the address
    // would normally change, which the capacity alone might not show.
    const ParticleSystem::Particle* pool = m_System->Particles().data();
    int most = 0;
    // 600 frames are 10 seconds, or 20 rounds of the 0.5 s duration, so places are reused many
    // times over.
    for (int frame = 0; frame < 600; ++frame)
    {
        World::Get().Frame(FRAME);
        Render::DrawFrame({0, 0, 0, 1});
        most = std::max(most, m_System->ParticleCount());
        ASSERT_EQ(m_System->Particles().data(), pool);
        ASSERT_EQ(m_System->Capacity(), 24);
        for (const ParticleSystem::Particle& p : m_System->Particles())
        {
            // After a frame no expired particle may remain in the list, not even one whose age
            // just equals its lifetime.
            ASSERT_LT(p.m_fAge, p.m_fLifetime);
        }
    }
    EXPECT_EQ(most, 24); // the pool was filled and its places given again as particles died
}

TEST_F(ParticleSystemTest, AllParticlesDrawInOneGeometryCallAroundTheirElement)
{
    m_System->m_iMaxParticles = 8;
    m_System->m_iBurstCount = 8;
    m_System->m_fDuration = 1.0f;
    m_System->m_fStartLifetime = 1.0f;
    m_System->m_fSizeMin = m_System->m_fSizeMax = 10.0f;
    m_System->m_Shape = ParticleSystem::eShape::RECTANGLE;
    HeadlessRenderer renderer(true);
    Render::SetCurrent(&renderer);
    Switch();
    m_System->Play();
    // No World frame runs between the two draws, so both looks show the same eight particles at
    // the same places.
    for (ParticleSystem::eLook look : {ParticleSystem::eLook::QUAD, ParticleSystem::eLook::CIRCLE})
    {
        m_System->m_Look = look;
        Render::DrawFrame({0, 0, 0, 1});
        int calls = 0;
        for (const Render::Call& call : renderer.Calls())
        {
            if (call.m_Call != Render::eCall::GEOMETRY)
            {
                continue;
            }
            ++calls;
            // Two triangles for each quad give 8 * 2 = 16, and eight for each circle give 8 * 8 =
            // 64.
            EXPECT_FLOAT_EQ(call.m_fSize, look == ParticleSystem::eLook::QUAD ? 16.0f : 64.0f); // triangles
            // Born inside the 400 x 600 rectangle in the middle of the screen (plus a particle's size).
            EXPECT_GE(call.m_Rect.x, 540.0f - 200.0f - 10.0f);
            // The element's centre is at 540, 960. Half its width and a particle's size allow x
            // from 330 to 750, and the same sum with half its height allows y from 650 to 1270.
            EXPECT_LE(call.m_Rect.x + call.m_Rect.w, 540.0f + 200.0f + 10.0f);
            EXPECT_GE(call.m_Rect.y, 960.0f - 300.0f - 10.0f);
            EXPECT_LE(call.m_Rect.y + call.m_Rect.h, 960.0f + 300.0f + 10.0f);
        }
        // Checked for each look, so neither may split its particles over several calls.
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ParticleSystemTest, HeadlessRunsStepTheParticlesWithoutDrawingThem)
{
    m_System->m_iMaxParticles = 8;
    m_System->m_iBurstCount = 8;
    m_System->m_fStartLifetime = 0.25f;
    Switch();
    m_System->Play();
    // Made with false, unlike the renderers above, and expected to record no calls at all.
    HeadlessRenderer renderer(false);
    Render::SetCurrent(&renderer);
    World::Get().Frame(FRAME);
    Render::DrawFrame({0, 0, 0, 1});
    EXPECT_TRUE(renderer.Calls().empty());
    // The burst is still counted after a frame and a draw, so skipping the drawing does not remove
    // particles.
    EXPECT_EQ(m_System->ParticleCount(), 8);
    // Together with the single frame above this passes the 0.25 s lifetime, so particles also age
    // and die with nothing drawn.
    Run(0.3f);
    EXPECT_EQ(m_System->ParticleCount(), 0);
}
