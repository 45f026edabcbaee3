#include "app/play/PlayShop.h"

#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cBinManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using eButtonType = cStoreItemCard::eButtonType;

// Seconds between shop visits when the last one bought nothing, and at least between any two.
constexpr double RETRY_SECONDS = 20.0;
constexpr double VISIT_SECONDS = 2.0;
// Free board slots needed to buy a cake nobody asks for: room stays for boxes and merges.
constexpr int SPARE_SLOTS = 4;
constexpr double PAGE_LIMIT_SECONDS = 4.0;

// Cakes of that tier on the board (not on a table), settled or arriving.
int BoardCakesOf(int tier)
{
    const cSlotManager* slots = Main::SlotManager;
    int count = 0;
    for (const cSlot* slot : slots != nullptr ? slots->m_Slots : std::vector<cSlot*>{})
    {
        const cMergeItem* cake = slot->GetCurrentMergeItem();
        if (cake != nullptr && cake->GetLevel() == tier && !cake->HasEarningSlot())
        {
            ++count;
        }
    }
    return count;
}

// BoardCakesOf for every tier, from one walk over the board: a choice asks for many tiers in turn,
// and the board does not change while it chooses.
class BoardCakeCounts
{
public:
    BoardCakeCounts()
    {
        if (Main::SlotManager == nullptr)
            return;
        for (const cSlot* slot : Main::SlotManager->m_Slots)
        {
            const cMergeItem* cake = slot->GetCurrentMergeItem();
            if (cake == nullptr || cake->HasEarningSlot() || cake->GetLevel() < 0)
                continue;
            const auto tier = static_cast<std::size_t>(cake->GetLevel());
            if (tier >= m_Counts.size())
                m_Counts.resize(tier + 1, 0);
            ++m_Counts[tier];
        }
    }

    int Of(int tier) const
    {
        if (tier < 0)
            return BoardCakesOf(tier);
        return tier < static_cast<int>(m_Counts.size()) ? m_Counts[static_cast<std::size_t>(tier)] : 0;
    }

private:
    std::vector<int> m_Counts;
};

const cStoreItemCard* Card(int tier)
{
    const cStoreScreen* shop = Main::StoreScreen;
    if (shop == nullptr || tier < 0 || tier >= static_cast<int>(shop->m_StoreItemCards.size()))
    {
        return nullptr;
    }
    return shop->m_StoreItemCards[static_cast<std::size_t>(tier)];
}

// The card sells now for what the player holds: coins it can afford, or gems it has.
bool Payable(const cStoreItemCard& card, bool gemsAllowed)
{
    switch (card.GetButtonState())
    {
    case eButtonType::COINS:
        return card.CanAfford();
    case eButtonType::GEMS:
        return gemsAllowed && Main::Gems != nullptr && Main::Gems->BalanceToReport() >= card.m_GemPrice;
    default:
        return false;
    }
}

bool OnTitle()
{
    return Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen() &&
           (Main::PopupManager == nullptr || !Main::PopupManager->IsAnyPopupShown()) &&
           (Main::UIManager == nullptr || !Main::UIManager->IsTransitioning());
}

bool ShopShown()
{
    return Main::UIManager != nullptr && Main::UIManager->IsPageActive(cPage::ePage::STORE_SCREEN) &&
           !Main::UIManager->IsTransitioning() && Main::StoreScreen != nullptr;
}

int BoughtOf(int tier)
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player != nullptr ? player->GetMergeItemBuyCounter(tier) : 0;
}
} // namespace

bool PlayShop::FramesUntil(const std::function<bool()>& condition, double seconds)
{
    const int limit = static_cast<int>(std::ceil(seconds / m_Hands.m_fFrameSeconds));
    for (int i = 0; i < limit; ++i)
    {
        if (condition())
        {
            return true;
        }
        m_Hands.m_Frames(1);
    }
    return condition();
}

int PlayShop::ChooseTier() const
{
    const cSlotManager* slots = Main::SlotManager;
    if (slots == nullptr || Main::StoreScreen == nullptr || !slots->AnyFreeSlots())
    {
        return -1;
    }
    const BoardCakeCounts onBoard;
    // The lowest tier a seated customer asks for that the board lacks.
    int wanted = -1;
    if (const cCharacterManager* characters = Main::CharacterManager)
    {
        for (const cCharacter* character : characters->m_Characters)
        {
            const int tier = character->GetRequestingItemLevel();
            const cStoreItemCard* card = Card(tier);
            if (tier >= 0 && character->GetTable() != nullptr && onBoard.Of(tier) == 0 && card != nullptr &&
                Payable(*card, true) && (wanted < 0 || tier < wanted))
            {
                wanted = tier;
            }
        }
    }
    if (wanted >= 0)
    {
        return wanted;
    }
    // Else a cake that makes a pair with a lone one on the board, the highest such.
    const std::vector<cStoreItemCard*>& cards = Main::StoreScreen->m_StoreItemCards;
    for (int tier = static_cast<int>(cards.size()) - 1; tier >= 0; --tier)
    {
        if (onBoard.Of(tier) == 1 &&
            cards[static_cast<std::size_t>(tier)]->GetButtonState() == eButtonType::COINS &&
            Payable(*cards[static_cast<std::size_t>(tier)], false))
        {
            return tier;
        }
    }
    if (slots->NumberOfFreeSlots() < SPARE_SLOTS)
    {
        return -1;
    }
    // Else the best cake the coins buy.
    for (int tier = static_cast<int>(cards.size()) - 1; tier >= 0; --tier)
    {
        if (cards[static_cast<std::size_t>(tier)]->GetButtonState() == eButtonType::COINS &&
            Payable(*cards[static_cast<std::size_t>(tier)], false))
        {
            return tier;
        }
    }
    return -1;
}

bool PlayShop::MakeRoom()
{
    const cSlotManager* slots = Main::SlotManager;
    const cBinItem* bin = Main::BinManager != nullptr ? Main::BinManager->m_Bin : nullptr;
    if (slots == nullptr || bin == nullptr || slots->AnyFreeSlots() || !OnTitle())
    {
        return false;
    }
    std::vector<int> asked;
    if (const cCharacterManager* characters = Main::CharacterManager)
    {
        for (const cCharacter* character : characters->m_Characters)
        {
            asked.push_back(character->GetRequestingItemLevel());
        }
    }
    // Only a board that is settled and stuck: every cake out of its box, no pair that can merge (two
    // cakes of the top tier cannot), none asked for.
    const int topTier = Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMaxLevel() : -1;
    const BoardCakeCounts onBoard;
    int lowest = -1;
    int lowestTier = 0;
    for (int i = 0; i < static_cast<int>(slots->m_Slots.size()); ++i)
    {
        const cSlot* slot = slots->m_Slots[static_cast<std::size_t>(i)];
        const cMergeItem* cake = slot->GetCurrentMergeItem();
        if (cake == nullptr || cake->HasEarningSlot())
        {
            continue;
        }
        const int tier = cake->GetLevel();
        if (cake->IsBusy(true) || (tier != topTier && onBoard.Of(tier) > 1) ||
            std::find(asked.begin(), asked.end(), tier) != asked.end())
        {
            return false;
        }
        if (lowest < 0 || tier < lowestTier)
        {
            lowest = i;
            lowestTier = tier;
        }
    }
    const std::optional<Vec2> from = lowest >= 0 ? ScreenPoints::BoardSlot(lowest) : std::nullopt;
    const Vec2 to = BoardSpace::WorldToScreen(bin->GetPosition());
    if (!from || !ScreenPoints::OnScreen(*from) || !ScreenPoints::OnScreen(to))
    {
        return false;
    }
    m_Hands.m_Drag(*from, to);
    ++m_iCakesBinned;
    return true;
}

bool PlayShop::LeaveShop()
{
    if (!ShopShown() || (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown()))
    {
        return false;
    }
    const std::optional<Vec2> close = m_Hands.m_Buttons->VisibleButton(cButton::eButton::STORE_LEAVE);
    if (!close)
    {
        return false;
    }
    m_Hands.m_Tap(*close);
    FramesUntil([] { return Main::GameManager == nullptr || Main::GameManager->IsOnTitleScreen(); },
                PAGE_LIMIT_SECONDS);
    return true;
}

bool PlayShop::BuyCake()
{
    // A shop left open (a visit cut short by a popup or a page change) is closed first.
    if (LeaveShop())
    {
        return true;
    }
    if (m_Hands.m_Now() < m_fNextVisit || !OnTitle())
    {
        return false;
    }
    const int tier = ChooseTier();
    const std::optional<Vec2> shopButton =
        tier >= 0 ? m_Hands.m_Buttons->VisibleButton(cButton::eButton::STORE_ENTER) : std::nullopt;
    if (!shopButton)
    {
        return false;
    }
    const int boughtBefore = BoughtOf(tier);
    m_Hands.m_Tap(*shopButton);
    bool bought = false;
    if (FramesUntil(ShopShown, PAGE_LIMIT_SECONDS))
    {
        // Scroll the cakes list to the card, as a finger would, then press its price.
        cStoreScreen* shop = Main::StoreScreen;
        const cStoreItemCard* card = Card(tier);
        if (card != nullptr)
        {
            cStoreScreen::ScrollTo(shop->m_StoreScrollView, card->GetGameObject());
            m_Hands.m_Frames(2);
            GameObject* price = card->GetButtonState() == eButtonType::GEMS ? card->m_GemButtonHolder
                                                                            : card->m_CoinButtonHolder;
            const std::optional<Vec2> point =
                price != nullptr ? ScreenPoints::VisibleObject(*price) : std::nullopt;
            if (point)
            {
                m_Hands.m_Tap(*point);
                m_Hands.m_Frames(2);
                // Delivered (counted), or paid and offered a higher tier in its place.
                bought = BoughtOf(tier) > boughtBefore ||
                         (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown());
            }
        }
        LeaveShop();
    }
    if (bought)
    {
        ++m_iCakesBought;
    }
    m_fNextVisit = m_Hands.m_Now() + (bought ? VISIT_SECONDS : RETRY_SECONDS);
    return true;
}
