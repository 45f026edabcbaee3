// Frames of the real game with its saves in them, headless: the heap allocations of every frame,
// save frames included, the slowest frame, and the frame thread's cost of a frame that saves.

#include "app/GameSession.h"
#include "app/Options.h"
#include "bench/AllocationCounter.h"

#include "core/Main.h"
#include "core/cTimeManager.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

// A game session on a new folder, past the loading scene and its first saves, so that every buffer
// a save uses has grown to its records.
struct SavingSession
{
    Options m_Options;
    std::unique_ptr<GameSession> m_Session;

    explicit SavingSession(bool sync)
    {
        Log::SetEcho(false);
        Settings::Set("files.sync", sync ? "1" : "0");
        m_Options.m_bHeadless = true;
        m_Options.m_sDataDir =
            (std::filesystem::temp_directory_path() / "cakeshop-bench-save-frame").string();
        std::filesystem::remove_all(m_Options.m_sDataDir);
        Clock::Set(1'767'268'800.0); // 2026-01-01 12:00 UTC
        m_Session = std::make_unique<GameSession>(m_Options);
        m_Session->Start();
        for (int i = 0; i < 600; ++i)
            m_Session->Frame(FRAME);
        if (Main::SaveDataManager == nullptr || Main::TimeManager == nullptr)
            std::abort();
        const std::int32_t first = Main::SaveDataManager->GetSaveDataVersion();
        while (Main::SaveDataManager->GetSaveDataVersion() < first + 2)
            m_Session->Frame(FRAME);
    }
    ~SavingSession()
    {
        m_Session->Stop();
        Settings::Remove("files.sync");
        std::filesystem::remove_all(m_Options.m_sDataDir);
        Log::SetEcho(true);
    }
};

// Ten minutes of play at 1/60 s with the autosave every 10 seconds, as the game runs.
void BM_HeadlessFrameWithSaves(benchmark::State& state)
{
    SavingSession game(state.range(0) != 0);
    const std::int32_t first = Main::SaveDataManager->GetSaveDataVersion();
    double slowest = 0.0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        game.m_Session->Frame(FRAME);
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["saves"] = static_cast<double>(Main::SaveDataManager->GetSaveDataVersion() - first);
    state.counters["slowest_frame_us"] = slowest;
}
BENCHMARK(BM_HeadlessFrameWithSaves)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sync")
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond);

// One frame that saves (a save marked just before it, every record changed), timed on the frame
// thread; the save thread's work is waited for between frames, outside the timing.
void BM_SaveFrame(benchmark::State& state)
{
    SavingSession game(state.range(0) != 0);
    Main::TimeManager->m_SaveInterval = 1e9f; // only the marked saves
    const std::int32_t first = Main::SaveDataManager->GetSaveDataVersion();
    std::int32_t n = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        state.PauseTiming();
        Main::SaveDataPlayer()->m_SessionCount = ++n;
        Main::TimeManager->MarkSaveDirty();
        state.ResumeTiming();
        game.m_Session->Frame(FRAME);
        state.PauseTiming();
        Main::SaveDataManager->FinishBackgroundSaves();
        state.ResumeTiming();
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["saves_per_frame"] =
        static_cast<double>(Main::SaveDataManager->GetSaveDataVersion() - first) / frames;
}
BENCHMARK(BM_SaveFrame)->Arg(0)->Arg(1)->ArgName("sync")->Iterations(300)->Unit(benchmark::kMicrosecond);
} // namespace
