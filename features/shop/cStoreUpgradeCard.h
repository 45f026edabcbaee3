#pragma once
// One shop card that sells one decor upgrade level for likes and then shows its timed unlock. The
// shop page's upgrades tab holds one card per entry of the upgrade table, in table order, built by
// FillUpgradeCards from data/ui/cards/upgrade_card.json.
//
// Rules:
// - The buy button (command STORE_UPGRADE_BUY) shows only once the level before is bought, and
//   answers only while the likes cover the price; the price is taken first, so a balance that no
//   longer covers it at the moment of purchase starts nothing.
// - The card refreshes every frame; its timer and skip texts are rebuilt only when the remaining
//   whole seconds change.
// - The parts are found by name below the card: "Background", "Icon", "NameText", "Description"
//   with "DescriptionText", "Locked", "Unlocked", "LikesText", "Timer" with "TimerText",
//   "VideoButton", "DisabledVideoButton", "SkipDuration", "LikeCostReadyHolder",
//   "LikeCostLockedHolder", "LikeCostReadyAffordHolder", "DisabledLikeCostLockedHolder",
//   "DislikesText".

#include "engine/Component.h"

#include <string>
#include <vector>

class GameObject;
class Image;
class Text;
class cButton;
class cUpgradeLevelData;

class cStoreUpgradeCard : public Component
{
public:
    static constexpr const char* CARD_FILE = "ui/cards/upgrade_card.json";
    // The vertical distance between two cards in the tab's list, in canvas units.
    static constexpr float CARD_SPACING = 340.0f;

    Image* m_Background = nullptr;
    Image* m_Icon = nullptr;
    Text* m_NameText = nullptr;
    GameObject* m_Description = nullptr;
    Text* m_DescriptionText = nullptr;
    GameObject* m_Locked = nullptr;
    GameObject* m_Unlocked = nullptr;
    Text* m_LikesText = nullptr;
    GameObject* m_Timer = nullptr;
    Text* m_TimerText = nullptr;
    cButton* m_VideoButton = nullptr;
    GameObject* m_DisabledVideoButton = nullptr;
    Text* m_SkipDuration = nullptr;
    cButton* m_LikeCostReadyHolder = nullptr;
    GameObject* m_LikeCostLockedHolder = nullptr;
    GameObject* m_LikeCostReadyAffordHolder = nullptr;
    GameObject* m_DisabledLikeCostLockedHolder = nullptr;
    Text* m_DislikesText = nullptr;
    cUpgradeLevelData* m_Upgrade = nullptr;
    cUpgradeLevelData* m_EarlierUpgrade = nullptr;
    int m_nID = 0;
    int m_PreviousRemainingSeconds = -1;

    // Builds one card per entry of the upgrade manager's table under container (the upgrades tab's
    // list), stacked from the top CARD_SPACING apart, and returns them in table order. The container
    // is resized to hold them all. No cards without an upgrade manager or when the card file cannot
    // be read (logged).
    static std::vector<cStoreUpgradeCard*> FillUpgradeCards(GameObject& container);

    // Stores the card's index; the background shows on even indices.
    void SetID(int id);
    // Looks the card's parts up below its object.
    void FindParts();
    // everything: name, icon, description and price too; otherwise only the state's looks.
    void Refresh(bool everything);
    // The buy button: takes the price, then starts the timed unlock (or skips it).
    void OnButtonPress();
    // The video button: asks for an upgrade-timer video for this card's level.
    void OnVideoButtonPress();
    // The level's saved item is LOCKED.
    bool GetIsPurchasable() const;
    // Makes the video button interactable, whatever the argument.
    void SetButtonsInteractable(bool interactable);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void RefreshTimer(bool force);
};
