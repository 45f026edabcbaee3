#pragma once
// A particle emitter's timing, for the presentation components that drive effects: it emits for
// m_fDuration seconds (forever when looping) and stays alive while the particles out still live
// (m_fStartLifetime after emission ends). It advances on the frame time by itself; Simulate
// advances it by hand instead and holds it still between those calls, as an effect driven on
// unscaled time needs. The shapes of the particles are the effect's own business.

#include "engine/Component.h"

class ParticleSystem : public Component
{
public:
    float m_fDuration = 1.0f;
    float m_fStartLifetime = 1.0f;
    bool m_bLooping = false;
    bool m_bPlayOnAwake = true;

    void Play();
    // Ends emitting; the particles out live their lifetime.
    void Stop();
    // Switches emission off or on (an effect told to stop dies out this way).
    void SetEmissionEnabled(bool enabled);
    bool IsEmitting() const;
    bool IsPlaying() const { return m_bPlaying; }
    // Emitting, or particles still out.
    bool IsAlive() const;
    // Seconds since it started playing.
    float SystemTime() const { return m_fTime; }
    // Advances by t seconds (and this object's child systems too with withChildren), from the start
    // with restart; afterwards it no longer advances by itself.
    void Simulate(float t, bool withChildren, bool restart);
    // Stops advancing by itself; only Simulate moves it on.
    void Pause() { m_bSimulatedByHand = true; }

    // Plays each time it is switched on (a pooled effect starts afresh).
    void OnEnable() override;
    void Update() override;

private:
    void Advance(float dt);

    bool m_bPlaying = false;
    bool m_bSimulatedByHand = false;
    bool m_bEmissionEnabled = true;
    float m_fTime = 0.0f;
    // When emission ended (system time); negative while it has not.
    float m_fEmissionEnd = -1.0f;
};
