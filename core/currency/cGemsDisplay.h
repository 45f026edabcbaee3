#pragma once
// The label that shows the gem balance, with a scale pulse when it changes. It listens to Main.Gems
// while enabled and writes the number into m_Text; the interface draws m_Text at m_fScale.
//
// A change can be held back (DelayChange) while something on screen is still flying to the label:
// the balance change of exactly that amount is then not shown until ReleaseDelayedChange.

#include "core/currency/cCurrencyDealer.h"
#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

class cGemsDisplay : public Component
{
public:
    // The pulse shape over time 0 to 1; empty means no curve (and no pulse).
    using Curve = std::function<float(float)>;

    std::string m_Text;                   // what the label shows
    float m_fScale = 1.0f;                // the label's scale, on all three axes
    std::int32_t m_ReportedBalance = -1;  // last balance received
    std::int32_t m_DelayedAmount = 0;     // part of the balance held back from the label
    std::int32_t m_LastDelayedChange = 0; // amount of the last held-back change
    bool m_bScaleWhenChanged = true;      // pulse the label when the balance changes
    float m_fScaleTime = 0.75f;           // length of a pulse in seconds
    float m_fScaleTimeCounter = 0.0f;     // seconds left of the current pulse
    float m_fScaleFactor = 3.0f;          // scale at the curve's value 1
    Curve m_ScaleCurve;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Writes the reported balance minus what is held back.
    void Refresh();
    // Holds back an amount from the label.
    void DelayChange(std::int32_t amount);
    // Shows what was held back.
    void ReleaseDelayedChange();

    // A balance report of the gems account.
    void OnBalanceReport(cCurrencyDealer::EventType type, std::int32_t value);

private:
    Routine RefreshNextFrame();
};
