// One frame of the game while a cake is dragged over a full board (every slot open and holding a
// cake), headless, with the heap allocations it makes: the finger moves each frame, so every frame
// runs the board's move step (interface ray cast, drag movement, bin, slot and table hover) and the
// nearest-table refresh.

#include "app/GameSession.h"
#include "app/Options.h"
#include "bench/AllocationCounter.h"

#include "core/Main.h"
#include "core/cTimeManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace
{
void BM_FrameWhileDraggingOverAFullBoard(benchmark::State& state)
{
    Log::SetEcho(false);
    Options options;
    options.m_bHeadless = true;
    options.m_sDataDir = (std::filesystem::temp_directory_path() / "cakeshop-bench-board-drag").string();
    options.m_Settings.push_back("tutorial.disabled=1");
    std::filesystem::remove_all(options.m_sDataDir);
    Clock::Set(1'767'268'800.0); // 2026-01-01 12:00 UTC
    GameSession session(options);
    session.Start();
    for (int i = 0; i < 600; ++i) // past the loading scene, start-up and first-frame work
        session.Frame(1.0f / 60.0f);
    if (Main::TimeManager != nullptr)
        Main::TimeManager->m_SaveInterval = 1e9f; // saves are measured on their own
    cMergeItemsManager* board = Main::MergeItemsManager;
    cSlotManager* slots = Main::SlotManager;
    if (board == nullptr || slots == nullptr)
    {
        state.SkipWithError("no board");
        return;
    }
    board->m_fAddItemTime = 1e9f;
    slots->UpdateUnlockedSlots(static_cast<int>(slots->m_Slots.size()));
    for (int i = 0; i < 120; ++i)
        session.Frame(1.0f / 60.0f);
    for (cSlot* slot : slots->m_Slots)
        board->ActivateItem(static_cast<int>(slot->m_Index % 5), slot, cMergeItemBox::eBoxType::NONE, false);
    for (int i = 0; i < 60; ++i)
        session.Frame(1.0f / 60.0f);

    const Vec2 start = BoardSpace::WorldToScreen(slots->m_Slots[0]->GetPosition());
    const Vec2 far = BoardSpace::WorldToScreen(slots->m_Slots.back()->GetPosition());
    Input::Push(0, Input::ePhase::DOWN, start);
    session.Frame(1.0f / 60.0f);
    // A first lap over the board before counting, so every buffer has grown to its size.
    for (int i = 0; i < 240; ++i)
    {
        const float t = 0.5f - 0.5f * std::cos(static_cast<float>(i) * 0.05f);
        Input::Push(0, Input::ePhase::MOVE, start + (far - start) * t);
        session.Frame(1.0f / 60.0f);
    }
    if (!board->IsMovingAnItem())
    {
        state.SkipWithError("the cake was not taken up");
        return;
    }

    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
    {
        const float t = 0.5f - 0.5f * std::cos(static_cast<float>(frames) * 0.05f);
        Input::Push(0, Input::ePhase::MOVE, start + (far - start) * t);
        session.Frame(1.0f / 60.0f);
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["dragging"] = board->IsMovingAnItem() ? 1.0 : 0.0;
    Input::Push(0, Input::ePhase::UP, start);
    session.Frame(1.0f / 60.0f);
    session.Stop();
    Log::SetEcho(true);
}
BENCHMARK(BM_FrameWhileDraggingOverAFullBoard);
} // namespace
