#pragma once
// One cake card of the shop (and the main view's quick-buy button, which is a card too): sells one
// tier for coins, for gems while the tier is ahead of the coin range, for a rewarded video while the
// free video cake is on offer, or not at all while the tier is too far ahead (locked).
//
// Rules:
// - The button is computed every frame (ComputeButton) and applied only when it changed, or in full
//   when an event may have changed the prices (coins, an upgrade).
// - A purchase takes the price at the moment of the press: coins through RemoveCurrency and gems
//   through the gems account's Draw; when either refuses, no cake is given.
// - The parts are found by name below the card's object when it is made: "Background", "Icon",
//   "IconSilhouette", "CakeName", "CoinText", "DisabledCoinText", "GemText", "LockedHolder",
//   "CoinButtonHolder", "DisabledCoinButtonHolder", "GemButtonHolder", "VideoButtonHolder",
//   "NoSpaceHolder", "UnlockAtLevelXHolder", "UnlocksAtLevelXText", "EarningsText", "EatingTimeText".
//   Any may be absent. The buy holders press OnButtonPress, the locked holder OnLockedButtonPressed.

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class Image;
class Text;
class cMergeItemData;

class cStoreItemCard : public Component
{
public:
    enum class eButtonType : std::int32_t
    {
        INVALID = 0,
        COINS = 1,
        GEMS = 2,
        VIDEOS = 3,
        LOCKED = 4,
    };
    static const char* ButtonTypeName(eButtonType type);

    // What a card's button depends on.
    struct cButtonInputs
    {
        bool m_bQuickBuy = false;
        std::int32_t m_Tier = -1;         // -1: the card has no tier
        std::int32_t m_CoinsTier = 0;     // the shop coins tier (highest reached - m_ShopLevelBehindHighest)
        std::int32_t m_GemItems = 2;      // m_iGemItemsCount
        bool m_bVideoOffered = false;     // the shop manager's free video cake is on offer
        std::int32_t m_FreeVideoTier = 3; // m_iFreeVideoStoreTier
    };
    // The card's button: quick buy COINS; no tier LOCKED; below the coins tier (or tier 0 and 1)
    // COINS; at it VIDEOS when the free cake is offered and the tier is at least the free video tier,
    // else COINS; above it LOCKED when beyond both the gem range and m_GemItems, else GEMS.
    // Asked for every card every frame: defined here so that the callers inline it.
    static eButtonType ComputeButton(const cButtonInputs& in)
    {
        if (in.m_bQuickBuy)
        {
            return eButtonType::COINS;
        }
        if (in.m_Tier < 0)
        {
            return eButtonType::LOCKED;
        }
        const std::int32_t tier = in.m_Tier;
        if (tier < in.m_CoinsTier || tier <= 1)
        {
            return eButtonType::COINS;
        }
        if (tier == in.m_CoinsTier)
        {
            return in.m_bVideoOffered && tier >= in.m_FreeVideoTier ? eButtonType::VIDEOS
                                                                    : eButtonType::COINS;
        }
        if (tier > in.m_CoinsTier + in.m_GemItems && tier > in.m_GemItems)
        {
            return eButtonType::LOCKED;
        }
        return eButtonType::GEMS;
    }
    // start x multiplier^min(bought, max) x (1 - costReduction); 500 coins without a tier.
    static cCurrencyTier CoinPrice(const cMergeItemData* tier, std::int32_t bought, float costReduction);
    // 5 x tier + 5; 5 without a tier.
    static std::int32_t GemPrice(const cMergeItemData* tier);

    // Scene values and parts.
    bool m_QuickBuy = false;
    GameObject* m_Background = nullptr;
    Image* m_Icon = nullptr;
    Image* m_IconSilhouette = nullptr;
    Text* m_CakeName = nullptr;
    Text* m_CoinText = nullptr;
    Text* m_DisabledCoinText = nullptr;
    Text* m_GemText = nullptr;
    GameObject* m_LockedHolder = nullptr;
    GameObject* m_CoinButtonHolder = nullptr;
    GameObject* m_DisabledCoinButtonHolder = nullptr;
    GameObject* m_GemButtonHolder = nullptr;
    GameObject* m_VideoButtonHolder = nullptr;
    GameObject* m_NoSpaceHolder = nullptr;
    GameObject* m_UnlockAtLevelXHolder = nullptr;
    Text* m_UnlocksAtLevelXText = nullptr;
    std::vector<Text*> m_SliderText;      // earnings texts
    std::vector<Text*> m_ConsumeTimeText; // eating-time texts

    // State.
    const cMergeItemData* m_Data = nullptr;
    cCurrencyTier m_CoinPrice;
    std::int32_t m_GemPrice = 5;
    std::int32_t m_QuickBuyCurrentLevel = -1;
    float m_fNoSpaceTimer = 0.0f;

    // Makes the main view's quick-buy button a quick-buy card: the card sits on "QuickBuyButtonRing"
    // (always shown, so it follows the tier and price), "QuickBuyButton" presses it and
    // "QuickBuyPrice" shows its price; the main view asks its CanAfford.
    static cStoreItemCard* AddQuickBuyCard(GameObject& titlePage);

    // Finds the parts below the card and binds its buttons (the page calls it on every card it
    // makes; Awake calls it too).
    void FindParts();
    // Takes the tier (none: no tier), shows its picture and recomputes the button.
    void SetData(const cMergeItemData* data);
    // Computes the button and applies it when it changed.
    void UpdateButtonState();
    // The same with the shop-wide inputs given (ShopInputs), for a page that updates all its cards:
    // switching a card's parts changes none of them.
    void UpdateButtonState(const cButtonInputs& shop);
    // The inputs every card shares (all but m_bQuickBuy and m_Tier), from the board, the shop
    // manager and the configuration.
    static cButtonInputs ShopInputs();
    void SetButtonState(eButtonType type, bool force);
    // Applies the current button in full (the prices may have changed).
    void Refresh();
    eButtonType GetButtonState() const { return m_ButtonType; }
    // The coin balance covers the coin price.
    bool CanAfford() const;
    // The purchase of the card's button.
    void OnButtonPress();
    void OnLockedButtonPressed();
    void ShowNoSpace();
    // Hands the paid cake to the shop manager, then applies the button in full.
    void GiveItem();
    // Recomputes the prices and credits the coins missing for one cake (the tutorial's sure buy).
    void FTUEEnsureHaveEnough();
    // The text the card's price shows now ("" for LOCKED and VIDEOS).
    std::string PriceText() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The inputs of ComputeButton: the shop-wide ones given, with this card's own.
    cButtonInputs CurrentInputs(cButtonInputs shop) const;
    std::int32_t CurrentQuickBuyTier() const;
    void RecomputePrices();
    void BindButton(GameObject* holder, bool locked);

    eButtonType m_ButtonType = eButtonType::LOCKED;
    bool m_bPartsFound = false;
    // The eating-time text last made, and the time it shows.
    std::string m_sEatTimeText;
    float m_fEatTimeShown = 0.0f;
    bool m_bEatTimeTextSet = false;
};
