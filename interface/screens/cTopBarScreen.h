#pragma once
// The top bar (page TOP_BAR_SCREEN; Main.TopBarScreen), shown above the main view from the start:
// the coin, like and gem balances, the income per second, the likes bar, two bonus icons (the
// premium customer served, every table holding a cake) and the call-to-action that points at the
// likes upgrades when one is affordable.
//
// Rules:
// - The call-to-action shows exactly while an upgrade is affordable (the last value the upgrade
//   manager gave) and no blocker page is open; it is switched through its animator's boolean
//   "active", and turning it on raises cEventManager.OnUpgradeCTAActivate once per turn. Asking
//   again with the same answer changes nothing.
// - A blocker page that starts showing hides it at once; only when the last open blocker page has
//   finished hiding does it come back. The blocker pages are data (BLOCKERS_FILE).
// - The premium-customer icon follows cPremiumCustomerManager.IsCustomerFulfilled every frame; the
//   full-plates icon follows cEarningSlotManager.AreAllSlotsOccupied whenever a table's cake
//   changes (with no table open it shows: every open table holds a cake).
// - The balance labels are the currency displays (cCurrencyCountDisplay, cGemsDisplay,
//   cCurrencyPerSecondDisplay, the likes cProgressBar), put on the page's parts when the page is
//   made. Parts are found by name below the page object; every part is optional. Names:
//   "Coins/Value", "Gems/Value", "LikesValue", "LikesBar" (a slider), "IncomeValue",
//   "VIPBonusIcon", "PlatesFullBonusIcon", "UpgradeCTA".

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"

#include <string>
#include <vector>

class Animator;
class AnimatorController;
class GameObject;
class Text;
class cGemsDisplay;

class cTopBarScreen : public Component, public IAwake
{
public:
    // The blocker pages ("m_CTABlockerPages": page names), in the read-only data folder.
    static constexpr const char* BLOCKERS_FILE = "ui/top_bar.json";
    // The call-to-action's animator controller (a boolean "active").
    static constexpr const char* CTA_CONTROLLER_FILE = "ui/controllers/likes_cta.json";

    const int m_nLikesCTAAnimBoolHash;
    GameObject* m_VIPCustomerBonusIcon = nullptr;
    GameObject* m_PlatesFullBonusIcon = nullptr;
    GameObject* m_LikesCTATutorialPosition = nullptr;
    Animator* m_LikesCTAAnimator = nullptr;
    std::vector<cPage::ePage> m_CTABlockerPages;

    // The labels the displays write (read by the dump and tests).
    Text* m_CoinsText = nullptr;
    Text* m_LikesText = nullptr;
    Text* m_GemsText = nullptr;
    Text* m_IncomeText = nullptr;
    // The gem display keeps its text and pulse itself; the bar draws them on m_GemsText.
    cGemsDisplay* m_GemsDisplay = nullptr;

    cTopBarScreen();

    // Adds the top bar's scripts to its page object (the page scripts table calls it).
    static void AddPageScripts(GameObject& pageObject);
    // The blocker pages of the data file; unknown page names are reported in problems.
    static std::vector<cPage::ePage> LoadBlockerPages(std::vector<std::string>& problems);
    // The data check of `--validate-data`: the blocker pages, the controller and the HUD's texts.
    static void ValidateData(std::vector<std::string>& problems);

    // Whether a locked upgrade level's price is covered by the likes balance (upgrade manager).
    void SetCTAActive(bool active);
    bool m_bCTABlocked() const { return m_bBlocked; }
    bool m_bCTALikesOk() const { return m_bLikesOk; }
    bool m_bCTAActive() const { return m_bActive; }
    // Where the tutorial points at the call-to-action.
    GameObject* GetCTAButtonTransform() const { return m_LikesCTATutorialPosition; }

    void UpdateVIPIcon();
    void UpdateFullPlatesIcon();
    // cGameManager.OnPageTransitionInStarted / OnPageTransitionOutFinished.
    void OnPageTransInStarted(cPage::ePage page);
    void OnPageTransOutFinished(cPage::ePage page);

    void OnAwake() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    bool IsBlocker(cPage::ePage page) const;

    bool m_bBlocked = false;
    bool m_bLikesOk = false;
    bool m_bActive = false;
    bool m_bSubscribed = false;
    bool m_bPageAwake = false;
};
