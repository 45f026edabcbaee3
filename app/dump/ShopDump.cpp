/*
 * Writes four dump sections about earning and buying: "multiplier", "bonusIncome", "boosts" and
 * "shop". Each lambda fetches its managers from Main when it runs and either writes null or calls
 * a builder. The first two builders combine the active gameplay configuration with the player's
 * save data to show the parts behind the income bonus. ShopJson accepts a missing screen or
 * manager and fills in what it can, using CakeCardJson for both the shop cards and the quick-buy
 * card.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "features/boosts/cBonusManager.h"
#include "features/boosts/cBoostsManager.h"
#include "features/shop/cStoreBoostCard.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreManager.h"
#include "features/shop/cStoreScreen.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cTitleScreen.h"

#include <algorithm>

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// Seconds from now until a record's end stamp, 0 once it has passed.
double SecondsLeft(const DateTime& end)
{
    // An end stamp 90 seconds ahead gives 90; one that passed 30 seconds ago gives max(0, -30),
    // which is 0.
    return std::max(0.0, end.SecondsSince(Clock::Now()));
}

// Writes the bonus manager's result next to the separate parts, so the two can be compared. The
// parts are not combined here.
Json MultiplierJson(const cBonusManager& bonus)
{
    const cGameplayConfiguration& config = cGameManager::ActiveConfiguration();
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    Json out;
    // This is asked from the manager at dump time, while "lastSeen" is the value stored in its
    // field, so the two may differ.
    out["value"] = bonus.GetMultiplyBonus(true, true, true, true);
    out["lastSeen"] = bonus.m_fMultiplyBonus;
    out["upgrades"] =
        Main::UpgradeManager != nullptr
            ? Main::UpgradeManager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::EARNINGS)
            : 0.0f;
    // The manager is checked before it is asked, so a missing one counts as slots not all
    // occupied.
    const bool allSlots =
        Main::EarningSlotManager != nullptr && Main::EarningSlotManager->AreAllSlotsOccupied();
    // In this and the following parts 0 means that the bonus is not in effect; otherwise the
    // configured multiplier is written.
    out["allSlots"] = allSlots ? config.m_AllSlotsFullMultiplier : 0.0f;
    const bool premium =
        Main::PremiumCustomerManager != nullptr && Main::PremiumCustomerManager->IsCustomerFulfilled();
    out["premiumCustomer"] = premium ? config.m_PremiumCustomerMultiplier : 0.0f;
    const bool super = player != nullptr && player->HasSuperBonusIncome();
    const bool plain = player != nullptr && player->HasBonusIncome();
    // The super bonus takes precedence: when both are running its multiplier is written and the
    // plain one is left out.
    out["bonusIncome"] = super   ? config.m_fSuperBonusIncomeMulitplier
                         : plain ? config.m_fBonusIncomeMulitplier
                                 : 0.0f;
    // Copied from the configuration so that a reader knows which way of combining the parts is
    // set.
    out["additive"] = config.m_bBonusIncomeAdditveMultiplier;
    return out;
}

// The player is required, but the bonus manager may be null, which affects just the seenCTA entry.
Json BonusIncomeJson(const cSaveDataPlayer& player, const cBonusManager* bonus)
{
    const cGameplayConfiguration& config = cGameManager::ActiveConfiguration();
    Json out;
    out["active"] = player.HasBonusIncome();
    out["super"] = player.HasSuperBonusIncome();
    // The end stamp is read only while the bonus is active, so an inactive bonus reports 0
    // whatever its stamp holds. The super bonus below follows the same rule.
    out["timeLeft"] = player.HasBonusIncome() ? SecondsLeft(player.GetBonusIncomeTimeStamp()) : 0.0;
    out["superTimeLeft"] =
        player.HasSuperBonusIncome() ? SecondsLeft(player.GetSuperBonusIncomeTimeStamp()) : 0.0;
    out["level"] = player.GetBonusIncomeLevel();
    // Looked up from the same level as the line above, so the two entries belong together.
    out["nextTimeBonus"] = config.GetNextTimeBonus(player.GetBonusIncomeLevel());
    out["gemCost"] = config.m_iBonusIncomeGemCost;
    out["seenCTA"] = bonus != nullptr ? Json(bonus->m_bHasSeenCTA) : Json(nullptr);
    return out;
}

Json BoostsJson(const cBoostsManager& boosts)
{
    Json out = Json::array();
    for (const cBoostData& boost : boosts.m_BoostData)
    {
        // The earning is worked out by the manager for this boost's own time span and written as
        // display text, not as a number.
        out.push_back({{"title", boost.GetTitle()},
                       {"price", boost.m_Price},
                       {"timeSpan", boost.m_TimeSpan},
                       {"earning", boosts.GetEarningForTime(boost.m_TimeSpan).GenerateText(true)}});
    }
    return out;
}

// The main view's quick-buy card, or none.
const cStoreItemCard* QuickBuyCard()
{
    // Null comes back in two cases, no title screen or no card beneath it, and the caller writes
    // null for both.
    if (Main::TitleScreen == nullptr)
    {
        return nullptr;
    }
    std::vector<cStoreItemCard*> cards;
    Main::TitleScreen->GetGameObject()->GetComponentsInChildren<cStoreItemCard>(cards, true);
    // If several cards are found, the first in search order is taken.
    return cards.empty() ? nullptr : cards.front();
}

Json CakeCardJson(const cStoreItemCard& card)
{
    // A card without data gets tier -1, while the button, price and affordability are still asked
    // from the card.
    const int tier = card.m_Data != nullptr ? card.m_Data->m_Level : -1;
    return {{"tier", tier},
            {"button", cStoreItemCard::ButtonTypeName(card.GetButtonState())},
            {"price", card.PriceText()},
            {"canAfford", card.CanAfford()}};
}

// The screen and the manager may each be null. Tabs and cards depend on the screen, the offer on
// the manager, and the quick-buy card on neither.
Json ShopJson(const cStoreScreen* screen, const cStoreManager* manager)
{
    Json out;
    // Whether the shop is open is asked from the UI manager, so it does not depend on the screen
    // pointer; without a UI manager it is false.
    out["open"] = Main::UIManager != nullptr && Main::UIManager->IsPageActive(cPage::ePage::STORE_SCREEN);
    out["tab"] = screen != nullptr ? screen->GetSelectedTab() : -1;
    // The three arrays are created before the screen check, so without a screen they print as [].
    // The keys upgradeCards and highestCoinTier are set inside the check and are absent in that
    // case.
    out["tabs"] = Json::array();
    out["cards"] = Json::array();
    out["boostCards"] = Json::array();
    if (screen != nullptr)
    {
        // Indexed by the numeric value of the tab state, so the order must match that enum and a
        // new state needs a name here, or the index would run past the end.
        static constexpr const char* STATES[] = {"SELECTED", "UNSELECTED", "DISABLED"};
        for (const cStoreTab* tab : screen->m_Tabs)
        {
            // A null tab is written as null and not skipped, which keeps positions in line with
            // m_Tabs and with the selected tab number.
            out["tabs"].push_back(tab != nullptr ? Json(STATES[static_cast<int>(tab->GetState())])
                                                 : Json(nullptr));
        }
        // The cards are dereferenced directly, so this list and the boost card list below must not
        // hold null pointers.
        for (const cStoreItemCard* card : screen->m_StoreItemCards)
        {
            out["cards"].push_back(CakeCardJson(*card));
        }
        for (const cStoreBoostCard* card : screen->m_StoreBoostCards)
        {
            // A boost card without data reports a time span of 0.
            out["boostCards"].push_back(
                {{"timeSpan", card->m_BoostData != nullptr ? card->m_BoostData->m_TimeSpan : 0},
                 {"locked", card->IsLocked()}});
        }
        const GameObject* holder = screen->GetUpgradeCardsHolder();
        // Null means there is no holder, while 0 means a holder without children.
        out["upgradeCards"] = holder != nullptr ? Json(holder->Children().size()) : Json(nullptr);
        out["highestCoinTier"] = screen->m_nHighestCoinTier;
    }
    if (manager != nullptr)
    {
        // Both upgrade chance entries are levels taken from optional data and are null when
        // nothing is set.
        out["offer"] = {{"freeVideoCake", manager->m_bCanShowAd},
                        {"videoTimeLeft", manager->GetItemVideoTimeRemaining()},
                        {"upgradeChanceTimeLeft", manager->GetUpgradeChanceTimeRemaining()},
                        {"upgradeChanceAllowed", manager->m_bUpgradeChanceAllowed},
                        {"current", manager->m_CurrentUpgradeChanceData != nullptr
                                        ? Json(manager->m_CurrentUpgradeChanceData->m_Level)
                                        : Json(nullptr)},
                        {"potential", manager->m_PotentialUpgradeChanceData != nullptr
                                          ? Json(manager->m_PotentialUpgradeChanceData->m_Level)
                                          : Json(nullptr)}};
    }
    else
    {
        out["offer"] = nullptr;
    }
    // This card belongs to the title screen, so it is looked up even when the shop screen is
    // missing.
    if (const cStoreItemCard* quick = QuickBuyCard())
    {
        out["quickBuy"] = CakeCardJson(*quick);
    }
    else
    {
        out["quickBuy"] = nullptr;
    }
    return out;
}
} // namespace

// The four sections are registered separately, and each writes a single key of the same name as
// the section.
void RegisterShopSection()
{
    AddSection("multiplier",
               [](Json& out) {
                   out["multiplier"] =
                       Main::BonusManager != nullptr ? MultiplierJson(*Main::BonusManager) : Json(nullptr);
               });
    AddSection("bonusIncome",
               [](Json& out)
               {
                   const cSaveDataPlayer* player = Main::SaveDataPlayer();
                   // The bonus manager is passed on as a pointer, null or not, because the
                   // player's data is enough for the other entries.
                   out["bonusIncome"] =
                       player != nullptr ? BonusIncomeJson(*player, Main::BonusManager) : Json(nullptr);
               });
    AddSection("boosts",
               [](Json& out) {
                   out["boosts"] =
                       Main::BoostsManager != nullptr ? BoostsJson(*Main::BoostsManager) : Json(nullptr);
               });
    // Neither pointer is checked here, since ShopJson handles null for both and the result is an
    // object in any case.
    AddSection("shop", [](Json& out) { out["shop"] = ShopJson(Main::StoreScreen, Main::StoreManager); });
}
} // namespace HeadlessDump
