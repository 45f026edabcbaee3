// The board's script helpers. Those that touch go through the real input path (the first finger
// goes down, moves and lifts with Input::Push, a frame after each), at points found from the
// board's layout, so a touch reaches a cake only where a player could touch it:
//   tap-slot I            down and up on board slot I's centre
//   drag-slot I J         down on slot I, held a moment, moved in steps to slot J, lifted there
//   drag-slot-to-bin I    the same, lifted over the bin
// Test fixtures that set the board up without touching it:
//   place-cake I TIER     puts a cake of that tier (no box) on the free open slot I, counted as owned
//   give-cake TIER [BOX]  gives a cake through the arrival queue (BOX: STANDARD, SHOP_BOUGHT,
//                         MYSTERY or NONE; STANDARD by default), as the shop and rewards do
// Each fails the run when its slot, the bin or the board does not exist or is not on the screen.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cBinManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;

constexpr int DRAG_STEPS = 10;

bool SlotIndex(const std::string& text, long long& index)
{
    return ScriptArgs::WholeNumber(text, index) && index >= 0 && index < 1000;
}

// The screen centre of an open board slot with a visual, or an error.
std::optional<Vec2> SlotPoint(long long index, std::string& error)
{
    const cSlot* slot =
        Main::SlotManager != nullptr ? Main::SlotManager->GetSlot(static_cast<int>(index)) : nullptr;
    if (slot == nullptr || slot->m_DisplaySlot == nullptr)
    {
        error = "board slot " + std::to_string(index) + " does not exist";
        return std::nullopt;
    }
    if (slot->GetState() == cSlot::eState::DISABLED)
    {
        error = "board slot " + std::to_string(index) + " is closed";
        return std::nullopt;
    }
    const std::optional<Vec2> point = ScreenPoints::BoardSlot(static_cast<int>(index));
    if (!point || !ScreenPoints::OnScreen(*point))
    {
        error = "board slot " + std::to_string(index) + " is not on the screen";
        return std::nullopt;
    }
    return point;
}

std::optional<Vec2> BinPoint(std::string& error)
{
    const cBinItem* bin = Main::BinManager != nullptr ? Main::BinManager->m_Bin : nullptr;
    if (bin == nullptr)
    {
        error = "there is no bin on the board";
        return std::nullopt;
    }
    const Vec2 point = BoardSpace::WorldToScreen(bin->GetPosition());
    if (!ScreenPoints::OnScreen(point))
    {
        error = "the bin is not on the screen";
        return std::nullopt;
    }
    return point;
}

// Down, held, moved in steps, lifted: a frame after each.
void DragPath(Context& c, const Vec2& from, const Vec2& to)
{
    Touches::Drag(c.m_RunFrame, from, to, DRAG_STEPS,
                  Touches::FramesFor(Touches::HOLD_SECONDS, c.m_fDeltaTime));
}

std::string TapSlot(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "tap-slot I"); !e.empty())
        return e;
    long long index = 0;
    if (!SlotIndex(a[0], index))
        return "tap-slot needs a board slot index, not '" + a[0] + "'";
    if (!run)
        return {};
    std::string error;
    const std::optional<Vec2> point = SlotPoint(index, error);
    if (!point)
        return "tap-slot: " + error;
    Touches::Tap(c.m_RunFrame, *point);
    return {};
}

std::string DragSlot(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 2, 2, "drag-slot I J"); !e.empty())
        return e;
    long long from = 0;
    long long to = 0;
    if (!SlotIndex(a[0], from) || !SlotIndex(a[1], to))
        return "drag-slot needs two board slot indices";
    if (!run)
        return {};
    std::string error;
    const std::optional<Vec2> start = SlotPoint(from, error);
    const std::optional<Vec2> end = start ? SlotPoint(to, error) : std::nullopt;
    if (!start || !end)
        return "drag-slot: " + error;
    DragPath(c, *start, *end);
    return {};
}

std::string DragSlotToBin(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "drag-slot-to-bin I"); !e.empty())
        return e;
    long long from = 0;
    if (!SlotIndex(a[0], from))
        return "drag-slot-to-bin needs a board slot index, not '" + a[0] + "'";
    if (!run)
        return {};
    std::string error;
    const std::optional<Vec2> start = SlotPoint(from, error);
    const std::optional<Vec2> end = start ? BinPoint(error) : std::nullopt;
    if (!start || !end)
        return "drag-slot-to-bin: " + error;
    DragPath(c, *start, *end);
    return {};
}

std::string PlaceCake(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 2, 2, "place-cake I TIER"); !e.empty())
        return e;
    long long index = 0;
    long long tier = 0;
    if (!SlotIndex(a[0], index) || !ScriptArgs::WholeNumber(a[1], tier) || tier < 0 || tier > 100000)
        return "place-cake needs a board slot index and a tier";
    if (!run)
        return {};
    cMergeItemsManager* board = Main::MergeItemsManager;
    cSlot* slot =
        Main::SlotManager != nullptr ? Main::SlotManager->GetSlot(static_cast<int>(index)) : nullptr;
    if (board == nullptr || slot == nullptr)
        return "place-cake: board slot " + a[0] + " does not exist";
    if (slot->GetState() != cSlot::eState::EMPTY || slot->GetCurrentMergeItem() != nullptr)
        return "place-cake: board slot " + a[0] + " is not free";
    if (board->ActivateItem(static_cast<int>(tier), slot, cMergeItemBox::eBoxType::NONE, false) == nullptr)
        return "place-cake: no cake of tier " + a[1] +
               " can be placed (no such tier, or every cake is in use)";
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
        record->IncrementItemOwned(static_cast<int>(tier));
    return {};
}

std::string GiveCake(Context&, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 2, "give-cake TIER [STANDARD|SHOP_BOUGHT|MYSTERY|NONE]"); !e.empty())
        return e;
    long long tier = 0;
    if (!ScriptArgs::WholeNumber(a[0], tier) || tier < -100000 || tier > 100000)
        return "give-cake needs a tier, not '" + a[0] + "'";
    cMergeItemBox::eBoxType box = cMergeItemBox::eBoxType::STANDARD;
    if (a.size() == 2)
    {
        if (a[1] == "STANDARD")
            box = cMergeItemBox::eBoxType::STANDARD;
        else if (a[1] == "SHOP_BOUGHT")
            box = cMergeItemBox::eBoxType::SHOP_BOUGHT;
        else if (a[1] == "MYSTERY")
            box = cMergeItemBox::eBoxType::MYSTERY;
        else if (a[1] == "NONE")
            box = cMergeItemBox::eBoxType::NONE;
        else
            return "give-cake knows the boxes STANDARD, SHOP_BOUGHT, MYSTERY and NONE, not '" + a[1] + "'";
    }
    if (!run)
        return {};
    if (Main::MergeItemsManager == nullptr)
        return "give-cake: there is no board";
    Main::MergeItemsManager->GiveItem(static_cast<int>(tier), box);
    return {};
}
} // namespace

void RegisterBoardCommands()
{
    ScriptRunner::RegisterCommand("tap-slot", TapSlot);
    ScriptRunner::RegisterCommand("drag-slot", DragSlot);
    ScriptRunner::RegisterCommand("drag-slot-to-bin", DragSlotToBin);
    ScriptRunner::RegisterCommand("place-cake", PlaceCake);
    ScriptRunner::RegisterCommand("give-cake", GiveCake);
}
