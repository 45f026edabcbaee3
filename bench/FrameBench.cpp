// One frame of the game loop, headless, and the heap allocations it makes in the steady state.

#include "app/GameSession.h"
#include "app/Options.h"
#include "bench/AllocationCounter.h"

#include "core/Main.h"
#include "core/cTimeManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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
} // namespace
