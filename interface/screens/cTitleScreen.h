#pragma once
// The main view's HUD (page TITLE_SCREEN; Main.TitleScreen): the bottom buttons that open the shop,
// the missions and the prize wheel, each with its locked look; the quick-buy button; the bonus-income
// labels; the XP bar; the targets the feature badges land on; and the board's holders, which it hands
// to the board when the page is created.
//
// Rules:
// - Every frame it offers the welcome-back popup while offline earnings wait and nothing else is
//   going on (no tutorial, no popup, no page moving, no update or welcome-back page), keeps the
//   bonus-income timer visible exactly while bonus income runs, and once a second re-checks whether
//   the quick-buy cake is affordable. The quick-buy button is redrawn only when that answer changes.
// - A feature a level unlocks is announced by the level-up popup and its banner first: while the
//   level-up page's pending banner type is a button's feature, that button is not unlocked by the
//   unlock calls; it unlocks when the banner's badge lands on it (0.2 s later for the shop and the
//   missions, at once for the wheel). Locking always applies at once.
// - The banner's lock on quick buy is released when the shop button unlocks, unless a tutorial is
//   running or waiting (the tutorial then releases it when its stage ends), so the button never
//   stays locked for good when the tutorials are switched off.
// - Parts are found by name below the page object when the page is created; every part is optional.
//   Names: "GridHolder", "MergeSlotsHolder", "MergeItemsHolder", "QuickBuyButton",
//   "QuickBuyButtonLocked", "ShopButton", "ShopButtonLocked", "MissionButton", "MissionButtonLocked",
//   "SpinnerButton", "IconBasket" and "IconCupcake" (below the shop button), "BonusIncomeText",
//   "BonusIncomeTimer", "XPBar" (a slider), "XPLevel" (a text) and "UnlockLevel" (a text below
//   each locked twin).

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/Routine.h"

#include <array>
#include <functional>
#include <string>

class GameObject;
class Text;
class cPickupDestination;
class cProgressBar;

class cTitleScreen : public Component, public IAwake
{
public:
    // How long the shop and missions buttons wait after their badge has landed before unlocking.
    static constexpr float UNLOCK_DELAY = 0.2f;
    // Frames after the page is shown before the board's cakes are snapped into place.
    static constexpr int REFRESH_ITEMS_FRAMES = 3;
    // The locked buttons' hint of the level that opens them ("{0}": the level as the player counts).
    static constexpr const char* TERM_UNLOCK_LEVEL = "UI/Title/UnlocksAtLevel";

    GameObject* m_MergeSlotsHolder = nullptr;
    GameObject* m_MergeItemsHolder = nullptr;
    GameObject* m_GridHolder = nullptr;
    int m_iRefreshItems = 0;
    GameObject* m_QuickBuyButton = nullptr;
    GameObject* m_QuickBuyButtonLocked = nullptr;
    GameObject* m_ShopButton = nullptr;
    GameObject* m_ShopButtonLocked = nullptr;
    GameObject* m_MissionButton = nullptr;
    GameObject* m_MissionLocked = nullptr;
    // Hidden while the wheel is locked (it has no locked twin).
    GameObject* m_SpinnerButton = nullptr;
    // Where the unlock badges land; taken from the pickup manager on the first frame unless set.
    cPickupDestination* m_ShopButtonDestination = nullptr;
    cPickupDestination* m_BoostButtonDestination = nullptr;
    cPickupDestination* m_MissionButtonDestination = nullptr;
    cPickupDestination* m_SpinnerButtonDestination = nullptr;
    Text* m_BonusIncomeText = nullptr;
    // Its object is shown only while bonus income runs; the text fills itself (cTextUpdater).
    Text* m_BonusIncomeTimerText = nullptr;
    bool m_bCanAfford = true;
    float m_fQuickBuyCheckTimer = 0.0f;
    float m_fQuickBuyCheckTime = 1.0f;
    bool m_bDisableQuickBuy = false;
    GameObject* m_StoreButtonIconBasket = nullptr;
    GameObject* m_StoreButtonIconCupcake = nullptr;
    // The XP bar under the profile button (its label shows the level).
    cProgressBar* m_XPBar = nullptr;

    // The shop card inside the quick-buy button, which prices and buys the cake: its affordability
    // (cStoreItemCard.CanAfford), set by the card when it is made; none: no card.
    std::function<bool()> m_QuickBuyStoreCard;
    // Launches the balloon over the main view with that many loops
    // (cBalloonController.StartBalloon); the balloon sets it when the page is created.
    std::function<void(int loops)> m_BalloonController;

    // Adds the HUD to the title page's page object (the page scripts table calls it).
    static void AddPageScripts(GameObject& pageObject);

    // The quick-buy card's affordability; true without a card (the askers' answer without a HUD),
    // though the button itself then shows its locked twin.
    bool CanAffordItem() const;
    // The unlock calls of the feature unlocks (instant is not used: the buttons switch at once).
    void SetShopUnlocked(bool unlocked, bool instant = false);
    void SetMissionsUnlocked(bool unlocked, bool instant = false);
    void SetSpinnerUnlocked(bool unlocked, bool instant = false);
    // The tutorial's (and the shop banner's) lock on the quick-buy button.
    void DisableQuickBuyButton(bool disable);
    // Redraws the quick-buy button from the card's affordability (only when the answer changed).
    void UpdateQuickBuyButton();
    // The shop button shows its basket icon.
    void RefreshStoreButton();
    // Launches the balloon at once with the configured loops (when there is a balloon).
    void TriggerBalloonImmediate();
    // A badge has landed on one of the four feature targets: runs the unlock routine.
    void OnButtonUnlockAnimEnded(int amount);

    // What the HUD shows, for the dump and tests.
    bool IsShopUnlockedShown() const;
    bool IsMissionsUnlockedShown() const;
    bool IsSpinnerShown() const;
    bool IsQuickBuyShown() const;
    bool IsBonusIncomeTimerShown() const;
    // "x" and the multiplier as "#.#" (x2, x1.5).
    static std::string MultiplierText(float multiplier);

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    void HandHoldersToBoard();
    void SubscribeToTargets();
    void UnsubscribeFromTargets();
    void UpdateBoardSnap();
    void OfferWelcomeBack() const;
    void UpdateBonusIncomeTimer();
    void UpdateAffordabilityCheck();
    // The locked twins' level hints, from the unlock levels.
    void WriteUnlockLevels() const;
    // Shows the button (or its locked twin) for an affordability answer.
    void DrawQuickBuy(bool affordable);
    Routine UnlockRoutine();

    std::array<cPickupDestination*, 4> m_Subscribed{};
    bool m_bAwake = false;
};
