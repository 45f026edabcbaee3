/*
 * Works out drags over the merge board and hands them back as screen points, without pressing
 * anything itself. ServeDrag and MergeDrag each take a fresh snapshot of the movable cakes by
 * tier, look up candidates in it and return the first whose two ends pass DragIfShown. SlotHolding
 * walks the board itself for a single tier and makes no screen check. Nothing is kept between
 * calls, so a result fits only the board as it stood when asked.
 */
#include "app/play/BoardMoves.h"

#include "app/play/ScreenPoints.h"
#include "core/Main.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"

#include <vector>

namespace
{
std::optional<BoardMoves::sDrag> DragIfShown(const std::optional<Vec2>& start, const std::optional<Vec2>& end)
{
    if (!start || !end || !ScreenPoints::OnScreen(*start) || !ScreenPoints::OnScreen(*end))
        return std::nullopt;
    return BoardMoves::sDrag{*start, *end};
}

// A cake a drag can take now: settled on an open board slot, not on its way anywhere and not on a
// table.
bool IsMovable(const cSlot* slot, const cMergeItem* cake)
{
    // The cake test must come first: callers pass a null cake whenever the slot is null, so it
    // also guards the slot access after it.
    return cake != nullptr && slot->GetState() == cSlot::eState::OCCUPIED && !cake->IsBusy(true) &&
           !cake->HasEarningSlot();
}

// The first and second board slots holding a movable cake of each tier, from one walk over the
// board: the moves ask for many tiers in turn, and the board does not change while they choose.
struct TierSlots
{
    // Both lists are indexed by tier, hold slot indices with -1 for none, and have equal length.
    // Movable tiers 2, 0, 2, 2 in slots 0 to 3 give first {1, -1, 0} and second {-1, -1, 2}; the
    // third cake of tier 2 is not recorded.
    std::vector<int> m_First;
    std::vector<int> m_Second;

    int First(int tier) const
    {
        return tier >= 0 && tier < static_cast<int>(m_First.size()) ? m_First[static_cast<std::size_t>(tier)]
                                                                    : -1;
    }
    int Second(int tier) const
    {
        return tier >= 0 && tier < static_cast<int>(m_Second.size())
                   ? m_Second[static_cast<std::size_t>(tier)]
                   : -1;
    }
};

TierSlots FindTierSlots(const cSlotManager& slots)
{
    TierSlots found;
    const int count = static_cast<int>(slots.m_Slots.size());
    for (int i = 0; i < count; ++i)
    {
        const cSlot* slot = slots.GetSlot(i);
        const cMergeItem* cake = slot != nullptr ? slot->GetCurrentMergeItem() : nullptr;
        // A negative level has to be dropped before the cast below, which would turn it into a
        // huge index.
        if (!IsMovable(slot, cake) || cake->GetLevel() < 0)
            continue;
        const auto tier = static_cast<std::size_t>(cake->GetLevel());
        if (tier >= found.m_First.size())
        {
            found.m_First.resize(tier + 1, -1);
            found.m_Second.resize(tier + 1, -1);
        }
        if (found.m_First[tier] < 0)
            found.m_First[tier] = i;
        else if (found.m_Second[tier] < 0)
            found.m_Second[tier] = i;
    }
    return found;
}
} // namespace

int BoardMoves::SlotHolding(int tier, int skip)
{
    const cSlotManager* slots = Main::SlotManager;
    if (slots == nullptr)
        return -1;
    const int count = static_cast<int>(slots->m_Slots.size());
    for (int i = 0; i < count; ++i)
    {
        const cSlot* slot = slots->GetSlot(i);
        const cMergeItem* cake = slot != nullptr ? slot->GetCurrentMergeItem() : nullptr;
        // Indices start at 0, so a skip of -1 excludes no slot.
        if (i != skip && IsMovable(slot, cake) && cake->GetLevel() == tier)
            return i;
    }
    return -1;
}

std::optional<BoardMoves::sDrag> BoardMoves::ServeDrag()
{
    const cCharacterManager* characters = Main::CharacterManager;
    if (characters == nullptr || Main::SlotManager == nullptr)
        return std::nullopt;
    const TierSlots board = FindTierSlots(*Main::SlotManager);
    for (const cCharacter* character : characters->m_Characters)
    {
        const int wanted = character->GetRequestingItemLevel();
        const cSlot* table = character->GetTable();
        const int from = board.First(wanted);
        // A negative or absent tier comes back from the lookup as -1, so that customer is passed
        // over here.
        if (from < 0 || table == nullptr || table->GetCurrentMergeItem() != nullptr)
            continue;
        if (std::optional<sDrag> drag =
                DragIfShown(ScreenPoints::BoardSlot(from), ScreenPoints::Table(*table)))
            return drag;
    }
    return std::nullopt;
}

std::optional<BoardMoves::sDrag> BoardMoves::MergeDrag()
{
    const cMergeItemsManager* items = Main::MergeItemsManager;
    if (items == nullptr || Main::SlotManager == nullptr)
        return std::nullopt;
    const TierSlots board = FindTierSlots(*Main::SlotManager);
    // The maximum level itself is left out of the search.
    for (int tier = 0; tier < items->GetMaxLevel(); ++tier)
    {
        const int a = board.First(tier);
        const int b = board.Second(tier);
        // A second slot is recorded only after a first, so checking b covers a too.
        if (b < 0)
            continue;
        if (std::optional<sDrag> drag = DragIfShown(ScreenPoints::BoardSlot(a), ScreenPoints::BoardSlot(b)))
            return drag;
    }
    return std::nullopt;
}
