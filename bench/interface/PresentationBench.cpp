// The presentation's per-frame paths: the audio manager playing a sound every frame while music
// fades, and a pooled list of 500 rows scrolled a little every frame. The audio frame allocates
// nothing once warm. The list's own work allocates nothing either; what it still counts comes from
// switching rows on and off (GameObject::SetActive gathers the object's components into a fresh
// list on every call), about one row entering and one leaving per frame at this speed.
#include "bench/AllocationCounter.h"
#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "interface/audio/cAudioManager.h"
#include "interface/lists/cRepeatingElementBase.h"
#include "interface/lists/cScrollFixedNodePooler.h"
#include "interface/lists/cScrollViewScroller.h"

#include <benchmark/benchmark.h>

namespace
{
// The smallest row the pooler can fill: it only stores its index, so row content adds next to
// nothing to the measurement. The index is -1 until the first Setup.
class BenchRow : public cRepeatingElementBase
{
public:
    int m_iIndex = -1;
    void Setup(int index) override { m_iIndex = index; }
};

// Drives the audio manager through a fixed pattern of requests, one world frame per iteration.
// Timing is never paused, and the allocation count spans the whole loop, so nothing but the
// measured calls belongs inside it.
void BM_AudioFrame(benchmark::State& state)
{
    Log::SetEcho(false);
    World::Reset();
    Time::Reset();
    Main::Reset();
    // Installed before the audio manager exists, so the manager finds this backend from its first
    // use.
    AudioSystem::Get().UseBackend(std::make_unique<SilentBackend>(), 64);
    Scene* scene = World::Get().CreateScene("Bench");
    // Kept inactive until the tables are loaded and the listener option is off, so the manager
    // starts with both settled.
    GameObject* object = scene->CreateObject("AudioManager", false);
    auto* audio = object->AddComponent<cAudioManager>();
    audio->LoadTables();
    audio->m_AutoAttachToAudioListener = false;
    object->SetActive(true);
    const cAudioManager::eSound sounds[] = {
        cAudioManager::eSound::COINS_RECEIVED, cAudioManager::eSound::MERGE_CAKE,
        cAudioManager::eSound::PICKUP_CAKE, cAudioManager::eSound::BUTTON_PRESS};
    // One second of game time at 1/60 s, so start-up allocations come before the first count.
    for (int i = 0; i < 60; ++i)
    {
        World::Get().Frame(1.0f / 60.0f);
    }
    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        // The sound repeats every 4 frames and the last flag every 3, so the pair repeats every 12
        // and each sound is played with the flag both on and off.
        audio->TryPlaySound(sounds[frames % 4], std::nullopt, true, true, 1.0f, std::nullopt,
                            (frames % 3) == 0);
        audio->TryPlayGroupSound(cAudioManager::eGroup::JUKEBOX);
        // True on frame 0 as well, so music is requested at once and then every two seconds of
        // game time.
        if (frames % 120 == 0)
        {
            audio->PlayMusic(cAudioManager::eMusic::MAIN_MENU, 0.5f);
        }
        if (frames % 50 == 0)
        {
            // On frames 0, 100 and 200 this stops the sound requested in the same frame; on frames
            // 50 and 150 that sound was last requested two frames earlier.
            audio->StopSound(cAudioManager::eSound::COINS_RECEIVED, true);
        }
        World::Get().Frame(1.0f / 60.0f);
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The world goes first, while the audio system and the registry that its objects use are still
    // in place.
    World::Reset();
    AudioSystem::Reset();
    Main::Reset();
    Log::SetEcho(true);
}
BENCHMARK(BM_AudioFrame);

// Scrolls the list from the start value 0 towards 1 and back. Unlike the level map benchmark it
// takes no snapshots, so one allocation count around the loop is enough.
void BM_PooledListScroll(benchmark::State& state)
{
    Log::SetEcho(false);
    World::Reset();
    Time::Reset();
    Scene* scene = World::Get().CreateScene("Bench");
    GameObject* root = scene->CreateObject("UI");
    root->AddComponent<Canvas>();
    GameObject* view = root->CreateChild("View");
    view->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {1000.0f, 1200.0f});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->m_bHorizontal = false;
    scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    auto* content = view->CreateChild("Content")->AddComponent<RectTransform>();
    content->m_AnchorMin = {0.0f, 1.0f};
    content->m_AnchorMax = {1.0f, 1.0f};
    content->m_Pivot = {0.5f, 1.0f};
    scroll->m_Content = content;
    auto* scroller = view->AddComponent<cScrollViewScroller>();
    scroller->m_ScrollRect = scroll;
    // Inactive until the scroller and row template are assigned, since the pooler needs both when
    // it starts.
    GameObject* list = view->CreateChild("List", false);
    auto* pooler = list->AddComponent<cScrollFixedNodePooler>();
    pooler->m_ScrollView = scroller;
    pooler->m_NodeTemplate = Prefab{"Row", [](GameObject& o)
                                    {
                                        auto* rect = o.AddComponent<RectTransform>();
                                        rect->m_AnchorMin = {0.0f, 1.0f};
                                        rect->m_AnchorMax = {1.0f, 1.0f};
                                        rect->m_Pivot = {0.5f, 1.0f};
                                        // Full width and 90 high. Without gaps, 500 rows measure
                                        // 45000; less the 1200 of the view, a step of 0.002 moves
                                        // 87.6, just under one row per frame.
                                        rect->m_SizeDelta = {0.0f, 90.0f};
                                        o.AddComponent<BenchRow>();
                                    }};
    list->SetActive(true);
    // Lets the pooler start and place its first rows before counting begins.
    World::Get().Frame(1.0f / 60.0f);
    float v = 0.0f;
    float step = 0.002f;
    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        v += step;
        if (v > 1.0f || v < 0.0f)
        {
            // Reverses and steps back inside the range: 1.002 becomes 0.998.
            step = -step;
            v += 2.0f * step;
        }
        scroller->SetNormalizedScrollValue(v);
        World::Get().Frame(1.0f / 60.0f);
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Read before the world is reset, because the pooler lives in it. A figure that grows with the
    // iteration count would mean rows are made anew instead of reused.
    state.counters["rows_made"] = pooler->CreatedNodeCount();
    World::Reset();
    Log::SetEcho(true);
}
BENCHMARK(BM_PooledListScroll);
} // namespace
