// Particles and trails at a busy moment: three looping particle systems (a burst every half second
// and two steady streams) and twenty-four trails behind elements circling the screen, stepped and
// drawn every frame. Once their pools and buffers are made a frame must allocate nothing
// (allocs_per_frame 0), drawn or headless.
#include "bench/AllocationCounter.h"
#include "bench/BenchRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The simulated step is fixed at 1/60 s, however long a frame really takes, so the effects advance
// by the same amount in each iteration.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int TRAILS = 24;

// The lists hold plain pointers to components that live on the World's objects. Nothing here frees
// them, and they must not be used after the World::Reset at the end of RunFrames.
struct EffectsScene
{
    std::vector<RectTransform*> m_Movers;
    std::vector<ParticleSystem*> m_Systems;
};

// Resets the World and the clock first, so that a run inherits no objects or elapsed time from the
// benchmark before it.
EffectsScene Build()
{
    World::Reset();
    Time::Reset();
    Log::SetEcho(false);
    EffectsScene built;
    Scene* scene = World::Get().CreateScene("Bench");
    GameObject* root = scene->CreateObject("UI");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    for (int i = 0; i < 3; ++i)
    {
        GameObject* object = root->CreateChild("Effect" + std::to_string(i));
        object->AddComponent<RectTransform>()->Stretch();
        auto* system = object->AddComponent<ParticleSystem>();
        system->m_bLooping = true;
        system->m_fDuration = 0.5f;
        system->m_fStartLifetime = 1.2f;
        system->m_iMaxParticles = 64;
        system->m_fSpeedMin = 100.0f;
        system->m_fSpeedMax = 400.0f;
        system->m_Gravity = {0.0f, 300.0f};
        system->m_fSpinMax = 360.0f;
        if (i == 0)
        {
            // Bursts overlap: with a 1.2 s lifetime and a 0.5 s cycle, three can be alive at once,
            // which would be 90 particles against the maximum of 64 set above, so this system runs
            // at a full pool.
            system->m_iBurstCount = 30; // sprinkles, again and again
            system->m_fAspect = 3.0f;
            system->m_Palette = {{1, 0.5f, 0.7f, 1}, {1, 0.9f, 0.3f, 1}, {0.4f, 0.8f, 1, 1}};
        }
        else
        {
            // A steady 40 a second living 1.2 s settles at about 48 particles, under the maximum
            // of 64.
            system->m_fRateOverTime = 40.0f; // coin rain
            system->m_Shape = ParticleSystem::eShape::TOP_EDGE;
            system->m_fDirection = 90.0f;
            // The two streams differ only in look, so that both the quad and the circle are drawn.
            system->m_Look = i == 1 ? ParticleSystem::eLook::QUAD : ParticleSystem::eLook::CIRCLE;
        }
        built.m_Systems.push_back(system);
    }
    for (int i = 0; i < TRAILS; ++i)
    {
        GameObject* object = root->CreateChild("Coin" + std::to_string(i));
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchored({0.5f, 0.5f}, {52, 52});
        auto* trail = object->AddComponent<TrailRenderer>();
        trail->m_fTime = 0.25f;
        trail->m_fStartWidth = 30.0f;
        built.m_Movers.push_back(rect);
    }
    return built;
}

// Moves every trail's element one step around its circle.
void MoveAll(const EffectsScene& built, int frame)
{
    for (std::size_t i = 0; i < built.m_Movers.size(); ++i)
    {
        // A step of 0.08 rad makes a lap of about 79 frames. Neighbours stand 0.26 rad apart, so
        // 24 of them spread over 6.24 rad, nearly the whole circle, and the radius below grows
        // from 150 for the first to 426 for the last.
        const float a = static_cast<float>(frame) * 0.08f + static_cast<float>(i) * 0.26f;
        const float r = 150.0f + 12.0f * static_cast<float>(i);
        built.m_Movers[i]->m_AnchoredPosition = {std::cos(a) * r, std::sin(a) * r};
    }
}

// The renderer belongs to the caller and must outlive this call; it is current only until the
// teardown at the end.
void RunFrames(benchmark::State& state, IRenderer& renderer)
{
    EffectsScene built = Build();
    Render::SetCurrent(&renderer);
    World::Get().Frame(FRAME);
    int frame = 0;
    // 180 frames are 3 s, more than twice the particle lifetime and twelve times the trail time,
    // so births and expiries are both under way before counting starts. The counter carries on
    // into the measured loop, so the elements do not jump between the two.
    for (; frame < 180; ++frame) // every pool filled, every buffer grown
    {
        MoveAll(built, frame);
        World::Get().Frame(FRAME);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
    }
    const std::uint64_t before = AllocationCounter::Count();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        MoveAll(built, frame++);
        World::Get().Frame(FRAME);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Read before World::Reset, while the systems still exist. The total is that of the last frame
    // and shows whether the allocation figure was taken under a real load.
    int particles = 0;
    for (const ParticleSystem* system : built.m_Systems)
    {
        particles += system->ParticleCount();
    }
    state.counters["particles"] = particles;
    state.counters["trails"] = TRAILS;
    // The renderer is a local of the calling benchmark, so the global pointer to it is cleared
    // before it goes out of scope.
    Render::SetCurrent(nullptr);
    World::Reset();
    Log::SetEcho(true);
}

void BM_EffectsFrameDrawn(benchmark::State& state)
{
    DrawingNullRenderer renderer;
    RunFrames(state, renderer);
}
BENCHMARK(BM_EffectsFrameDrawn);

void BM_EffectsFrameHeadless(benchmark::State& state)
{
    // Same scene and same loop as the drawn run, so a difference in time between the two comes
    // from the renderer.
    HeadlessRenderer renderer(false);
    RunFrames(state, renderer);
}
BENCHMARK(BM_EffectsFrameHeadless);
} // namespace
