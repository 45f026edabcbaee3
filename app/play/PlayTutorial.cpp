#include "app/play/PlayTutorial.h"

#include "app/play/BoardMoves.h"

#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "features/chef/cChefManager.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/cTitleScreen.h"

#include <algorithm>

namespace
{
using eContinueType = cFTUEManager::eContinueType;
using eFTUEButton = cFTUEManager::eFTUEButton;
using B = cButton::eButton;

int BoardSlotCount()
{
    return Main::SlotManager != nullptr ? static_cast<int>(Main::SlotManager->m_Slots.size()) : 0;
}

const cMergeItem* CakeOn(int index)
{
    const cSlot* slot = Main::SlotManager != nullptr ? Main::SlotManager->GetSlot(index) : nullptr;
    return slot != nullptr ? slot->GetCurrentMergeItem() : nullptr;
}

bool InState(cGameManager::eState state)
{
    return Main::GameManager != nullptr && Main::GameManager->m_State == state;
}

bool PopupShown()
{
    return Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown();
}

std::optional<Vec2> ObjectPoint(const GameObject* object)
{
    return object != nullptr ? ScreenPoints::VisibleObject(*object) : std::nullopt;
}

// Where the player presses for the button a stage waits for.
std::optional<Vec2> AwaitedButtonPoint(ScreenPoints::ButtonFinder& buttons, eFTUEButton button)
{
    switch (button)
    {
    case eFTUEButton::QUICK_BUY:
        return Main::TitleScreen != nullptr ? ObjectPoint(Main::TitleScreen->m_QuickBuyButton) : std::nullopt;
    case eFTUEButton::SHOP_BUTTON:
        // The stage ends as the shop page comes in: a shop already open is left first.
        if (InState(cGameManager::eState::STORE_SCREEN))
            return buttons.VisibleButton(B::STORE_LEAVE);
        return InState(cGameManager::eState::TITLE_SCREEN) ? buttons.VisibleButton(B::STORE_ENTER)
                                                           : std::nullopt;
    case eFTUEButton::STORE_CAKE_BUTTON:
    {
        const cStoreItemCard* card =
            Main::StoreScreen != nullptr ? Main::StoreScreen->GetFTUEItem() : nullptr;
        return card != nullptr ? ObjectPoint(card->m_CoinButtonHolder) : std::nullopt;
    }
    case eFTUEButton::BOOSTS_TAB:
        return Main::StoreScreen != nullptr
                   ? ObjectPoint(Main::StoreScreen->GetGameObject()->FindChild("BoostsTabButton"))
                   : std::nullopt;
    case eFTUEButton::UPGRADE_CTA_BUTTON:
        return buttons.VisibleButton(B::STORE_ENTER_LIKES);
    case eFTUEButton::UPGRADE_SHOP_BUTTON:
        return buttons.VisibleButton(B::STORE_UPGRADE_BUY);
    case eFTUEButton::UPGRADE_SPEND_GEMS:
        return buttons.VisibleButton(B::UPGRADE_UNLOCKED_POPUP_SKIP);
    case eFTUEButton::MISSIONS_BUTTON:
        return InState(cGameManager::eState::TITLE_SCREEN) ? buttons.VisibleButton(B::MISSION_SCREEN_ENTER)
                                                           : std::nullopt;
    case eFTUEButton::DAILY_MISSIONS_TAB:
        return buttons.VisibleButton(B::MISSION_TAB_DAILY);
    case eFTUEButton::MISSION_COLLECT_BUTTON:
        return buttons.VisibleButton(B::MISSION_COLLECT);
    case eFTUEButton::NONE:
        break;
    }
    return std::nullopt;
}
// The main view's button that opens the page an awaited button is on; none for the others.
std::optional<B> PageButtonFor(eFTUEButton button)
{
    switch (button)
    {
    case eFTUEButton::STORE_CAKE_BUTTON:
    case eFTUEButton::BOOSTS_TAB:
        return B::STORE_ENTER;
    case eFTUEButton::UPGRADE_SHOP_BUTTON:
        return B::STORE_ENTER_LIKES;
    case eFTUEButton::DAILY_MISSIONS_TAB:
    case eFTUEButton::MISSION_COLLECT_BUTTON:
        return B::MISSION_SCREEN_ENTER;
    default:
        return std::nullopt;
    }
}
} // namespace

bool PlayTutorial::TapWhereShown(const std::optional<Vec2>& point)
{
    if (!point || !ScreenPoints::OnScreen(*point))
        return false;
    m_Hands.m_Tap(*point);
    ++m_iMoves;
    return true;
}

bool PlayTutorial::FollowStage()
{
    const cFTUEManager* tutorial = Main::FTUEManager;
    if (tutorial == nullptr)
        return false;
    if (tutorial->m_CurrentType == cFTUEManager::NO_TUTORIAL)
        return BuyWhileBoxesWait();
    const char* name = cFTUEManager::TypeName(tutorial->m_CurrentType);
    if (name != nullptr && (m_Seen.empty() || m_Seen.back() != name))
        m_Seen.emplace_back(name);
    switch (tutorial->m_CurrentContinueType)
    {
    case eContinueType::TAP_TO_CONTINUE:
        return ContinueChef();
    case eContinueType::BUTTON:
        return PressAwaitedButton();
    case eContinueType::DRAG_TO_BAKERY:
        return !PopupShown() && ServeAskedCake();
    case eContinueType::MERGE:
        return PopupShown() ? ShareNewCake() : MergeEqualCakes();
    case eContinueType::COLLECT_LIKE:
        return !PopupShown() && CollectLike();
    case eContinueType::CAKE_TIME_REDUCED:
        return !PopupShown() && TapEatenCake();
    case eContinueType::ON_CUSTOMER_READY:
    case eContinueType::ON_LIKE_SPAWN:
    case eContinueType::ON_FINGER_AND_CHEF_GONE:
    case eContinueType::TWO_SECOND_STORE_TIME_DELAY:
    case eContinueType::ON_CUSTOMER_EATING:
        // The game brings the next stage by itself; the player waits, unless a popup is in the way.
        if (PopupShown())
            return false;
        m_Hands.m_Frames(1);
        return true;
    default:
        // The badge, the unlock popup and the reward popup come from the player's other moves.
        return false;
    }
}

bool PlayTutorial::ContinueChef()
{
    // The chef's line ends with a tap on his page's continue button, as a player's would; while the
    // button is not on screen yet the player waits.
    const cChefManager* chef = Main::ChefManager;
    if (chef == nullptr || !chef->TapToContinue())
        return false;
    return TapWhereShown(m_Hands.m_Buttons->VisibleButton(B::CHEF_CONTINUE));
}

bool PlayTutorial::ShareNewCake()
{
    // While a tutorial runs the new cake's popup keeps its continue button away and the chef points
    // at the share reward: the share button is the player's way on.
    // The player waits until the chef has finished pointing it out (his line ends once the popup
    // has come in), as a tap on a page still moving in reaches nothing.
    const cPopupManager* popups = Main::PopupManager;
    if (popups == nullptr || popups->m_CurrentPopup != cPopupManager::ePopup::NEW_TIER ||
        m_Hands.m_Buttons->VisibleButton(B::NEW_TIER_EXIT))
        return false;
    const cChefManager* chef = Main::ChefManager;
    if (chef != nullptr && chef->IsShown() && chef->State() == cChefScreen::eState::TALKING)
    {
        m_Hands.m_Frames(1);
        return true;
    }
    return TapWhereShown(m_Hands.m_Buttons->VisibleButton(B::NEW_TIER_SHARE));
}

bool PlayTutorial::PressAwaitedButton()
{
    const eFTUEButton button = Main::FTUEManager->m_CurrentFTUEButton;
    // The unlock popup's gem button is the one press made while a popup is up.
    if (PopupShown() && button != eFTUEButton::UPGRADE_SPEND_GEMS)
        return false;
    if (TapWhereShown(AwaitedButtonPoint(*m_Hands.m_Buttons, button)))
    {
        m_iButtonWaitFrames = 0;
        return true;
    }
    // A button on the shop or the missions page: from the main view the player opens that page
    // again (another move may have closed it); while the page comes in the player waits for it, a
    // few seconds at most.
    const std::optional<B> page = PageButtonFor(button);
    if (!page)
        return false;
    if (InState(cGameManager::eState::TITLE_SCREEN) && TapWhereShown(m_Hands.m_Buttons->VisibleButton(*page)))
    {
        m_iButtonWaitFrames = 0;
        return true;
    }
    if (++m_iButtonWaitFrames > BUTTON_WAIT_FRAMES)
        return false;
    m_Hands.m_Frames(1);
    return true;
}

bool PlayTutorial::ServeAskedCake()
{
    if (const std::optional<BoardMoves::sDrag> drag = BoardMoves::ServeDrag())
    {
        m_Hands.m_Drag(drag->m_Start, drag->m_End);
        ++m_iMoves;
        return true;
    }
    return OpenBox();
}

bool PlayTutorial::MergeEqualCakes()
{
    if (const std::optional<BoardMoves::sDrag> drag = BoardMoves::MergeDrag())
    {
        m_Hands.m_Drag(drag->m_Start, drag->m_End);
        ++m_iMoves;
        return true;
    }
    // The pair is still arriving or boxed: open a box, or wait for the cakes to settle.
    return OpenBox() || (m_Hands.m_Frames(1), true);
}

bool PlayTutorial::OpenBox()
{
    for (int i = 0; i < BoardSlotCount(); ++i)
    {
        const cMergeItem* cake = CakeOn(i);
        if (cake != nullptr && cake->m_CakeBox != nullptr && cake->m_CakeBox->IsBusy() &&
            !cake->m_CakeBox->IsOpening() && TapWhereShown(ScreenPoints::BoardSlot(i)))
        {
            return true;
        }
    }
    return false;
}

bool PlayTutorial::CollectLike()
{
    const cPickupManager* pickups = Main::PickupManager;
    if (pickups == nullptr)
        return false;
    for (const cCollectableLike* like : pickups->m_CollectableLikesActiveList)
    {
        if (like->m_Type != cCollectableLike::eType::LIKE || !like->m_bAsleep)
            continue;
        if (const std::optional<Vec3> screen =
                PickupSpace::ShopToScreen(like->GetGameObject()->WorldPosition()))
        {
            if (TapWhereShown(Vec2{screen->x, screen->y}))
                return true;
        }
    }
    // The like is still falling: wait for it to land.
    m_Hands.m_Frames(1);
    return true;
}

bool PlayTutorial::TapEatenCake()
{
    for (int i = 0; i < BoardSlotCount(); ++i)
    {
        const cMergeItem* cake = CakeOn(i);
        if (cake != nullptr && cake->HasEarningSlot() && TapWhereShown(ScreenPoints::BoardSlot(i)))
            return true;
    }
    return false;
}

bool PlayTutorial::BuyWhileBoxesWait()
{
    // The idle hint the game shows here points at the quick-buy button: with the boxes held back
    // until a later tutorial, buying is how the board fills.
    const cFTUEManager* tutorial = Main::FTUEManager;
    const cSlotManager* slots = Main::SlotManager;
    if (tutorial->CanSpawnBoxes() || tutorial->IsAnyTutorialActive() || slots == nullptr ||
        slots->NumberOfFreeSlots() < 2 || Main::TitleScreen == nullptr ||
        !Main::TitleScreen->CanAffordItem() || Main::GameManager == nullptr ||
        !Main::GameManager->IsOnTitleScreen())
    {
        return false;
    }
    return TapWhereShown(ObjectPoint(Main::TitleScreen->m_QuickBuyButton));
}
