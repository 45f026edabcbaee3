#pragma once
// The shop page (Main.StoreScreen): three tabs, cakes (0), upgrades (1) and boosts (2). When the
// page is created it builds its cards: one cake card per tier the shop can sell (the tier count -
// m_ShopLevelBehindHighest + m_iGemItemsCount, card i selling tier i) and one boost card per boost
// of cBoostsManager, each from the card templates of CARDS_FILE, stacked in its tab's list. The
// upgrades tab's list ("UpgradeCards", found with GetUpgradeCardsHolder) is filled by the decor
// upgrade cards; the page only scrolls it.
//
// Rules:
// - Registers itself when its page is created, long before it is shown.
// - The upgrades and boosts tabs are DISABLED until the feature unlocks open them, and keep that
//   state through every selection.
// - While the page slides in, the cakes list is kept on the free video card, else on the highest
//   coin card, so that the most useful card shows.
// - Parts, found by name below the page: "CakesTab", "UpgradesTab", "BoostsTab" (each with
//   optional "Selected", "Unselected", "Disabled" and "Content" children), "CakesTabButton",
//   "UpgradesTabButton", "BoostsTabButton", the lists "CakeList"/"CakeCards",
//   "UpgradeList"/"UpgradeCards", "BoostList"/"BoostCards" (viewport/content), "PageCanvas".

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/shop/cStoreTab.h"

#include <cstdint>
#include <vector>

class Canvas;
class GameObject;
class ScrollRect;
struct Transform;
class cStoreBoostCard;
class cStoreItemCard;
class cStoreUpgradeCard;
class cUpgradeLevelData;

class cStoreScreen : public Component, public IAwake
{
public:
    static constexpr const char* CARDS_FILE = "ui/store_cards.json";
    static constexpr int CAKES_TAB = 0;
    static constexpr int UPGRADES_TAB = 1;
    static constexpr int BOOSTS_TAB = 2;
    // The height of one card in a list, gaps included (canvas units).
    static constexpr float CARD_STEP = 250.0f;

    Canvas* m_PageCanvas = nullptr;
    std::vector<cStoreTab*> m_Tabs; // 0 cakes, 1 upgrades, 2 boosts
    ScrollRect* m_StoreScrollView = nullptr;
    std::vector<cStoreItemCard*> m_StoreItemCards;
    ScrollRect* m_UpgradeScrollView = nullptr;
    GameObject* m_UpgradeScrollToItem = nullptr;
    std::int32_t m_ScrollFinishedTick = 0;
    std::vector<cStoreBoostCard*> m_StoreBoostCards;
    std::vector<cStoreUpgradeCard*> m_StoreUpgradeCards; // in the upgrade table's order
    cUpgradeLevelData* m_VideoUpgrade = nullptr;
    cStoreItemCard* m_CakeShopVideoItem = nullptr;
    std::int32_t m_nHighestCoinTier = 0;
    // The tab the shop opens on next: 0 cakes, 1 upgrades, 2 boosts.
    int m_nTabToOpenOn = 0;

    // Every cake card recomputes its button.
    void RefreshStoreItems();
    // Every tab that is not DISABLED becomes SELECTED if it is the chosen one, else UNSELECTED, and
    // the list jumps to its most useful card.
    void SelectTab(int tab, bool instant = false);
    // The tab buttons: nothing while the interface is transitioning, for a true argument, or when
    // the tab is not UNSELECTED.
    void GoToCakesTab(bool ignore = false);
    void GoToUpgradesTab(bool ignore = false);
    void GoToBoostsTab(bool ignore = false);
    void ShowOnTab(int tab) { m_nTabToOpenOn = tab; }
    // The upgrades or boosts tab becomes UNSELECTED when unlocked, DISABLED when not.
    void UnlockUpgrades(bool unlocked, bool instant);
    void UnlockBoosts(bool unlocked, bool instant);
    // The shop page's buttons (the game manager calls it with true when the page is in).
    void SetButtonsInteractable(bool interactable);
    // The index of the last cake card that is not LOCKED, 0 when all are.
    int GetHighestAvailableCake();
    // True when a cake card from max(0, quick-buy tier - 2) to max(2, shop coins tier) is affordable.
    bool CanAffordSomething() const;
    // The buy button of every boost card, in card order.
    std::vector<Transform*> GetStorePurchaseButtonTransforms() const;
    cStoreItemCard* GetFTUEItem() const;
    // The first cake card whose button is VIDEOS, or none.
    cStoreItemCard* GetCakeVideoItem() const;
    // m_nHighestCoinTier: the last card of the leading run of COINS cards (0 when card 0 is not).
    void CalculateHighestTierCoinCake();
    // The reward of an upgrade-timer video watched outside the unlock popup.
    void OnVideoAdWatchedSuccessfully();
    // The upgrades tab's list, which the decor upgrade cards fill ("UpgradeCards"); none without one.
    // Its children are stacked as the other lists' cards are whenever the tab is selected.
    GameObject* GetUpgradeCardsHolder() const { return m_UpgradeCardsHolder; }
    // The selected tab, or -1 when none is.
    int GetSelectedTab() const;
    // Moves a list so that the card shows at its top.
    static void ScrollTo(ScrollRect* list, const GameObject* card);

    void OnAwake() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FindParts();
    void BuildCards();
    bool IsTransitioning() const;

    GameObject* m_CakeCardsHolder = nullptr;
    GameObject* m_UpgradeCardsHolder = nullptr;
    GameObject* m_BoostCardsHolder = nullptr;
    ScrollRect* m_BoostScrollView = nullptr;
    bool m_bBuilt = false;
};
