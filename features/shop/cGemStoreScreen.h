#pragma once
// The gem store page (Main.GemStoreScreen): two tabs, Gems (0) and VIP (1), whose content is page
// data, and the social-page button, which opens the maker's social page and pays a one-time gem
// reward when the player comes back to the game.
//
// Rules:
// - Registers itself when its page is created (the page's creation hook), long before it is shown.
// - The social reward is paid at most once per player: it depends only on the player record's
//   m_bFacebookLiked (and the matching player setting), which survives restarts. It is paid only on
//   a return to the game after a press that really opened the page, and the record is marked only
//   when the gems have actually been deposited.
// - The address of the social page is the setting "app.social_page"; only an https address is ever
//   opened.
// - The parts are found by name below the script's object when the page is created (the page file
//   names them): "GemsTab" and "VIPTab" (each with optional "Selected", "Unselected", "Disabled" and
//   "Content" children), "GemsTabButton" and "VIPTabButton", "Title" texts, "FacebookLikeHolder"
//   with the FACEBOOK_LIKE button, and the canvases "PageCanvas", "GemsTrim", "VIPTrim" when present.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/shop/cStoreTab.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Canvas;
class Text;
class cButton;

class cGemStoreScreen : public Component, public IAwake
{
public:
    static constexpr int GEMS_TAB = 0;
    static constexpr int VIP_TAB = 1;
    // The setting with the social page's address, and its default.
    static constexpr const char* SOCIAL_PAGE_SETTING = "app.social_page";
    static constexpr const char* DEFAULT_SOCIAL_PAGE = "https://www.cakeshop-games.example/social";

    std::vector<Text*> m_TitleText;
    Canvas* m_PageCanvas = nullptr;
    Canvas* m_GemsTrim = nullptr;
    Canvas* m_VIPTrim = nullptr;
    std::vector<cStoreTab*> m_Tabs; // 0 Gems, 1 VIP
    int openingPage = GEMS_TAB;     // the tab to open on next
    GameObject* m_FacebookLikeHolder = nullptr;
    cButton* m_FacebookButton = nullptr;
    bool m_bFacebookLikePressed = false;

    // How a paid social reward is announced: the gems reward popup and the analytics resource
    // source (item type SOCIAL_MEDIA, item id "FacebookLike", currency GEMS). Set by whoever brings
    // those screens; without one the payment is only logged.
    std::function<void(std::int32_t gems)> m_OnFacebookRewardPaid;

    // Every tab that is not DISABLED becomes SELECTED if it is the chosen one, else UNSELECTED; the
    // titles show the chosen tab's name.
    void SelectTab(int tab);
    // Selects the Gems tab when it is UNSELECTED.
    void GoToGems();
    // Selects the VIP tab when it is not SELECTED.
    void GoToVIP();
    bool IsVIPSelected() const;
    // Opens the gem store on its VIP tab.
    void OpenOnVIP();

    // The FACEBOOK_LIKE button: opens the social page (an https address only) and remembers the
    // press so that the reward is paid on the return to the game.
    void OnFacebookLikePressed();
    // True once the social reward has been paid for this player.
    static bool HasLikedFacebookPage();

    void OnAwake() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void FindParts();
    // The player is back in the game: pays the reward of a press, unlocks the button.
    void OnReturnToGame();
    void SetFacebookButtonInteractable(bool interactable);
};
