/*
 * Links one table entry to its saved item: state and start time live in the player record under
 * m_ID, while price, durations and texts come from the entry. SetState with UNLOCKING stamps the
 * start, GetTimeRemaining measures from it, and Purchased and VideoWatched shorten the wait by
 * moving that start into the past. FinishTest checks for the end of the wait and opens the result
 * screen once the game is in a state to show it.
 */
#include "features/upgrades/cUpgradeLevelData.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "features/cVIPPassManager.h"
#include "floor/tables/cShopLayout.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"

namespace
{
using eState = cUpgradeManager::eState;

cSaveDataPlayer::cUpgradeItem* ItemOf(int id)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    return record != nullptr ? record->GetUpgradeItem(id) : nullptr;
}

constexpr double SECONDS_PER_HOUR = 3600.0;
} // namespace

eState cUpgradeLevelData::GetState() const
{
    const cSaveDataPlayer::cUpgradeItem* item = ItemOf(m_ID);
    // LOCKED can also mean that there is no item, so CanUnlock and cUpgrade::GetLevel look the
    // item up themselves.
    return item != nullptr ? StateOf(item->m_State) : eState::LOCKED;
}

void cUpgradeLevelData::SetState(eState state)
{
    Log::Info("cUpgradeLevelData.SetState {} {}", m_ID, static_cast<int>(state));
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr)
    {
        return;
    }
    record->SetUpgradeItemState(m_ID, static_cast<std::int32_t>(state));
    if (state == eState::UNLOCKING)
    {
        record->SetUpgradeItemUnlockStart(m_ID);
    }
}

int cUpgradeLevelData::GetUnlockTime() const
{
    if (Main::VIPPassManager != nullptr && Main::VIPPassManager->CanSkipUpgradeTimer())
    {
        return 0;
    }
    return m_UnlockTime;
}

double cUpgradeLevelData::GetTimeRemaining() const
{
    const cSaveDataPlayer::cUpgradeItem* item = ItemOf(m_ID);
    if (item == nullptr)
    {
        return NO_ITEM_TIME_REMAINING;
    }
    const DateTime start = DateTime::FromBinary(item->m_UnlockStartTime);
    const double elapsed = Clock::Now().SecondsSince(start);
    // With 3600 seconds to wait and a start 600 seconds ago, 3000 remain; past the end the result
    // is negative. GetUnlockTime is asked on each call, so a VIP pass that skips timers ends a
    // running wait at once.
    return static_cast<double>(GetUnlockTime()) - elapsed;
}

void cUpgradeLevelData::Purchased()
{
    if (cSaveDataPlayer::cUpgradeItem* item = ItemOf(m_ID))
    {
        // Only the start moves, by the full unlock time, so about 0 seconds remain; the state is
        // not touched here.
        item->m_UnlockStartTime = Clock::Now().AddSeconds(-static_cast<double>(GetUnlockTime())).ToBinary();
    }
}

void cUpgradeLevelData::VideoWatched()
{
    if (cSaveDataPlayer::cUpgradeItem* item = ItemOf(m_ID))
    {
        const DateTime start = DateTime::FromBinary(item->m_UnlockStartTime);
        // The reduction is in hours, the unlock time in seconds: a value of 2 moves the start back
        // by 7200 seconds.
        item->m_UnlockStartTime = start.AddSeconds(-m_VideoTimeReduction * SECONDS_PER_HOUR).ToBinary();
    }
}

bool cUpgradeLevelData::CanUnlock() const
{
    // The item is tested first because GetState alone would let a missing one through as LOCKED.
    return ItemOf(m_ID) != nullptr && GetState() == eState::LOCKED && Main::CurrencyManager != nullptr &&
           Main::CurrencyManager->HasCurrency(cCurrencyManager::eCurrencies::LIKES, m_Price);
}

std::string cUpgradeLevelData::GetLocalizedName(const std::string& /*forceLanguage*/) const
{
    // The game ships English only, so the current language is also the one analytics ask for.
    return cLocalization::HasTranslation(m_Name) ? std::string(cLocalization::GetTranslation(m_Name))
                                                 : std::string("error");
}

std::string cUpgradeLevelData::GetLocalizedDescription() const
{
    if (m_Description.empty() || !cLocalization::HasTranslation(m_Description))
    {
        return {};
    }
    // The effect is a fraction: 0.25 becomes 25 in the text.
    return ScreenParts::FormatTerm(m_Description, ScreenParts::NumberText(m_Effect * 100.0));
}

void cUpgradeLevelData::FinishTest()
{
    const cSaveDataPlayer::cUpgradeItem* item = ItemOf(m_ID);
    if (item == nullptr || GetState() != eState::UNLOCKING || GetTimeRemaining() > 0.0)
    {
        return;
    }
    const cGameManager* game = Main::GameManager;
    // Returning from here on leaves the saved state UNLOCKING, so a later call tries again: the
    // finish is put off, not lost.
    if (game == nullptr || (game->m_State != cGameManager::eState::TITLE_SCREEN &&
                            game->m_State != cGameManager::eState::STORE_SCREEN))
    {
        return;
    }
    if (Main::UIManager == nullptr ||
        Main::UIManager->IsPageActive(cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN))
    {
        return;
    }
    const cPopupManager* popups = Main::PopupManager;
    // Another popup holds the screen back, unless UPGRADE_UNLOCKED is shown as well.
    if (popups == nullptr ||
        (popups->IsAnyPopupShown() && !popups->IsPopupShown(cPopupManager::ePopup::UPGRADE_UNLOCKED)))
    {
        return;
    }
    if (Main::PurchaseSuccessfulScreen == nullptr)
    {
        return;
    }
    Main::PurchaseSuccessfulScreen->Show(*this);
    cEventManager::OnUpgradeTimerFinished.Raise();
}

void cUpgradeLevelData::BuildIcon()
{
    // The icon copies the entry's current fields, so it must be built again after they change.
    m_Icon.m_sName = m_Name;
    m_Icon.m_Shape = static_cast<Sprite::eShape>(cShopLayout::ShapeIndex(m_sIconShape));
    m_Icon.m_Color = Color{m_IconColor[0], m_IconColor[1], m_IconColor[2], m_IconColor[3]};
    m_Icon.m_OutlineColor = Color{0.35f, 0.2f, 0.15f, 1.0f};
}
