#include "app/play/BoardMoves.h"

#include "app/play/ScreenPoints.h"
#include "core/Main.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"

namespace
{
std::optional<BoardMoves::sDrag> DragIfShown(const std::optional<Vec2>& start, const std::optional<Vec2>& end)
{
    if (!start || !end || !ScreenPoints::OnScreen(*start) || !ScreenPoints::OnScreen(*end))
        return std::nullopt;
    return BoardMoves::sDrag{*start, *end};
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
        if (i != skip && cake != nullptr && slot->GetState() == cSlot::eState::OCCUPIED &&
            cake->GetLevel() == tier && !cake->IsBusy(true) && !cake->HasEarningSlot())
            return i;
    }
    return -1;
}

std::optional<BoardMoves::sDrag> BoardMoves::ServeDrag()
{
    const cCharacterManager* characters = Main::CharacterManager;
    if (characters == nullptr)
        return std::nullopt;
    for (const cCharacter* character : characters->m_Characters)
    {
        const int wanted = character->GetRequestingItemLevel();
        const cSlot* table = character->GetTable();
        const int from = wanted >= 0 ? SlotHolding(wanted) : -1;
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
    const cMergeItemsManager* board = Main::MergeItemsManager;
    if (board == nullptr)
        return std::nullopt;
    for (int tier = 0; tier < board->GetMaxLevel(); ++tier)
    {
        const int a = SlotHolding(tier);
        const int b = a >= 0 ? SlotHolding(tier, a) : -1;
        if (b < 0)
            continue;
        if (std::optional<sDrag> drag = DragIfShown(ScreenPoints::BoardSlot(a), ScreenPoints::BoardSlot(b)))
            return drag;
    }
    return std::nullopt;
}
