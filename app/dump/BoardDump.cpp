/*
 * Dumps the merge board and the player's cakes in one section with two independent halves. The
 * slot manager supplies "board", and the player record supplies the queue, the highest tier and
 * the owned counts. Either half can be null while the other is filled.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// One board slot: its state, the tier of the cake it holds, the table that cake is served on and
// whether the cake is still in its box.
Json SlotJson(const cSlot& slot)
{
    // Null for an empty slot; every cake field below tests for it first.
    const cMergeItem* cake = slot.GetCurrentMergeItem();
    // -1 marks "none", since 0 is itself a valid tier. An empty slot therefore gives tier -1,
    // table -1 and box false, and a cake with no earning slot gives its own tier with table -1.
    return {{"state", cSlot::StateName(slot.GetState())},
            {"tier", cake != nullptr ? cake->GetLevel() : -1},
            {"table", cake != nullptr && cake->m_EarningSlot != nullptr ? cake->m_EarningSlot->m_Index : -1},
            {"box", cake != nullptr && cake->m_CakeBox != nullptr && cake->m_CakeBox->IsBusy()}};
}
} // namespace

void RegisterBoardSection()
{
    AddSection("board",
               [](Json& out)
               {
                   const cSlotManager* slots = Main::SlotManager;
                   if (slots == nullptr)
                   {
                       // No return here, unlike the missing record below: the record's keys must
                       // still be written when there is no board.
                       out["board"] = nullptr;
                   }
                   else
                   {
                       Json board = Json::array();
                       // One entry per slot in the manager's order, empty slots included, so the
                       // position in the array matches the position in m_Slots. The entries are
                       // dereferenced unchecked and must not be null.
                       for (const cSlot* slot : slots->m_Slots)
                           board.push_back(SlotJson(*slot));
                       out["board"] = std::move(board);
                   }
                   const cSaveDataPlayer* record = Main::SaveDataPlayer();
                   if (record == nullptr)
                   {
                       // All four record keys are set to null, so they exist in the dump with or
                       // without a record.
                       out["queue"] = nullptr;
                       out["queueLength"] = nullptr;
                       out["highestTier"] = nullptr;
                       out["owned"] = nullptr;
                       return;
                   }
                   Json queue = Json::array();
                   for (const cSaveDataPlayer::cQueueItem& item : record->m_QueueItems)
                       queue.push_back({{"level", item.m_iLevel},
                                        {"box", cMergeItemBox::BoxTypeName(
                                                    static_cast<cMergeItemBox::eBoxType>(item.m_BoxType))}});
                   out["queue"] = std::move(queue);
                   // Asked of the record, not taken from the array above, so the two can be
                   // compared.
                   out["queueLength"] = record->GetQueueLength();
                   out["highestTier"] = record->GetHighestMergeItemLevel();
                   // The number of tiers comes from the item data. Without that manager it is 0
                   // and "owned" is an empty array, not null.
                   const int tiers = Main::MergeItemsManager != nullptr
                                         ? Main::MergeItemsManager->GetMergeItemDataCount()
                                         : 0;
                   Json owned = Json::array();
                   // The index in "owned" is the tier: with 3 tiers the array holds the counts of
                   // tiers 0, 1 and 2.
                   for (int tier = 0; tier < tiers; ++tier)
                       owned.push_back(record->GetTotalItemCount(tier));
                   out["owned"] = std::move(owned);
               });
}
} // namespace HeadlessDump
