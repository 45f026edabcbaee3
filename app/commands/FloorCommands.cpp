// `drag-slot-to-table I T`: drags the cake of board slot I onto table T through the real input
// path: the first finger goes down on the slot's centre, is held a moment (long enough for the
// pay-over-time pick-up), moves in steps to the table's centre as the main camera shows it, and
// lifts there, a frame after each step. Fails the run when the slot or the table does not exist, or
// either point is not on the screen.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"

#include "core/Main.h"
#include "floor/board/cSlot.h"
#include "floor/tables/cEarningSlotManager.h"

#include <cmath>
#include <optional>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

constexpr int DRAG_STEPS = 12;

std::string DragSlotToTable(ScriptRunner::Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 2, 2, "drag-slot-to-table I T"); !e.empty())
    {
        return e;
    }
    long long slot = 0;
    long long table = 0;
    if (!ScriptArgs::WholeNumber(a[0], slot) || slot < 0 || slot > 1000 ||
        !ScriptArgs::WholeNumber(a[1], table) || table < 0 || table > 1000)
    {
        return "drag-slot-to-table needs a board slot index and a table index";
    }
    if (!run)
    {
        return {};
    }
    const std::optional<Vec2> from = ScreenPoints::BoardSlot(static_cast<int>(slot));
    if (!from || !ScreenPoints::OnScreen(*from))
    {
        return "drag-slot-to-table: board slot " + a[0] + " is not on the screen";
    }
    const cEarningSlotManager* tables = Main::EarningSlotManager;
    const cSlot* target = tables != nullptr ? tables->GetSlotByIndex(static_cast<int>(table)) : nullptr;
    const std::optional<Vec2> to = target != nullptr ? ScreenPoints::Table(*target) : std::nullopt;
    if (!to || !ScreenPoints::OnScreen(*to))
    {
        return "drag-slot-to-table: table " + a[1] +
               " is not on the screen (no such table, or no main camera)";
    }
    Touches::Drag(c.m_RunFrame, *from, *to, DRAG_STEPS,
                  Touches::FramesFor(Touches::HOLD_SECONDS, c.m_fDeltaTime));
    return {};
}
} // namespace

void RegisterFloorCommands()
{
    ScriptRunner::RegisterCommand("drag-slot-to-table", DragSlotToTable);
}
