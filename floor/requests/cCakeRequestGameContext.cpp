/*
 * Answers the request chooser's questions by passing them on to the live managers reached through
 * Main, or to the shared random generator. The class keeps no state, and the manager pointers are
 * tested anew on each call, so an answer may change from neutral to real as managers come into
 * being. The methods don't depend on each other, except that GetQuickBuyLevel uses the highest
 * merged tier when there is no board.
 */
#include "floor/requests/cCakeRequestGameContext.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacterManager.h"
#include "interface/screens/cTitleScreen.h"

int cCakeRequestGameContext::GetHighestMergeItemLevel() const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetHighestMergeItemLevel() : 0;
}

bool cCakeRequestGameContext::IsNewLikesTutorialCompleted() const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr &&
           player->IsTutorialCompleted(static_cast<std::int32_t>(cFTUEManager::eType::NEW_LIKES));
}

int cCakeRequestGameContext::TakeSavedCustomerRequest()
{
    // GetLevel takes a result below 0 as nothing saved and goes on to its own rolls.
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetNextCustomerRequest() : -1;
}

int cCakeRequestGameContext::GetCustomersServedSinceMaxRequest() const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetCustomersServedSinceMaxRequest() : 0;
}

void cCakeRequestGameContext::MaxCakeRequested()
{
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->MaxCakeRequested();
    }
}

bool cCakeRequestGameContext::IsMergingTutorialActive() const
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::MERGING);
}

int cCakeRequestGameContext::GetMaxLevel() const
{
    return Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMaxLevel() : -1;
}

int cCakeRequestGameContext::GetMinDropLevel(int highestTier) const
{
    const cMergeItemsManager* board = Main::MergeItemsManager;
    const cMergeItemData* data = board != nullptr ? board->GetMergeItemData(highestTier) : nullptr;
    return data != nullptr ? data->GetMinDropLevel() : 0;
}

int cCakeRequestGameContext::GetQuickBuyLevel() const
{
    if (Main::MergeItemsManager != nullptr)
    {
        return Main::MergeItemsManager->GetQuickBuyLevel();
    }
    // Without the board the tier is worked out from the record: highest 12 with a setting of 4
    // gives 8. For a new player it can fall below 0, which PickQB and PickLowerThanQB raise to 0.
    const int behind = Main::GameManager != nullptr
                           ? Main::GameManager->m_Configuration.m_QuickBuyLevelBehindHighest
                           : cGameplayConfiguration().m_QuickBuyLevelBehindHighest;
    return GetHighestMergeItemLevel() - behind;
}

int cCakeRequestGameContext::NumberOfFreeSlots() const
{
    return Main::SlotManager != nullptr ? Main::SlotManager->NumberOfFreeSlots() : 0;
}

int cCakeRequestGameContext::FreeRequestSlots() const
{
    // The chooser treats 0 like the last free slot, as OwnTheCakeInGrid tests for 1 or less.
    return Main::CharacterManager != nullptr ? Main::CharacterManager->FreeRequestSlots() : 0;
}

bool cCakeRequestGameContext::CanAffordQuickBuy() const
{
    // Without the main view the cake counts as affordable, which leaves the choice to the other rules.
    return Main::TitleScreen == nullptr || Main::TitleScreen->CanAffordItem();
}

int cCakeRequestGameContext::RollPercent()
{
    // The upper bound is one past the last value, as with the list sizes the pickers pass, so the
    // roll runs from 1 to 100.
    return Random::Shared().Range(1, 101);
}

int cCakeRequestGameContext::RandomRange(int min, int max)
{
    return Random::Shared().Range(min, max);
}
