#pragma once
// A small 2D particle system, drawn by a canvas as one of its graphics.
//
// Timing: it emits for m_fDuration seconds (cycle after cycle when looping) and stays alive while
// the particles out may still live (m_fStartLifetime after emission ends). It advances on the
// frame time by itself; Simulate advances it by hand instead and holds it still between those calls,
// as an effect driven on unscaled time needs.
//
// Particles: each cycle starts with a burst of m_iBurstCount, and m_fRateOverTime more are born
// every second while emitting, at a point of the emitter's shape, with a speed, size, spin and
// colour drawn from the ranges below. They move under gravity and drag, shrink or grow toward
// m_fEndSize and fade out at the end of their lives. Positions are canvas units from the centre
// of the object's rectangle (y down), so the effect moves with its element.
//
// Rules:
// - The particles live in a pool of m_iMaxParticles made when the system first plays (or on
//   Reserve); a birth with the pool full is dropped. Stepping, emitting and drawing allocate nothing
//   afterwards, so the effects can run every frame of a headless hour.
// - The steps run headless too; only drawing waits for a renderer that keeps what it is given.
// - The system draws its own random numbers, so effects never change what the game's shared
//   generator gives the rules.

#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

class ParticleSystem : public Graphic
{
public:
    // Where particles are born inside the object's rectangle.
    enum class eShape
    {
        POINT,     // at the centre
        CIRCLE,    // anywhere in a circle of m_fShapeRadius about the centre
        TOP_EDGE,  // along the top edge, across its width
        RECTANGLE, // anywhere in the rectangle
    };

    // How one particle looks.
    enum class eLook
    {
        QUAD,   // a rectangle m_fAspect times as wide as it is tall, turned by its rotation
        CIRCLE, // a disc
    };

    struct Particle
    {
        Vec2 m_Position; // canvas units from the rectangle's centre, y down
        Vec2 m_Velocity; // canvas units per second
        float m_fAge = 0.0f;
        float m_fLifetime = 1.0f;
        float m_fSize = 1.0f;     // canvas units at birth
        float m_fRotation = 0.0f; // degrees
        float m_fSpin = 0.0f;     // degrees per second
        Color m_Color;
    };

    // ---- timing ----
    float m_fDuration = 1.0f;
    float m_fStartLifetime = 1.0f;  // a particle's longest life
    float m_fLifetimeSpread = 0.0f; // 0..1: lives are drawn from (1 - spread) to 1 times the above
    bool m_bLooping = false;
    bool m_bPlayOnAwake = true;

    // ---- emission ----
    int m_iMaxParticles = 32;
    int m_iBurstCount = 0;        // born at the start of every cycle
    float m_fRateOverTime = 0.0f; // born per second while emitting

    // ---- birth ----
    eShape m_Shape = eShape::POINT;
    float m_fShapeRadius = 0.0f;
    float m_fSpeedMin = 0.0f; // canvas units per second
    float m_fSpeedMax = 0.0f;
    float m_fDirection = -90.0f;   // degrees on the screen: 0 right, 90 down, -90 up
    float m_fSpreadAngle = 360.0f; // degrees around the direction
    float m_fSizeMin = 10.0f;
    float m_fSizeMax = 10.0f;
    float m_fSpinMax = 0.0f; // spins are drawn from -max to max degrees per second
    // Each particle takes one of these colours at random; with none it takes m_Color.
    std::vector<Color> m_Palette;

    // ---- over a life ----
    Vec2 m_Gravity;            // canvas units per second per second, y down
    float m_fDrag = 0.0f;      // share of the speed lost per second
    float m_fEndSize = 1.0f;   // size at the end of a life, as a share of the size at birth
    float m_fFadeShare = 1.0f; // the last share of a life over which a particle fades out
    eLook m_Look = eLook::QUAD;
    float m_fAspect = 1.0f;

    ParticleSystem();

    void Play();
    // Ends emitting; the particles out live their lifetime.
    void Stop();
    // Switches emission off or on (an effect told to stop dies out this way).
    void SetEmissionEnabled(bool enabled);
    bool IsEmitting() const
    {
        return m_bPlaying && m_bEmissionEnabled && m_fEmissionEnd < 0.0f &&
               (m_bLooping || m_fTime < m_fDuration);
    }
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

    // Makes the pool of m_iMaxParticles and its drawing buffers now (otherwise the first Play does;
    // a look changed afterwards makes its buffers when next drawn).
    void Reserve();
    // Births count particles now (as many as the pool has room for).
    void Emit(int count);
    // Removes every particle; a system no longer emitting is then no longer alive either.
    void Clear();
    int ParticleCount() const { return m_iCount; }
    int Capacity() const { return static_cast<int>(m_Particles.size()); }
    // The particles out, in no particular order.
    std::span<const Particle> Particles() const
    {
        return {m_Particles.data(), static_cast<std::size_t>(m_iCount)};
    }
    // Restarts the system's own random numbers (tests; effects that must look the same each time).
    void Seed(std::uint32_t seed) { m_Random.seed(seed); }

    // Plays each time it is switched on (a pooled effect starts afresh).
    void OnEnable() override;
    void Update() override;
    void OnDraw(IRenderer& renderer, const DrawArgs& args) override;
    bool IsRaycastHit(const Vec2& /*point*/, const Rect& /*rect*/) const override { return false; }

private:
    void Advance(float dt);
    void StepParticles(float dt);
    void EmitOne(const Vec2& area);
    // The rectangle's size in canvas units (none without a rectangle).
    Vec2 AreaSize() const;
    float Range(float min, float max);
    void BuildIndices();

    bool m_bPlaying = false;
    bool m_bSimulatedByHand = false;
    bool m_bEmissionEnabled = true;
    float m_fTime = 0.0f;
    // When emission ended (system time); negative while it has not.
    float m_fEmissionEnd = -1.0f;
    float m_fRateCarry = 0.0f; // part of a particle owed by the rate

    std::vector<Particle> m_Particles; // the pool; the first m_iCount are out
    int m_iCount = 0;
    std::minstd_rand m_Random{20240917u};
    std::vector<Render::Vertex> m_Vertices;
    std::vector<int> m_Indices;
    eLook m_IndicesLook = eLook::QUAD;
};
