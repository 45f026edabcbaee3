#pragma once
// The game's small particle effects, set up on the engine's ParticleSystem: the sprinkles over a
// popup, the coin rain of bonus income and the puffs of arrivals and coin popups. Play starts
// emitting (one burst, or a steady stream for a looping effect); Stop ends the emission and lets the
// particles already out finish, so an effect stopped mid-rain fades out instead of vanishing. The
// particle pool is made when the effect is set up; playing it allocates nothing.

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

class ParticleSystem;

class cPickupParticles : public Component
{
public:
    enum class eStyle
    {
        BURST,     // discs fly out from the centre and fade
        RAIN,      // coins fall from the top of the parent's rectangle to its bottom
        SPRINKLES, // coloured sprinkles burst out, tumble and fall
    };

    eStyle m_Style = eStyle::BURST;
    bool m_bLooping = false;
    float m_fDuration = 0.6f; // a particle's life in seconds (a rain drop's fall)
    float m_fSpread = 90.0f;  // canvas units a burst particle travels
    float m_fDotSize = 14.0f;
    int m_iDots = 8; // particles in a burst, or falling at once in a rain
    Color m_Color{1.0f, 0.85f, 0.3f, 1.0f};
    // Sprinkles take one of these colours each (m_Color alone when empty).
    std::vector<Color> m_Palette;

    // Makes the particle system and its pool (once); called by whoever builds the effect, before
    // the first Play.
    void Setup();

    void Play();
    // Ends emitting; with bClear the particles out vanish at once too.
    void Stop(bool bClear = false);
    // True while emitting or while particles are still out.
    bool IsPlaying() const;
    bool IsEmitting() const;
    ParticleSystem* GetSystem() const { return m_System; }

private:
    ParticleSystem* m_System = nullptr;
};
