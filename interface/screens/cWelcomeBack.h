#pragma once
// The welcome-back popup's script (on the page WELCOME_BACK_POPUP_SCREEN, popup WELCOME_BACK): shows
// the pending offline earning and the two multiplied offers, and collects the earning in one of
// three ways: as it is, multiplied for gems, or multiplied after a rewarded video. Every way ends in
// cCurrencyManager.ConsumeOfflineEarning, hides the popup and shows the credit on the reward popup.
//
// While enabled it follows cCurrencyManager.OfflineEarningMerged, so a further absence that joins
// the pending earning refreshes the figure on the open popup.
//
// The texts and buttons are optional: what is not assigned is skipped.

#include "engine/Component.h"

#include <functional>
#include <string>

class GameObject;
class Text;

class cWelcomeBack : public Component
{
public:
    Text* m_RewardText = nullptr;
    Text* m_GemText = nullptr;
    Text* m_VideoText = nullptr;
    GameObject* m_VideoButton = nullptr;
    GameObject* m_DisabledVideoButton = nullptr;

    // Whether a rewarded video of the type WELCOME_BACK can be shown now
    // (cVideoAdsManager.CanShowVideoAd (WELCOME_BACK, false)). Set by the video flow; none: no video.
    std::function<bool()> m_CanShowVideo;
    // Marks the rate-me rules' additional conditions as passed
    // (cRateMeManager.GetRateMeRules ... m_PassedAdditionalConditions = true); false when the rate-me
    // manager or its rules are missing. Set by the rate-me prompt; none counts as missing.
    std::function<bool()> m_PassRateMeConditions;

    // The term of the multiplier offers' texts ("{value}" is replaced by the multiplier).
    static constexpr const char* MULTIPLIER_TERM = "UI/Spinner/PreMultiplier";

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The reward text: the pending earning, or 0 when none is pending.
    void Refresh();

    // The three ways to collect (the popup's buttons and the video flow call them).
    // As it is (multiplier 1).
    void Collect();
    // Pays the configured gems ("WelcomeBack"; the gem store opens when they are short), then
    // collects at the gem multiplier. False when the gems were not paid, or nothing is pending (then
    // no gems are taken).
    bool SpendPremium();
    // The rewarded video of the type WELCOME_BACK has paid out: collects at the video multiplier.
    void OnVideoWatched();

    // A multiplier as the offers show it: at most one decimal, no trailing ".0" and no leading 0
    // ("3", "2.5", ".5"); the device's decimal separator.
    static std::string FormatMultiplier(float multiplier);

private:
    // Hides the popup and shows the credit on the reward popup.
    void Finish(float multiplier, bool fromAd);
    void SetMultiplierText(Text* text, float multiplier) const;
};
