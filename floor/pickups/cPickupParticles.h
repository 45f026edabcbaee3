#pragma once
// A small particle effect drawn from interface dots: the sprinkles over a popup, the coin rain of
// bonus income and the puffs of arrivals and coin popups. Play starts emitting (one burst, or a
// steady stream for a looping effect); Stop ends the emission and lets the dots already out finish,
// so an effect stopped mid-rain fades out instead of vanishing. The dots are made when the effect
// is set up and only switched on and off afterwards.

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

class Image;

class cPickupParticles : public Component
{
public:
    enum class eStyle
    {
        BURST, // dots fly out from the centre and fade
        RAIN,  // dots fall from the top of the parent's rectangle to its bottom
    };

    eStyle m_Style = eStyle::BURST;
    bool m_bLooping = false;
    float m_fDuration = 0.6f; // a dot's life in seconds
    float m_fSpread = 90.0f;  // canvas units a burst dot travels
    float m_fDotSize = 14.0f;
    int m_iDots = 8;
    Color m_Color{1.0f, 0.85f, 0.3f, 1.0f};

    // Makes the dots (once); called by whoever builds the effect, before the first Play.
    void Setup();

    void Play();
    // Ends emitting; with bClear the dots out vanish at once too.
    void Stop(bool bClear = false);
    // True while emitting or while dots are still out.
    bool IsPlaying() const { return m_bEmitting || m_fAlive > 0.0f; }
    bool IsEmitting() const { return m_bEmitting; }

    void Update() override;

private:
    void ShowDots(bool visible);
    void PlaceDots(float t);

    std::vector<Image*> m_Dots;
    bool m_bEmitting = false;
    float m_fTimer = 0.0f; // time into the current cycle
    float m_fAlive = 0.0f; // time the dots out have left
};
