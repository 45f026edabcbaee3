/*
 * Carries a customer's request from asking to serving. GenerateRequest picks a tier, shows it
 * through ShowItemRequest and adds the likes it will earn; a cake placed on the table starts the
 * eating, and OnItemRequestFulfilled settles the request. RequestNextItem starts the round again
 * while m_RequestQueue lasts. The table events depend on m_State and do nothing in the wrong
 * state.
 */
#include "floor/customers/cCharacter.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cDestination.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cPremiumCustomerManager.h"

// What passes between a customer and its table: the cake placed, taken away or tapped, the
// request fulfilled, and the requests it asks, shows, keeps at quit and withdraws.

namespace
{
bool IsTutorialCompleted(cFTUEManager::eType type)
{
    // Without a player record the tutorial counts as completed, so GenerateRequest uses the full
    // likes rules.
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player == nullptr || player->IsTutorialCompleted(static_cast<std::int32_t>(type));
}
} // namespace

// ---- table events ----

void cCharacter::OnItemPlaced(cMergeItem* cake)
{
    if (m_State != eState::SITTING)
    {
        return;
    }
    // A missing cake or one without data gives an eating time of 0 rather than keeping the
    // previous cake's time.
    m_fEatTime =
        cake != nullptr && cake->m_CurrentData != nullptr ? cake->m_CurrentData->GetTimeToEarn() : 0.0f;
    SetState(eState::EATING);
    // A premium customer is not settled by the placing itself; ShowItemRequest does that once the
    // premium manager reports the customer fulfilled.
    if (!IsPremium())
    {
        OnItemRequestFulfilled();
    }
}

void cCharacter::OnItemRequestFulfilled()
{
    if (m_ItemRequest != nullptr)
    {
        m_ItemRequest->SetFulfilled();
    }
    if (cSlot* table = GetTable())
    {
        table->OnCustomerFulfilled(this);
    }
    if (m_bMaxTierRequest)
    {
        if (cSaveDataPlayer* player = Main::SaveDataPlayer())
        {
            player->MaxCakeServed();
        }
    }
}

void cCharacter::OnItemRemoved()
{
    if (m_State == eState::EATING)
    {
        SetState(eState::SITTING);
    }
}

void cCharacter::OnItemTapped()
{
    if (m_State != eState::EATING)
    {
        return;
    }
    cEventManager::OnCakeTapped.Raise();
    // A tap moves the timer forward and leaves m_fEatTime as it is.
    m_fTimer += Configuration().m_TapEarningReductionTime;
    BoostMood();
}

// ---- requests ----

void cCharacter::GenerateRequest()
{
    m_bMaxTierRequest = false;
    if (m_Destination == nullptr)
    {
        return;
    }
    std::int32_t tier = Main::CakeRequestManager != nullptr ? Main::CakeRequestManager->GetLevel(false) : 0;
    const cMergeItemsManager* board = Main::MergeItemsManager;
    if (board != nullptr && tier > board->GetMaxLevel())
    {
        Log::Warning("Item Request invalid : {}", tier);
        tier = board->GetQuickBuyLevel();
    }
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // Compared after the fallback above, so the tier actually shown decides. With 7 as the highest
    // merged tier, a request for 8 counts and one for 7 does not.
    m_bMaxTierRequest = player != nullptr && tier > player->GetHighestMergeItemLevel();
    ShowItemRequest(tier, m_Destination->m_RequestPositionIndex);
    if (IsTutorialCompleted(cFTUEManager::eType::NEW_LIKES))
    {
        if (m_bMaxTierRequest)
        {
            m_CurrentLikes += m_Likes.m_MaxRequestLikes;
        }
        else
        {
            const int lowest = static_cast<int>(m_Likes.m_LikesRange[0]);
            const int highest = static_cast<int>(m_Likes.m_LikesRange[1]);
            // The + 1 makes the highest value reachable: the default range of 1 to 2 calls
            // Range(1, 3), which gives 1 or 2.
            m_CurrentLikes += Random::Shared().Range(lowest, highest + 1);
        }
    }
    else
    {
        // Set, not added: until the tutorial is completed the customer holds one like however many
        // requests it makes.
        m_CurrentLikes = 1;
    }
}

bool cCharacter::RequestNextItem()
{
    if (m_RequestQueue <= 0)
    {
        return false;
    }
    --m_RequestQueue;
    GenerateRequest();
    SetState(eState::SITTING);
    if (cSlot* table = GetTable())
    {
        table->ReturnToCurrentSlot(true);
    }
    return true;
}

void cCharacter::ShowItemRequest(std::int32_t tier, std::int32_t positionIndex)
{
    if (m_ItemRequest == nullptr)
    {
        return;
    }
    m_ItemRequest->Show(tier, positionIndex);
    if (IsPremium() && Main::PremiumCustomerManager != nullptr &&
        Main::PremiumCustomerManager->IsCustomerFulfilled())
    {
        OnItemRequestFulfilled();
    }
}

bool cCharacter::IsRequestingItemLevel(std::int32_t tier) const
{
    // The test for tier >= 0 keeps a caller's -1 from matching the -1 that stands for no open
    // request.
    return GetRequestingItemLevel() == tier && tier >= 0;
}

std::int32_t cCharacter::GetRequestingItemLevel() const
{
    if (m_ItemRequest == nullptr || !CanLeave() || !m_ItemRequest->IsShown() || m_ItemRequest->IsFulfilled())
    {
        return -1;
    }
    return m_ItemRequest->GetRequestedItemLevel();
}

void cCharacter::SaveItemRequest() const
{
    if (m_ItemRequest == nullptr || (m_State != eState::SITTING && m_State != eState::EATING))
    {
        return;
    }
    // The bubble keeps only an open request: an eating customer's fulfilled one is not asked again.
    m_ItemRequest->SaveRequest();
}

void cCharacter::HideLargeRequest(const cMergeItemRequest* ignore)
{
    // A null ignore spares nobody, so every customer asked hides its large request.
    if (m_ItemRequest != nullptr && m_ItemRequest != ignore)
    {
        m_ItemRequest->HideLargeRequest();
    }
}
