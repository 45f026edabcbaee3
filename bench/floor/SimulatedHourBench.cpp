// An hour of game time on the whole headless game, as the `play 3600` and `wait 3600` script
// commands run it: once idle, once with the simple player opening boxes, serving customers and
// merging through the touch path, at the driver's default 1/60 s frame and at a coarse 0.1 s one.
// One iteration is one hour; its time is the wall time of the hour. The save folder lies in memory
// where the machine has one, so the disk's speed is not measured.

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/play/AutoPlayer.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "floor/board/cMergeItemsManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

namespace
{
constexpr double HOUR = 3600.0;

std::filesystem::path BenchFolder()
{
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    return base / "cakeshop-bench-hour";
}

// A fresh game on the title screen, the board loaded.
bool StartGame(GameSession& session, float frame)
{
    if (!session.Start())
        return false;
    for (int i = 0; i < 6000; ++i)
    {
        if (Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen() &&
            Main::MergeItemsManager != nullptr && Main::MergeItemsManager->HasLoaded())
            return true;
        session.Frame(frame);
    }
    return false;
}

void RunHour(benchmark::State& state, float frame, bool play)
{
    Log::SetEcho(false);
    Options options;
    options.m_bHeadless = true;
    options.m_sDataDir = BenchFolder().string();
    options.m_Seed = 1;
    options.m_Settings.push_back("tutorial.disabled=1");
    AutoPlayer::Counts counts;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(options.m_sDataDir);
        Clock::Set(1'767'268'800.0); // 2026-01-01 12:00 UTC
        GameSession session(options);
        if (!StartGame(session, frame))
        {
            state.SkipWithError("the game did not reach the title screen");
            break;
        }
        state.ResumeTiming();
        AutoPlayer player(frame, [&session, frame] { session.Frame(frame); });
        if (play)
        {
            player.Play(HOUR);
        }
        else
        {
            for (long long i = 0, n = static_cast<long long>(HOUR / frame + 0.5); i < n; ++i)
                session.Frame(frame);
        }
        state.PauseTiming();
        counts = player.GetCounts();
        session.Stop();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(options.m_sDataDir);
    state.counters["frames"] = HOUR / frame;
    state.counters["serves"] = counts.m_iServes;
    state.counters["merges"] = counts.m_iMerges;
    Clock::UseSystem();
    Log::SetEcho(true);
}

void BM_SimulatedHourIdle(benchmark::State& state)
{
    RunHour(state, 1.0f / 60.0f, false);
}
void BM_SimulatedHourPlayed(benchmark::State& state)
{
    RunHour(state, 1.0f / 60.0f, true);
}
void BM_SimulatedHourPlayedCoarse(benchmark::State& state)
{
    RunHour(state, 0.1f, true);
}
BENCHMARK(BM_SimulatedHourIdle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimulatedHourPlayed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimulatedHourPlayedCoarse)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
