// One frame of the game loop, headless, and the heap allocations it makes in the steady state.

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/play/AutoPlayer.h"
#include "bench/AllocationCounter.h"

#include "core/Main.h"
#include "core/cTimeManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "floor/board/cSlot.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/tables/cEarningSlotManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace
{
void BM_HeadlessFrame(benchmark::State& state)
{
    Log::SetEcho(false);
    Options options;
    options.m_bHeadless = true;
    options.m_sDataDir = (std::filesystem::temp_directory_path() / "cakeshop-bench-frame").string();
    std::filesystem::remove_all(options.m_sDataDir);
    Clock::Set(1'767'268'800.0); // 2026-01-01 12:00 UTC
    GameSession session(options);
    session.Start();
    for (int i = 0; i < 600; ++i) // past the loading scene, start-up and first-frame work
    {
        session.Frame(1.0f / 60.0f);
    }
    // Saves are measured on their own (SaveDataBench); here the frame between them.
    if (Main::TimeManager != nullptr)
    {
        Main::TimeManager->m_SaveInterval = 1e9f;
    }
    std::uint64_t before = AllocationCounter::Count();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        session.Frame(1.0f / 60.0f);
        ++frames;
    }
    std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    session.Stop();
    Log::SetEcho(true);
}
BENCHMARK(BM_HeadlessFrame);

// Pickups flying now, over every kind.
int PickupsInFlight()
{
    int flying = 0;
    if (Main::PickupManager == nullptr)
    {
        return 0;
    }
    for (int i = 0; i < cPickupManager::TYPE_COUNT; ++i)
    {
        if (const cPickupManager::cPickupData* row =
                Main::PickupManager->GetRow(static_cast<cPickupManager::ePickupType>(i)))
        {
            for (const cPickup* pickup : row->m_Instances)
            {
                flying += pickup->IsInFlight() ? 1 : 0;
            }
        }
    }
    return flying;
}

// Tables switched on.
int OpenTables()
{
    int open = 0;
    if (Main::EarningSlotManager != nullptr)
    {
        for (const cSlot* table : Main::EarningSlotManager->m_Slots)
        {
            open += table->m_bActive ? 1 : 0;
        }
    }
    return open;
}

// Open tables with a cake on them.
int BusyTables()
{
    int busy = 0;
    if (Main::EarningSlotManager != nullptr)
    {
        for (const cSlot* table : Main::EarningSlotManager->m_Slots)
        {
            busy += table->m_bActive && table->GetCurrentMergeItem() != nullptr ? 1 : 0;
        }
    }
    return busy;
}

// The frame of the real game with a full shop: a new player plays half an hour through the real
// input path (boxes, merges, cakes bought, customers served, decor upgrades), and then goes on
// playing while the frames are timed, so that the open tables stay busy and customers, pickups and
// popups keep coming, with the periodic save in the frames as it comes. One iteration is one move of
// the player with the frames it takes, or the one frame it rests when it has nothing to do; the time
// counted is that of the frames alone. frame_us is the mean of every frame, resting ones included
// (median_frame_us and p99_frame_us the median and the 99th percentile), and move_frame_us the mean of
// the frames inside moves, where touches come. The counters give the tables open and busy and the
// pickups in flight, averaged over the iterations, and the heap allocations per frame.
void BM_FullShopFrame(benchmark::State& state)
{
    Log::SetEcho(false);
    Options options;
    options.m_bHeadless = true;
    options.m_sDataDir = (std::filesystem::temp_directory_path() / "cakeshop-bench-full-shop").string();
    options.m_Seed = 1;
    options.m_Settings.push_back("tutorial.disabled=1");
    std::filesystem::remove_all(options.m_sDataDir);
    Clock::Set(1'767'268'800.0); // 2026-01-01 12:00 UTC
    constexpr float FRAME = 1.0f / 60.0f;
    GameSession session(options);
    session.Start();
    using Steady = std::chrono::steady_clock;
    bool timing = false;
    double frameSeconds = 0;
    double moveSeconds = 0;
    std::uint64_t frames = 0;
    std::uint64_t moveFrames = 0;
    std::uint64_t allocations = 0;
    std::vector<double> frameTimes;
    frameTimes.reserve(1u << 20);
    auto timedFrame = [&]
    {
        const std::uint64_t before = AllocationCounter::Count();
        const auto start = Steady::now();
        session.Frame(FRAME);
        const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
        allocations += AllocationCounter::Count() - before;
        frameSeconds += seconds;
        frameTimes.push_back(seconds);
        ++frames;
        return seconds;
    };
    AutoPlayer player(FRAME,
                      [&]
                      {
                          if (!timing)
                          {
                              session.Frame(FRAME);
                              return;
                          }
                          moveSeconds += timedFrame();
                          ++moveFrames;
                      });
    player.Play(1800.0);
    timing = true;
    double open = 0;
    double busy = 0;
    double flying = 0;
    double moves = 0;
    for (auto _ : state)
    {
        const double before = frameSeconds;
        if (!player.PlayOneMove())
        {
            timedFrame(); // nothing to do: the frame the player rests
        }
        state.SetIterationTime(frameSeconds - before);
        open += OpenTables();
        busy += BusyTables();
        flying += PickupsInFlight();
        ++moves;
    }
    const double frameCount = std::max(1.0, static_cast<double>(frames));
    state.counters["frame_us"] = 1e6 * frameSeconds / frameCount;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["move_frame_us"] = 1e6 * moveSeconds / std::max(1.0, static_cast<double>(moveFrames));
    state.counters["move_frames"] = static_cast<double>(moveFrames);
    if (!frameTimes.empty())
    {
        std::sort(frameTimes.begin(), frameTimes.end());
        state.counters["median_frame_us"] = 1e6 * frameTimes[frameTimes.size() / 2];
        state.counters["p99_frame_us"] = 1e6 * frameTimes[frameTimes.size() * 99 / 100];
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frameCount;
    const double count = std::max(1.0, moves);
    state.counters["tables_open"] = open / count;
    state.counters["tables_busy"] = busy / count;
    state.counters["pickups_in_flight"] = flying / count;
    session.Stop();
    std::filesystem::remove_all(options.m_sDataDir);
    Clock::UseSystem();
    Log::SetEcho(true);
}
BENCHMARK(BM_FullShopFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
} // namespace
