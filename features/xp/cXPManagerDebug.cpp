#include "features/xp/cXPManager.h"

// The developer cake gift, apart from the XP levels so that the levels do not need the board.

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "floor/board/cMergeItemsManager.h"

void cXPManager::DebugSpawnHighestCake()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr || Main::MergeItemsManager == nullptr)
    {
        return;
    }
    Main::MergeItemsManager->GiveItem(record->GetHighestMergeItemLevel(), cMergeItemBox::eBoxType::MYSTERY);
}
