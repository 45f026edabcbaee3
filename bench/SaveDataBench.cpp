// Full saves and loads of the save files, encrypted as the game writes them: the whole of a save
// (goal: under 2 ms each way), and the part of a background save the frame thread does (goal: at
// most 0.5 ms, no allocation), with every record changed at every save so that nothing is skipped.

#include "app/GameSession.h"
#include "bench/AllocationCounter.h"
#include "core/Main.h"
#include "core/remotedata/PlintharMain.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// A player far into the game: every array in use, the queue and the analytics lists filled.
cSaveDataPlayer BusyPlayer()
{
    cSaveDataPlayer p;
    p.m_Level = 48;
    p.m_Coins =
        R"({"m_CurrencyTiers":[{"m_Tier":0,"m_Currency":812.5},{"m_Tier":1,"m_Currency":999.0},{"m_Tier":2,"m_Currency":12.25}],"m_TotalBalance":{"m_Tier":2,"m_Currency":13.2548125}})";
    p.m_TotalCoins = p.m_Coins;
    p.m_Likes = p.m_Coins;
    p.m_TotalLikes = p.m_Coins;
    for (std::int32_t i = 0; i < 32; ++i)
        p.SetSlot(i, i, i, i % 4 == 0 ? i / 4 : -1);
    for (std::size_t i = 0; i < cSaveDataPlayer::m_NumMergeItems; ++i)
    {
        p.m_MergeItemBuyCounter[i] = static_cast<std::int32_t>(i * 7);
        p.m_ItemsOwnedTotal[i] = static_cast<std::int32_t>(i * 11);
    }
    for (std::int32_t i = 0; i < 50; ++i)
        p.AddToItemQueue(i % 20, i % 3);
    for (std::int32_t i = 0; i < 10; ++i)
    {
        p.SetAnalMissionDoneSent(i, i * 2);
        p.SetAnalDailyMissionDoneSent(i);
    }
    return p;
}

// Statistics, achievements and store balances of the same busy player: every counter and every
// achievement in use, the gems and their starting grant.
void FillStoreSaveData()
{
    cSaveDataStats& stats = Main::SaveDataComponentStats->GetSaveData();
    for (int i = 0; i < static_cast<int>(cSaveDataStats::eStats::STAT_COUNT); ++i)
        stats.SetStat(static_cast<cSaveDataStats::eStats>(i), 1000 + i * 37, true);
    for (int i = 0; i < cSaveDataComponent_Achievements::cAchievements::NumAchievements; ++i)
        Main::SaveDataComponentAchievements->SetAchievementProgress(i, 0.1f * static_cast<float>(i), false);
    Main::SaveDataComponentZovStore->AddCurrency("Gems", 1234);
    Main::SaveDataComponentZovStore->AddCurrency("Gems_starting", 5);
}

// A persistent folder of its own for the run.
struct Folder
{
    std::string m_Path;
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cakeshop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Path = pattern;
        Paths::SetPersistent(m_Path);
        Log::SetEcho(false);
        PlintharMain::ResetForTests();
    }
    ~Folder() { std::filesystem::remove_all(m_Path); }
};

void BM_SavePlayerEncrypted(benchmark::State& state)
{
    Folder folder;
    cSaveDataComponent_Player player;
    player.SetUseEncryption(true);
    player.SetSaveData(BusyPlayer());
    for (auto _ : state)
    {
        if (!player.SaveFile("qvsvg01_Player.qvg"))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SavePlayerEncrypted)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerEncrypted(benchmark::State& state)
{
    Folder folder;
    cSaveDataComponent_Player writer;
    writer.SetUseEncryption(true);
    writer.SetSaveData(BusyPlayer());
    if (!writer.SaveFile("qvsvg01_Player.qvg"))
        std::abort();
    cSaveDataComponent_Player player;
    player.SetUseEncryption(true);
    for (auto _ : state)
    {
        if (player.LoadFile("qvsvg01_Player.qvg") != cSaveDataComponent::eLoadResult::LOADED)
            state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_LoadPlayerEncrypted)->Unit(benchmark::kMicrosecond);

// The in-memory part of a save (stream and encryption) without the disk.
void BM_EncodePlayerEncrypted(benchmark::State& state)
{
    Folder folder;
    cSaveDataComponent_Player player;
    player.SetUseEncryption(true);
    player.SetSaveData(BusyPlayer());
    for (auto _ : state)
        benchmark::DoNotOptimize(player.EncodeFile());
}
BENCHMARK(BM_EncodePlayerEncrypted)->Unit(benchmark::kMicrosecond);
} // namespace

// The game's own save-data object (every save component of the Main scene): a full save and a full
// load, as the time loop and the start run them.
namespace
{
struct MainScene
{
    Folder m_Folder;
    cSaveDataManager* m_Manager = nullptr;
    MainScene()
    {
        Prefs::ResetForTests();
        World::Reset();
        Main::Reset();
        RegisterGameScenes();
        World::Get().LoadScene("Main");
        World::Get().Frame(1.0f / 60.0f);
        m_Manager = Main::SaveDataManager;
        if (m_Manager == nullptr || !m_Manager->CanWrite())
            std::abort();
        Main::SaveDataComponentPlayer->SetSaveData(BusyPlayer());
        FillStoreSaveData();
    }
    ~MainScene()
    {
        World::Reset();
        Main::Reset();
        Prefs::ResetForTests();
    }
};

// A change to every record, as play between two saves makes one: no file is skipped as unchanged.
void ChangeEveryRecord(std::int32_t n)
{
    Main::SaveDataComponentPlayer->GetSaveData().m_SessionCount = n;
    Main::SaveDataComponentStats->GetSaveData().SetStat(cSaveDataStats::eStats::TAPPED, n, true);
    Main::SaveDataComponentAchievements->SetAchievementProgress(0, 0.001f * static_cast<float>(n % 1000),
                                                                false);
    Main::SaveDataComponentZovStore->AddCurrency("Gems", 1);
}

void BM_FullSaveEncrypted(benchmark::State& state)
{
    MainScene scene;
    // The preferences commit is the engine's file, timed apart from the save files.
    scene.m_Manager->m_SavePlayerPrefsToo = state.range(0) != 0;
    std::int32_t n = 0;
    ChangeEveryRecord(++n);
    scene.m_Manager->SaveGame(); // the buffers grow to the records once
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        ChangeEveryRecord(++n);
        if (!scene.m_Manager->SaveGame())
            state.SkipWithError("the save failed");
    }
    state.counters["files"] = static_cast<double>(scene.m_Manager->GetSaveDataComponents().size());
    state.counters["allocs_per_save"] =
        static_cast<double>(AllocationCounter::Count() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_FullSaveEncrypted)->Arg(0)->Arg(1)->ArgName("prefs")->Unit(benchmark::kMicrosecond);

// A background save as the time loop asks for one during play: timed is what the frame thread does
// (the records' streams and the hand-over); the save thread's writes and flushes are waited for
// outside the timing, and their allocations are counted with the rest.
void BM_FullSaveInBackground(benchmark::State& state)
{
    MainScene scene;
    Settings::Set("files.sync", state.range(0) != 0 ? "1" : "0");
    std::int32_t n = 0;
    ChangeEveryRecord(++n);
    scene.m_Manager->SaveGameInBackground();
    scene.m_Manager->FinishBackgroundSaves();
    const std::int32_t first = scene.m_Manager->GetSaveDataVersion();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        state.PauseTiming();
        ChangeEveryRecord(++n);
        state.ResumeTiming();
        if (!scene.m_Manager->SaveGameInBackground())
            state.SkipWithError("the save was refused");
        state.PauseTiming();
        scene.m_Manager->FinishBackgroundSaves();
        state.ResumeTiming();
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    const auto saves = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_save"] = static_cast<double>(allocations) / saves;
    state.counters["saves_done"] = static_cast<double>(scene.m_Manager->GetSaveDataVersion() - first) / saves;
    if (scene.m_Manager->LastSaveFailed())
        state.SkipWithError("a save failed");
    Settings::Remove("files.sync");
}
BENCHMARK(BM_FullSaveInBackground)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sync")
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_FullLoadEncrypted(benchmark::State& state)
{
    MainScene scene;
    if (!scene.m_Manager->SaveGame())
        std::abort();
    for (auto _ : state)
        scene.m_Manager->LoadSaveGame();
    state.counters["files"] = static_cast<double>(scene.m_Manager->GetSaveDataComponents().size());
}
BENCHMARK(BM_FullLoadEncrypted)->Unit(benchmark::kMicrosecond);
} // namespace
