#pragma once
// The board moves both headless players make: which settled cake serves which seated customer and
// which two cakes merge, as drags between screen points (reference pixels) that both show.

#include "engine/Math.h"

#include <optional>

namespace BoardMoves
{
struct sDrag
{
    Vec2 m_Start;
    Vec2 m_End;
};

// A settled cake of that tier on an open board slot, not on a table and not slot `skip`; -1 when
// none.
int SlotHolding(int tier, int skip = -1);
// The first seated customer, in the character manager's order, whose empty table can take a board
// cake of the tier it asks for, with both ends of the drag on the screen.
std::optional<sDrag> ServeDrag();
// The lowest tier with two settled cakes on the board whose slots both show, as the drag from one
// to the other.
std::optional<sDrag> MergeDrag();
} // namespace BoardMoves
