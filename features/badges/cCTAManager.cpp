/*
 * Works out which attention badges are on and pushes the result to every registered cCTAItem. A
 * refresh gathers the game's state into one cInputs, runs each badge's type through Rule and hands
 * the outcome to the badge. Level and multiplier events refresh at once, while ShouldCheckCTA
 * starts a countdown that Update runs down before refreshing. Badges are held as plain pointers,
 * valid only between their register and deregister calls.
 */
#include "features/badges/cCTAManager.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Time.h"
#include "features/badges/cCTAItem.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreManager.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEManager.h"

#include <algorithm>

namespace
{
using eCTAType = cCTAManager::eCTAType;

constexpr float CHECK_DELAY = 1.0f; // seconds from a statistic's increase to the refresh

constexpr EnumName<eCTAType> TYPE_NAMES[] = {
    {eCTAType::CAKE_SHOP_BUTTON, "CAKE_SHOP_BUTTON"},
    {eCTAType::MISSION_BUTTON, "MISSION_BUTTON"},
    {eCTAType::DAILY_MISSION_TAB, "DAILY_MISSION_TAB"},
    {eCTAType::UNUSED, "UNUSED"},
    {eCTAType::MISSION_TAB, "MISSION_TAB"},
    {eCTAType::SPINNER, "SPINNER"},
};

// The wheel's data: the page's when it exists, else the file's defaults.
const cSpinnerData& WheelData()
{
    // Lives for the whole run, because the function hands out a reference to it while no wheel
    // page exists.
    static const cSpinnerData defaults;
    return Main::SpinnerScreen != nullptr ? Main::SpinnerScreen->m_Data : defaults;
}
} // namespace

const char* cCTAManager::TypeName(eCTAType type)
{
    return EnumNames::Name(TYPE_NAMES, type, "UNUSED");
}

cCTAManager::cBadge cCTAManager::Rule(eCTAType type, const cInputs& in)
{
    switch (type)
    {
    case eCTAType::CAKE_SHOP_BUTTON:
        // Below the store tier neither the free nor the new cake counts. With a highest level of
        // 7, 4 levels behind and a store tier of 3, the shop tier is 3 and the badge may show; at
        // level 6 it is 2 and stays off.
        if (in.m_iShopCoinsTier < in.m_iFreeVideoStoreTier)
        {
            return {};
        }
        return {in.m_bFreeVideoCake || in.m_bNewCakeCTA, in.m_bFreeVideoCake};
    case eCTAType::MISSION_BUTTON:
        return {in.m_bStandardToCollect || in.m_bDailyToCollect, false};
    case eCTAType::DAILY_MISSION_TAB:
        // The tutorial silences the two tab badges only; the mission button's badge above ignores
        // it.
        return {in.m_bDailyToCollect && !in.m_bMissionsTutorial, false};
    case eCTAType::MISSION_TAB:
        return {in.m_bStandardToCollect && !in.m_bMissionsTutorial, false};
    case eCTAType::SPINNER:
        return {in.m_iSpinsUsed < in.m_iSpinsPerRefresh, false};
    case eCTAType::UNUSED:
        break;
    }
    return {};
}

cCTAManager::cInputs cCTAManager::GatherInputs()
{
    // Must come before the record is read below: ending a finished period can change the spins
    // used, and the spinner rule would otherwise judge the old count.
    CheckSpinnerButton();
    cInputs in;
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    in.m_iFreeVideoStoreTier = configuration.m_iFreeVideoStoreTier;
    if (Main::MissionScreen != nullptr)
    {
        in.m_bStandardToCollect = Main::MissionScreen->AnyMissionsNeedCollecting(false);
        in.m_bDailyToCollect = Main::MissionScreen->AnyMissionsNeedCollecting(true);
    }
    in.m_bMissionsTutorial =
        Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(cFTUEManager::eType::MISSIONS);
    in.m_bFreeVideoCake = Main::StoreManager != nullptr && Main::StoreManager->CanShowFreeItem();
    // Without a record the defaults stand: shop tier 0, no new cake and 0 spins used.
    if (const cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        in.m_iShopCoinsTier = record->GetHighestMergeItemLevel() - configuration.m_ShopLevelBehindHighest;
        in.m_bNewCakeCTA = record->m_bNewCakeCTA;
        in.m_iSpinsUsed = record->m_iSpinnerSpinsSinceLastRefresh;
    }
    in.m_iSpinsPerRefresh = WheelData().m_iSpinsPerRefresh;
    return in;
}

void cCTAManager::RegisterCTAItem(cCTAItem* item)
{
    if (item != nullptr && std::find(m_Items.begin(), m_Items.end(), item) == m_Items.end())
    {
        m_Items.push_back(item);
    }
}

void cCTAManager::DeRegisterCTAItem(cCTAItem* item)
{
    std::erase(m_Items, item);
}

void cCTAManager::RefreshItems()
{
    const cInputs inputs = GatherInputs();
    // Walks m_Items directly, so nothing that SetActive sets off may register or deregister a
    // badge; that could invalidate the loop's iterators.
    for (cCTAItem* item : m_Items)
    {
        const cBadge badge = Rule(item->m_Type, inputs);
        item->SetActive(badge.m_bOn, badge.m_bFree);
    }
}

void cCTAManager::ShouldCheckCTA()
{
    // A running countdown is not restarted, so frequent asks cannot put the refresh off: asks at 0
    // s and 0.6 s are both answered at about 1 s.
    if (m_fCheckDelay <= 0.0f)
    {
        m_fCheckDelay = CHECK_DELAY;
    }
    WakeFrameSteps();
}

void cCTAManager::CheckSpinnerButton()
{
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        cSpinnerScreen::RefreshVideoSpins(*record, Clock::Now(), WheelData().m_nRefreshDuration);
    }
}

void cCTAManager::Awake()
{
    Main::CTAManager = this;
    // Each handler added here needs its Remove in OnDestroy, or the event would keep calling a
    // destroyed manager.
    cEventManager::OnXPLevelChanged.Add(this, &cCTAManager::OnEvent);
    cEventManager::OnBonusMultiplierChanged.Add(this, &cCTAManager::OnEvent);
}

void cCTAManager::OnDestroy()
{
    cEventManager::OnXPLevelChanged.Remove(this, &cCTAManager::OnEvent);
    cEventManager::OnBonusMultiplierChanged.Remove(this, &cCTAManager::OnEvent);
    if (Main::CTAManager == this)
    {
        Main::CTAManager = nullptr;
    }
}

void cCTAManager::Update()
{
    if (m_fCheckDelay <= 0.0f)
    {
        SleepFrameSteps(); // until the next ShouldCheckCTA
        return;
    }
    m_fCheckDelay -= Time::DeltaTime();
    if (m_fCheckDelay <= 0.0f)
    {
        // Cleared before the refresh, so that an ask made during it starts a new countdown instead
        // of being wiped out.
        m_fCheckDelay = 0.0f;
        RefreshItems();
    }
}
