// A cold start of the whole headless program: the cakeshop executable beside this benchmark is
// started, runs until the title screen is up and quits (saving, as a player's quit does), and the time
// from the start of the process to its exit is what is timed: the dynamic loader mapping the program's
// libraries, the game's start, the title screen and the exit. Once on a new folder, once on the folder
// of a player who has played 100 hours with the simple player (made first by the program itself at a
// coarse frame), the device clock an hour on. The counters say what the processes spent on the
// processor (cpu_ms, user and system) and the largest resident size (peak_mb).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* NEW_CLOCK = "2026-01-01T12:00:00";
// The 100 hours are played from NEW_CLOCK at one-second frames; the start comes an hour after them.
constexpr const char* PLAYED_CLOCK = "2026-01-05T17:00:00";
constexpr int PLAYED_SECONDS = 100 * 3600;

std::filesystem::path Scratch(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    return base / fmt::format("cakeshop-bench-{}-{}", name, static_cast<long>(::getpid()));
}

std::filesystem::path Program()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("cakeshop") : self.parent_path() / "cakeshop";
}

struct sRun
{
    bool m_bOk = false;
    double m_dWallSeconds = 0.0;
    double m_dCpuSeconds = 0.0;
    double m_dPeakMegabytes = 0.0;
};

// Runs the program headless with those arguments (its output thrown away) and waits for it.
sRun RunProgram(const std::vector<std::string>& arguments)
{
    const std::string program = Program().string();
    std::vector<std::string> words{program, "--headless"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
    {
        return run;
    }
    run.m_dWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    run.m_dCpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.m_dPeakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.m_bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::filesystem::path WriteScript(const std::string& name, const std::string& text)
{
    const std::filesystem::path file = Scratch(name + ".script");
    std::ofstream(file) << text;
    return file;
}

void RunStarts(benchmark::State& state, const std::filesystem::path& seed, const char* clock)
{
    const std::filesystem::path script = WriteScript("title", "wait-until state == TITLE_SCREEN 30\nquit\n");
    const std::filesystem::path folder = Scratch("start");
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
    for (auto _ : state)
    {
        std::filesystem::remove_all(folder);
        if (!seed.empty())
        {
            std::filesystem::copy(seed, folder, std::filesystem::copy_options::recursive);
        }
        const sRun run = RunProgram({"--data-dir", folder.string(), "--script", script.string(), "--seed",
                                     "1", "--no-tutorial", "--clock", clock});
        if (!run.m_bOk)
        {
            state.SkipWithError("the program did not reach the title screen and exit cleanly");
            break;
        }
        state.SetIterationTime(run.m_dWallSeconds);
        cpuSeconds += run.m_dCpuSeconds;
        peakMegabytes = std::max(peakMegabytes, run.m_dPeakMegabytes);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(script);
    const double runs = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["cpu_ms"] = 1000.0 * cpuSeconds / runs;
    state.counters["peak_mb"] = peakMegabytes;
}

void BM_ProcessStartToTitleNewFolder(benchmark::State& state)
{
    RunStarts(state, {}, NEW_CLOCK);
}

void BM_ProcessStartToTitle100HourSave(benchmark::State& state)
{
    const std::filesystem::path played = Scratch("played");
    std::filesystem::remove_all(played);
    const std::filesystem::path script = WriteScript(
        "play", fmt::format("wait-until state == TITLE_SCREEN 30\nplay {}\nquit\n", PLAYED_SECONDS));
    const sRun made = RunProgram({"--data-dir", played.string(), "--script", script.string(), "--seed", "1",
                                  "--no-tutorial", "--clock", NEW_CLOCK, "--dt", "1"});
    std::filesystem::remove(script);
    if (!made.m_bOk)
    {
        state.SkipWithError("the 100-hour save could not be made");
        return;
    }
    RunStarts(state, played, PLAYED_CLOCK);
    std::filesystem::remove_all(played);
}

BENCHMARK(BM_ProcessStartToTitleNewFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProcessStartToTitle100HourSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
} // namespace
