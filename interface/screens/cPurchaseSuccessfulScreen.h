#pragma once
// The reward popup (popup PURCHASE_SUCCESSFUL, page PURCHASE_SUCCESSFUL_POPUP_SCREEN;
// Main.PurchaseSuccessfulScreen). Every reward of the game is announced here: a feature that grants
// something calls one show operation, which fills the icon and texts for that kind of reward and
// asks the popup manager to show the popup at once, ahead of any other popup (queue and priority).
//
// Rules:
// - The layout goes back to neutral (generic icon and holder shown; name line empty; mystery-box
//   holder, gem sprite, padlock and coin art hidden) each time the page hides, and each show starts
//   from it, so the new reward's look replaces what is on screen. The description is never reset:
//   every show writes it, except an upgrade whose description term has no translation.
// - A reward arriving while the popup is up, or still leaving, is refused by the popup manager: its
//   icon and text replace the ones on screen and no second popup follows.
// - A decor upgrade whose timer ran out is completed only when the popup really closes: when its
//   page has finished hiding and the popup is not merely waiting behind a priority popup.
// - The parts are found by name below the script's object when the page is created: "Icon",
//   "Description", "UpgradeName", "UpgradeIcon", "UpgradeBGIcon", "GenericHolder",
//   "MysteryBoxHolder", "Padlock", "GemTextSprite", "CoinsImage". Any of them may be missing.

#include "core/currency/cCurrencyTier.h"
#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"
#include "interface/pages/cPage.h"
#include "interface/screens/cPopupShowing.h"

#include <string>

class GameObject;
class Image;
class Text;
class cBoostData;
class cMergeItemData;
class cSpinnerPrize;
class cUpgradeLevelData;

class cPurchaseSuccessfulScreen : public Component, public IAwake
{
public:
    static constexpr const char* TERM_PLUS_VALUE = "UI/Spinner/PlusValue";
    static constexpr const char* TERM_VIP_DAILY_GEMS = "UI/VIPPass/DailyGems";
    static constexpr const char* TERM_MYSTERY_BOXES = "UI/Spinner/MysteryBoxes";

    Image* m_Icon = nullptr;
    Text* m_Description = nullptr;
    Text* m_UpgradeName = nullptr;
    Image* m_UpgradeIcon = nullptr;
    Image* m_UpgradeBGIcon = nullptr;
    GameObject* m_GenericHolder = nullptr;
    GameObject* m_MysteryBoxHolder = nullptr;
    // The opening padlock shown for upgrades (its object; its animation plays when shown).
    GameObject* m_PadlockAnimator = nullptr;
    GameObject* m_GemTextSprite = nullptr;
    Sprite m_GemsIcon;
    Sprite m_VIPGemsIcon;
    GameObject* m_CoinsImage = nullptr; // optional
    // The upgrade level to complete when the popup closes; none otherwise.
    cUpgradeLevelData* m_Upgrade = nullptr;

    cPurchaseSuccessfulScreen();

    // A decor upgrade whose unlock time ran out: its icon, name and effect; completed on close.
    void Show(cUpgradeLevelData& upgrade);
    // A prize won on the wheel.
    void Show(const cSpinnerPrize& prize);
    // A cake (the shop's free-video cake, the upgrade-chance cake).
    void Show(const cMergeItemData& tier);
    // A boost bought in the shop.
    void Show(const cBoostData& boost);
    // Gems: "UI/Spinner/PlusValue" with the amount, and the gem sprite beside the text.
    void ShowGems(int amount);
    // The daily gems of the VIP benefit: "UI/VIPPass/DailyGems" with the amount.
    void ShowVIPGems(int amount);
    // Coins: "+" and the amount's short display text, with the coin art.
    void ShowCoins(const cCurrencyTier& amount);
    // Mystery boxes: "UI/Spinner/MysteryBoxes" with "{value}" replaced by the amount.
    void ShowMysteryBoxes(int amount);

    // The sting of the popup (the game manager's hook at the end of the in-transition; the popup
    // also listens for that moment itself). Once per showing.
    void PlaySound();
    // Handler of cGameManager::OnPageTransitionInFinished: the sting, for this popup's page.
    void OnTransitionIn(cPage::ePage page);
    // Handler of cGameManager::OnPageTransitionOutFinished: completes a remembered upgrade once the
    // popup's page has really closed; other pages are ignored.
    void OnTransitionOut(cPage::ePage page);

    // Generic holder and icon shown, everything else hidden, name line empty.
    void ApplyNeutralLayout();

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindParts();
    // Announces the gem store's social reward through this popup, unless someone already does.
    void ConnectGemStore();
    // Shows the generic icon with a sprite.
    void ShowIcon(const Sprite& sprite);
    // Asks for the popup (queue, priority); true when it was shown at once.
    bool RequestPopup();

    cPopupShowing m_Showing;
    bool m_bSubscribed = false;
    bool m_bStingPlayed = false;
};
