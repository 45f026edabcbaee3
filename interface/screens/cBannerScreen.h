#pragma once
// The feature banner (page BANNER_SCREEN; Main.BannerScreen): announces a feature the level just
// reached unlocks (the shop, missions, boosts or the prize wheel). Tapping it flies the feature's
// badge to its button on the main view, where the HUD unlocks the button when the badge lands.
//
// Rules:
// - Show prepares exactly the announcement of its feature; a feature with no announcement (the
//   likes upgrades, none) shows nothing.
// - The shop's announcement locks the main view's quick-buy button until the shop button unlocks.
// - A tap flies the badge once: the badge object is hidden and not shown again.
// - The parts are found by name when the page is created: "StoreHolder", "MissionHolder",
//   "BoostHolder", "SpinnerHolder", the badges "StoreBadge", "MissionBadge", "BoostBadge",
//   "SpinnerBadge" and the shop's icon image "CakeStoreIcon".

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

#include <functional>

class GameObject;
class Image;

class cBannerScreen : public Component, public IAwake
{
public:
    GameObject* m_StoreHolder = nullptr;
    GameObject* m_MissionHolder = nullptr;
    GameObject* m_BoostHolder = nullptr;
    GameObject* m_SpinnerHolder = nullptr;
    GameObject* m_StoreBadge = nullptr;
    GameObject* m_MissionBadge = nullptr;
    GameObject* m_BoostBadge = nullptr;
    GameObject* m_SpinnerBadge = nullptr;
    // The badge of the current announcement, or none.
    GameObject* m_ActiveBadge = nullptr;
    // The feature announced (cUnlockingManager::eUnlockType value; -1 none).
    int m_UnlockType = -1;
    Sprite m_DefaultCakeStoreIcon;
    Image* m_CakeStoreIconComponent = nullptr;

    // Locks or unlocks the main view's quick-buy button (cTitleScreen.DisableQuickBuyButton). Set
    // by the main view; none: nothing to lock.
    std::function<void(bool disabled)> m_DisableQuickBuyButton;

    // Prepares and shows the banner for a feature (eUnlockType value).
    void Show(int style);
    // The banner's button (BANNER_TAP_TO_CONTINUE): the badge flies to its button, the banner hides.
    void OnTapToContinue();

    void OnAwake() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void FindParts();
};
