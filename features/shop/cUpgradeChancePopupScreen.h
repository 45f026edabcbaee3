#pragma once
// The upgrade-chance popup (Main.UpgradeChanceScreen, popup UPGRADE_CHANCE): answers the shop's
// offer, made in place of a cake just paid for, of a higher tier for a rewarded video or gems; the
// player who declines gets the tier paid for.
//
// Rules:
// - The shop manager hands the offer over with SetOffer before it asks for the popup; the popup
//   only shows what it was handed.
// - Every answer ends in GiveReward, which gives exactly one cake, counts its purchase, hides the
//   popup and moves the record's purchase target on.
// - The parts are found by name below the page's script object: the "Message" and "GemCost" texts,
//   the "UpgradeCake" and "PotentialCake" images, and the objects "WatchButton",
//   "DisabledWatchButton", "GemsButton".

#include "core/utils/IAwake.h"
#include "engine/Component.h"

#include <cstdint>

class GameObject;
class Image;
class Text;

class cUpgradeChancePopupScreen : public Component, public IAwake
{
public:
    static constexpr const char* TERM_QUESTION = "UI/UpgradeChance/UpgradeQuestion";
    static constexpr const char* GEM_REASON = "UpgradeChancePopup";

    Text* m_DescriptionText = nullptr;
    Text* m_GemCost = nullptr;
    Image* m_UpgradeCake = nullptr;
    Image* m_PotentialCake = nullptr;
    GameObject* m_VideoButton = nullptr;
    GameObject* m_VideoButtonDisabled = nullptr;
    GameObject* m_PurchaseButton = nullptr;
    bool m_bCanShowVideo = false;
    std::int32_t m_iGemCost = 0;
    bool m_bWatchedAd = true;

    // The offer: the tier paid for, the tier offered and the offered tier's gem price.
    std::int32_t m_CurrentTier = -1;
    std::int32_t m_PotentialTier = -1;
    std::int32_t m_OfferGemCost = 0;

    // Hands the offer over; the shop manager calls it before asking for the popup.
    void SetOffer(std::int32_t boughtTier, std::int32_t potentialTier, std::int32_t gemCost);
    void SetVideoButtonActive(bool active);
    // Ends the offer: the offered tier when potential, else the tier paid for.
    void GiveReward(bool potential);
    void WatchVideoAdPressed();
    void OnPurchasePressed();

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
};
