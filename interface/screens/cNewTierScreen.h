#pragma once
// The new-tier popup (popup NEW_TIER, page NEW_TIER_POPUP_SCREEN; Main.NewTierScreen): shown when
// the player merges a cake tier higher than any before. It shows the new cake, the two cakes that
// made it and the next one, the cake's speed and earnings, pays the tier's unlocking reward and
// offers a share reward.
//
// Rules:
// - The popup's showing work (filling it, paying the unlocking reward, the rate-me condition, the
//   share offer, achievements, analytics) runs once per showing: a popup hidden by a priority popup
//   (the reward popup, say) and shown again afterwards does not pay or report a second time.
// - The share offer is armed once per tier: a new tier clears the "received" flag.
// - While a tutorial runs the tap-to-continue part stays hidden until the chef page has gone.
// - A tier missing from the table (bad data) leaves the popup as it was, with a log line.
// - The parts are found by name when the page is created: "RewardText", "CakeNameText", "NewCake",
//   "OldCakeLeft", "OldCakeRight", "NextCake", "StoreCakeUnlockedHolder", "BonusCoinsHolder",
//   "ShareHolder", "TapToContinueHolder", the sliders "SpeedSlider" and "EarningsSlider", and every
//   text named "SpeedText" or "EarningsText".

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/rewards/cRewardManager.h"
#include "interface/screens/cPopupShowing.h"
#include "platform/prompts/cNotificationVariables.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;
class Image;
class Slider;
class Text;

class cNewTierScreen : public Component, public IAwake
{
public:
    static constexpr const char* TERM_SECOND = "UI/Time/Second";

    Text* m_RewardText = nullptr;
    Text* m_CakeNameText = nullptr;
    Image* m_NewCake = nullptr;
    Image* m_OldCakeLeft = nullptr;
    Image* m_OldCakeRight = nullptr;
    Image* m_NextCake = nullptr;
    GameObject* m_StoreCakeUnlockedHolder = nullptr;
    GameObject* m_BonusCoinsHolder = nullptr;
    GameObject* m_ShareHolder = nullptr;
    GameObject* m_TapToContinueHolder = nullptr;
    Slider* m_SpeedSlider = nullptr;
    Slider* m_EarningsSlider = nullptr;
    std::vector<Text*> m_SpeedText;
    std::vector<Text*> m_EarningsPerSecondsText;

    // The share reward of the tier shown was already given (nothing in the game sets it).
    bool m_bReceivedShareReward = false;
    // The tier shown has a share reward.
    bool m_bHasShareReward = false;
    // The tier for which the share offer was last armed.
    int m_nLastShareLevel = -1;
    bool m_bTapToCloseHidden = false;

    // The rate-me prompt's tuning (the minimum cake tier).
    cNotificationVariables m_NotificationVariables;
    // Marks the rate-me rules' additional conditions as passed (cRateMeManager.GetRateMeRules ...
    // m_PassedAdditionalConditions = true). Set by the rate-me prompt; none: nothing to mark.
    std::function<void()> m_PassRateMeConditions;

    // The game manager's hook at the end of the in-transition; nothing to do.
    void OnTransitionedIn() {}
    // Handler of cRewardManager::OnRewardGiven: the share reward hides the share offer.
    void OnRewardGiven(cRewardManager::eRewards reward);
    // True when the page leaving now is the popup's close (not a priority popup's interruption).
    bool IsClosing() const { return m_Showing.IsClosing(); }

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    // Fills the popup for tier H and pays its unlocking reward.
    void ShowTier(int tier);

    cPopupShowing m_Showing{cPopupManager::ePopup::NEW_TIER};
    bool m_bSubscribed = false;
};
