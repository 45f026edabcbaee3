// The level map scrolled back and forth over its whole length, a little every frame, with the
// pooler placing and returning nodes as placeholders enter and leave the window. The pooler's own
// work allocates nothing (its lookup and queues are sized up front); `allocs_per_frame` stays near
// zero (about one allocation in a thousand frames, from switching a node on or off when one enters
// or leaves the window), and `node_moves_per_frame` says how often a node enters or leaves.
#include "bench/AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "interface/levelmap/cLevelMapData.h"
#include "interface/levelmap/cScrollNodePooler.h"
#include "interface/lists/cScrollViewScroller.h"

#include <benchmark/benchmark.h>

#include <set>

namespace
{
// Gathers the placed nodes into an ordered set of pointers, so two snapshots compare by membership
// alone: a node that only changes holders between them leaves the sets equal. Building the set
// allocates, so callers keep it out of what they measure.
std::set<cScrollNodeBase*> PlacedNodes(const cScrollNodePooler& pooler, int holders)
{
    std::set<cScrollNodeBase*> out;
    for (int i = 0; i < holders; ++i)
    {
        out.insert(pooler.PlacedNode(i));
    }
    return out;
}

void BM_LevelMapScroll(benchmark::State& state)
{
    Log::SetEcho(false);
    World::Reset();
    Time::Reset();
    std::vector<std::string> problems;
    const auto map =
        cLevelMapData::Load(std::string(CAKESHOP_SOURCE_DIR) + "/data/levelmap/levelmap.json", problems);
    if (!map)
    {
        // The benchmark library needs the function to leave without running the loop once an error
        // is reported, hence the return.
        state.SkipWithError("the level map data does not load");
        return;
    }
    Scene* scene = World::Get().CreateScene("Bench");
    GameObject* root = scene->CreateObject("UI");
    root->AddComponent<Canvas>();
    GameObject* view = root->CreateChild("View");
    view->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {400.0f, 300.0f});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->m_bHorizontal = false;
    scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    GameObject* contentObject = view->CreateChild("Content");
    auto* content = contentObject->AddComponent<RectTransform>();
    // Anchored to the view's top edge and stretched across its width, with the pivot at the top,
    // the content grows downwards. A width delta of 0 keeps the view's width; the height is the
    // whole map's length.
    content->m_AnchorMin = {0.0f, 1.0f};
    content->m_AnchorMax = {1.0f, 1.0f};
    content->m_Pivot = {0.5f, 1.0f};
    content->m_SizeDelta = {0.0f, map->m_fLength};
    scroll->m_Content = content;
    auto* scroller = view->AddComponent<cScrollViewScroller>();
    scroller->m_ScrollRect = scroll;
    const std::vector<cScrollNodeHolder*> holders = map->BuildHolders(*contentObject);
    // Created inactive so that the scroller, holders and templates are all set before the pooler
    // starts; SetActive below lets it run.
    GameObject* poolObject = view->CreateChild("Pool", false);
    auto* pooler = poolObject->AddComponent<cScrollNodePooler>();
    pooler->m_ScrollView = scroller;
    pooler->m_HolderList = holders;
    pooler->m_bLogCreateNew = true;
    // Every template gets the same bare node, so whichever kind a holder asks for can be made, at
    // the same cost.
    for (Prefab& recipe : pooler->m_NodeTemplates)
    {
        recipe = Prefab{"Node", [](GameObject& o)
                        {
                            o.AddComponent<RectTransform>();
                            o.AddComponent<cScrollLevelNode>();
                        }};
    }
    poolObject->SetActive(true);
    // Starts at the value v begins with, then runs ten frames so that start-up and the first
    // placements fall outside the counts.
    scroller->SetNormalizedScrollValue(1.0f);
    for (int i = 0; i < 10; ++i)
    {
        World::Get().Frame(1.0f / 60.0f);
    }
    const int holderCount = static_cast<int>(holders.size());
    float v = 1.0f;
    float step = -0.002f;
    std::uint64_t frames = 0;
    std::uint64_t moves = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        v += step;
        if (v > 1.0f || v < 0.0f)
        {
            // Turns round at either end: from 0, a step of -0.002 gives v = -0.002, the step
            // becomes 0.002 and v returns to 0.002. A full pass takes about 500 frames.
            step = -step;
            v += 2.0f * step;
        }
        state.PauseTiming();
        const std::set<cScrollNodeBase*> before = PlacedNodes(*pooler, holderCount);
        state.ResumeTiming();
        // Read after the first snapshot and again before the second, so the sets' own allocations
        // stay out of the total.
        const std::uint64_t count = AllocationCounter::Count();
        scroller->SetNormalizedScrollValue(v);
        World::Get().Frame(1.0f / 60.0f);
        allocations += AllocationCounter::Count() - count;
        state.PauseTiming();
        if (PlacedNodes(*pooler, holderCount) != before)
        {
            // Adds at most one per frame, however many nodes changed.
            ++moves;
        }
        state.ResumeTiming();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["node_moves_per_frame"] = static_cast<double>(moves) / static_cast<double>(frames);
    state.counters["nodes_made"] = pooler->CreatedNodeCount();
    World::Reset();
    Log::SetEcho(true);
}
BENCHMARK(BM_LevelMapScroll);
} // namespace
