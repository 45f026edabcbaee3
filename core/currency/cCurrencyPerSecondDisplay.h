#pragma once
// The shop's income per second on the top bar: with the income bonus and the premium customer's
// share, boosted while the player taps the floor, highlighted while every table holds a cake. The
// first one created is the top bar's (Main.TopBarCoinsPerSecond); later ones do not replace it.
//
// The rate and the table state come from the currency manager's income readings; the tapping spell
// is followed through cEventManager.OnStartedTapping and OnFinishedTapping.

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/Math.h"

class Animator;
class Text;

class cCurrencyPerSecondDisplay : public Component
{
public:
    Text* m_Text = nullptr;
    // Optional.
    Text* m_ShadowText = nullptr;
    Color m_HighlightColour{1.0f, 0.92f, 0.016f, 1.0f}; // yellow
    Color m_StandardColor{1.0f, 1.0f, 1.0f, 1.0f};      // white
    // The object's animator, found when created; optional.
    Animator* m_Animator = nullptr;
    // The board is in a tapping spell.
    bool m_bTapping = false;

    // Takes the top bar's place when it is free, finds the animator and listens to the income events.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The board's cakes change the rate too (a box lands, a merge, the bin) without any table
    // changing: once a second the rate is read again and the text redrawn when it moved.
    void Update() override;

    // Writes the rate (two decimals also at tier 0) and picks the colour.
    void UpdateText();
    // cEventManager.OnStartedTapping / OnFinishedTapping.
    void OnStartedTapping();
    void OnFinishedTapping();

private:
    cCurrencyTier ReadRate() const;

    static constexpr float RECHECK_SECONDS = 1.0f;
    float m_fRecheckTimer = RECHECK_SECONDS;
    cCurrencyTier m_ShownRate;
};
