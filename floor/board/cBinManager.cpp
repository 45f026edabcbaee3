/*
 * Decides whether the finger is over the bin and pays the refund for a cake dropped there.
 * UpdateHover passes its finding on to the registered cBinItem, and RemoveItem credits the coins
 * before it triggers the popup, feedback and analytics.
 */
#include "floor/board/cBinManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "floor/board/BoardCalls.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemData.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "services/analytics/cAnalyticsManager.h"

void cBinManager::Awake()
{
    Main::BinManager = this;
}

void cBinManager::OnDestroy()
{
    // Clears the global only if it still points here, so a manager that took over in Awake stays
    // reachable.
    if (Main::BinManager == this)
        Main::BinManager = nullptr;
}

bool cBinManager::UpdateHover(std::span<const RaycastResult> hits)
{
    bool hovering = false;
    for (const RaycastResult& hit : hits)
    {
        // The touch target is a child of the bin, so the component is looked for on the hit
        // object's parent.
        const GameObject* parent = hit.m_GameObject != nullptr ? hit.m_GameObject->Parent() : nullptr;
        if (parent != nullptr && parent->GetComponent<cBinItem>() != nullptr)
        {
            hovering = true;
            break;
        }
    }
    if (m_Bin != nullptr)
        m_Bin->SetHoverState(hovering ? cBinItem::eState::HOVERING : cBinItem::eState::IDLE);
    return hovering;
}

void cBinManager::RemoveItem(cMergeItem* cake)
{
    if (cake == nullptr || cake->m_CurrentData == nullptr)
        return;
    // Half is used when there is no game manager: a starting price of 200 then refunds 100.
    const float share =
        Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_fStartingPricePercentage : 0.5f;
    const cCurrencyTier refund = cake->m_CurrentData->m_StartingPrice * share;
    if (Main::CurrencyManager != nullptr)
        Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, refund);
    if (Main::CoinSpaffManager != nullptr && m_Bin != nullptr)
    {
        // The floating amount a little below the bin: 0.2 world units, whatever the bin's size.
        Vec3 position = m_Bin->GetPosition();
        position.y -= REFUND_POPUP_DROP;
        Main::CoinSpaffManager->ActivateCoinSpaff(refund.GenerateText(true), position);
    }
    BoardCalls::Stat(cSaveDataStats::eStats::ITEMS_DROPPED_IN_BIN);
    BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::DROPPED_IN_BIN);
    BoardCalls::Sound(cAudioManager::eSound::TRASH_CAKE);
    // Lasts until the next UpdateHover, which sets HOVERING or IDLE again.
    if (m_Bin != nullptr)
        m_Bin->SetHoverState(cBinItem::eState::REMOVAL);
    // The level is read last, so the caller must keep the cake intact until this method returns.
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        analytics->TrashUsed(cake->GetLevel());
}
