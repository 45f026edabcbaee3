#pragma once
// The balance label of the top bar: follows one currency's text and jiggles on every change. The
// label and the animator are optional: without a text nothing is shown or jiggled, without an
// animator the text still follows the balance.

#include "core/currency/cCurrencyManager.h"
#include "engine/Component.h"

#include <string>

class Animator;
class Text;

class cCurrencyCountDisplay : public Component
{
public:
    cCurrencyManager::eCurrencies m_Currency = cCurrencyManager::eCurrencies::COINS;
    Text* m_Text = nullptr;
    // How long a jiggle lasts, in seconds.
    float m_iJiggleLength = 0.5f;
    // The object's animator, found when created.
    Animator* m_Animator = nullptr;
    // Hashes of the animator triggers "Jiggle" and "Idle".
    const int m_iJiggleHash;
    const int m_iIdleHash;
    // Seconds left of the current jiggle.
    float m_fTimer = 0.0f;

    cCurrencyCountDisplay();

    // Finds the animator and listens to the balance changes.
    void Awake() override;
    // Shows the currency's current text.
    void OnEnable() override;
    // Counts the jiggle down on the frame time and settles the label when it runs out.
    void Update() override;
    void OnDestroy() override;

    // Starts (true) or ends (false) the jiggle on the animator, when there is one.
    void SetJiggle(bool jiggle);
    // cEventManager.OnCurrencyChanged.
    void OnCurrencyChanged(cCurrencyManager::eCurrencies currency, const std::string& text);
};
