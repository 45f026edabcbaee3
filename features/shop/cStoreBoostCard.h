#pragma once
// One boost card of the shop: sells a boost (instant earnings of some hours) for gems. The card is
// locked while the tables would earn nothing (an empty board).
//
// Parts, found by name below the card's object: "Background", "Icon", "NameText",
// "PossibleEarningsText", "PriceText", "BuyButton" (pressed for OnButtonPress),
// "PurchaseButtonHolder", "LockedHolder". Any may be absent.

#include "engine/Component.h"
#include "features/boosts/cBoostData.h"

class GameObject;
class Image;
class Text;

class cStoreBoostCard : public Component
{
public:
    GameObject* m_Background = nullptr;
    Image* m_Icon = nullptr;
    Text* m_NameText = nullptr;
    Text* m_PossibleEarningsText = nullptr;
    Text* m_PriceText = nullptr;
    GameObject* m_Button = nullptr;
    GameObject* m_PurchaseButtonHolder = nullptr;
    GameObject* m_LockedHolder = nullptr;
    const cBoostData* m_BoostData = nullptr;

    void FindParts();
    // Takes the boost and shows it.
    void SetUp(const cBoostData* boost, bool showBackground);
    // The price and the earnings now; locked when they are nothing.
    void Refresh();
    // Draws the gems at the moment of the press; when they are paid, the earnings are credited.
    void OnButtonPress();
    bool IsLocked() const { return m_bLocked; }

    void Awake() override;
    void OnEnable() override;

private:
    bool m_bPartsFound = false;
    bool m_bLocked = true;
};
