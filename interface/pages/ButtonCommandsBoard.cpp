// The commands of the board: the balloon's pop, its mystery boxes bought with gems and the locked
// quick-buy button. The balloon's rewarded video is with the advert offers (services).

#include "core/Main.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "features/shop/cStoreScreen.h"
#include "features/spinner/cBalloonController.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "interface/screens/cTitleScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <array>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using eState = cGameManager::eState;

// The balloon over the main view: a tap pops it (when the title screen is in front).
void BalloonScreenEnter(cButton&)
{
    if (Main::TitleScreen == nullptr)
    {
        return;
    }
    // The balloon controller is looked up on the title screen's own object on each press; if it
    // has none, the tap does nothing.
    if (auto* balloon = Main::TitleScreen->GetGameObject()->GetComponent<cBalloonController>())
    {
        balloon->PopBalloon();
    }
}

void BalloonScreenExit(cButton&)
{
    BottomBar(eState::TITLE_SCREEN);
}

// Payment comes first: a refused draw leaves the items, the screen state, the statistic and the
// analytics event untouched.
void BalloonPurchase(cButton&)
{
    if (Main::GameManager == nullptr)
    {
        return;
    }
    // Read once, so the amount charged and the amount reported to analytics are the same.
    const int cost = Main::GameManager->m_Configuration.m_BalloonMysteryBoxCost;
    if (!PayGems(cost, "Balloon Mystery Boxes"))
    {
        return;
    }
    if (Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->GiveBalloonItems();
    }
    BottomBar(eState::TITLE_SCREEN);
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::BALLOON_GEM_PURCHASE, 1, true);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::BALLOON, "BalloonCost",
                                       cost, cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
}

// Pressing the locked button may start a tutorial, and is counted on the player record either way.
void QbDisabled(cButton&)
{
    const bool onTitle = Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen();
    const bool canAfford = Main::StoreScreen != nullptr && Main::StoreScreen->CanAffordSomething();
    // AnyTutorialActive is also false when there is no tutorial manager, so the pointer still
    // needs its own check before the call. The tutorial starts only on the title screen, with no
    // other one running, and while the store has something the player can afford.
    if (!AnyTutorialActive() && onTitle && canAfford && Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ActivateTutorial(cFTUEManager::eType::CANT_AFFORD_QB);
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // The press is counted by this call, so it must run even without analytics; its result
        // decides whether the event is sent.
        if (player->IncreaseQuickBuyButtonPressedWithoutEnoughCoins())
        {
            if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
            {
                analytics->PressedQuickBuyWithInsufficientCoins();
            }
        }
    }
}

// Built at compile time, with the array's length taken from the list, so a new command needs only
// its function and a row here.
constexpr std::array ROWS = {
    Row(B::BALLOON_SCREEN_ENTER, "BALLOON_SCREEN_ENTER", BalloonScreenEnter),
    Row(B::BALLOON_SCREEN_EXIT, "BALLOON_SCREEN_EXIT", BalloonScreenExit),
    Row(B::BALLOON_PURCHASE, "BALLOON_PURCHASE", BalloonPurchase),
    Row(B::QB_DISABLED, "QB_DISABLED", QbDisabled),
};
} // namespace

// The span refers to the static array above and copies nothing, so it stays valid for as long as
// the program runs.
Rows Board()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
