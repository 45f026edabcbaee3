// A cold start of the headless game to the title screen: the session starts (data, stand-ins, the
// loading scene), frames run until the title page is up with the board loaded, and the session
// stops. Once on a new folder, once on the folder of a player who has played an hour with the simple
// player (at a coarse frame: levels, decor upgrades, missions and the board filled), the device clock
// an hour on. One iteration is one start; the stop is timed apart (counter stop_ms), as the title is
// up before it runs.

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/play/AutoPlayer.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "floor/board/cMergeItemsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr double START_CLOCK = 1'767'268'800.0; // 2026-01-01 12:00 UTC

std::filesystem::path Folder(const char* name)
{
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    return base / name;
}

Options StartOptions(const std::filesystem::path& folder)
{
    Options options;
    options.m_bHeadless = true;
    options.m_sDataDir = folder.string();
    options.m_Seed = 1;
    options.m_Settings.push_back("tutorial.disabled=1");
    return options;
}

bool OnTitle()
{
    return Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen() &&
           Main::MergeItemsManager != nullptr && Main::MergeItemsManager->HasLoaded();
}

// Starts a session and runs frames until the title screen is up; false when it never comes.
bool StartToTitle(GameSession& session)
{
    if (!session.Start())
    {
        return false;
    }
    for (int i = 0; i < 6000 && !OnTitle(); ++i)
    {
        session.Frame(FRAME);
    }
    return OnTitle();
}

// A folder holding the save of a played hour.
void MakePlayedFolder(const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    Clock::Set(START_CLOCK);
    constexpr float COARSE = 0.1f;
    GameSession session(StartOptions(folder));
    if (!StartToTitle(session))
    {
        return;
    }
    AutoPlayer player(COARSE, [&session] { session.Frame(COARSE); });
    player.Play(3600.0);
    session.Stop();
}

void RunStarts(benchmark::State& state, const std::filesystem::path& seed)
{
    Log::SetEcho(false);
    const std::filesystem::path folder = Folder("cakeshop-bench-start");
    double stopSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        if (!seed.empty())
        {
            std::filesystem::copy(seed, folder, std::filesystem::copy_options::recursive);
        }
        Clock::Set(START_CLOCK + 3600.0);
        state.ResumeTiming();
        GameSession session(StartOptions(folder));
        if (!StartToTitle(session))
        {
            state.SkipWithError("the game did not reach the title screen");
            break;
        }
        state.PauseTiming();
        const auto stopStart = std::chrono::steady_clock::now();
        session.Stop();
        stopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stopStart).count();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["stop_ms"] =
        1000.0 * stopSeconds / std::max<double>(1.0, static_cast<double>(state.iterations()));
    Clock::UseSystem();
    Log::SetEcho(true);
}

void BM_StartToTitleNewFolder(benchmark::State& state)
{
    RunStarts(state, {});
}

void BM_StartToTitlePlayedSave(benchmark::State& state)
{
    Log::SetEcho(false);
    const std::filesystem::path played = Folder("cakeshop-bench-start-played");
    MakePlayedFolder(played);
    RunStarts(state, played);
    std::filesystem::remove_all(played);
}

BENCHMARK(BM_StartToTitleNewFolder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToTitlePlayedSave)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
