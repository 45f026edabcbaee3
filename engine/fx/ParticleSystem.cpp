/*
 * Runs a pool of particles from birth to drawing. Play resets the clock and fires the first burst;
 * Advance then ages the particles out, moves the clock and gives birth to new ones, called from
 * Update with the frame time or from Simulate with a given one. The first m_iCount slots of the
 * pool are the living particles, which stepping, birth and drawing all rely on. OnDraw rebuilds
 * the vertices from them each time but reuses an index list that changes only with the pool's size
 * or the look.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace
{
constexpr float DEGREES = std::numbers::pi_v<float> / 180.0f;
// A disc is drawn as a fan of this many triangles about its centre.
constexpr int DISC_SEGMENTS = 8;
// A frame that crosses more cycle starts than this (a long stall) bursts only this often.
constexpr long MAX_BURSTS_PER_STEP = 4;

// A quad has 4 corners; a disc has its centre and 8 rim points, 9 in all. BuildIndices and OnDraw
// must both keep to this layout.
constexpr int VerticesPer(ParticleSystem::eLook look)
{
    return look == ParticleSystem::eLook::QUAD ? 4 : DISC_SEGMENTS + 1;
}

constexpr int IndicesPer(ParticleSystem::eLook look)
{
    return look == ParticleSystem::eLook::QUAD ? 6 : DISC_SEGMENTS * 3;
}

// Unit vectors 45 degrees apart, worked out once at the first call, so drawing discs needs no sine
// or cosine per particle.
const std::array<Vec2, DISC_SEGMENTS>& DiscDirections()
{
    static const std::array<Vec2, DISC_SEGMENTS> directions = []
    {
        std::array<Vec2, DISC_SEGMENTS> d{};
        for (int i = 0; i < DISC_SEGMENTS; ++i)
        {
            const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / DISC_SEGMENTS;
            d[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return d;
    }();
    return directions;
}
} // namespace

ParticleSystem::ParticleSystem()
{
    m_bRaycastTarget = false; // an effect is never a touch target
}

void ParticleSystem::OnEnable()
{
    if (m_bPlayOnAwake)
    {
        Play();
    }
}

// Particles still out from an earlier run are kept and go on taking room in the pool. A system
// driven by hand stays so: Play wakes the frame steps, and the next Update puts them to sleep
// again.
void ParticleSystem::Play()
{
    m_bPlaying = true;
    WakeFrameSteps();
    m_bEmissionEnabled = true;
    m_fTime = 0.0f;
    m_fEmissionEnd = -1.0f;
    m_fRateCarry = 0.0f;
    if (m_iBurstCount > 0)
    {
        Emit(m_iBurstCount);
    }
}

void ParticleSystem::Stop()
{
    SetEmissionEnabled(false);
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    // Must be asked before the flag below changes, since IsEmitting reads it. A second stop finds
    // nothing emitting and so leaves the first end time alone.
    if (!enabled && IsEmitting())
    {
        m_fEmissionEnd = m_fTime;
    }
    m_bEmissionEnabled = enabled;
    // Emission resumes only within its time: with a duration of 2, stopped at 0.5 and switched on
    // at 1, it runs on to 2; switched on at 3, it stays ended.
    if (enabled && m_fEmissionEnd >= 0.0f && (m_bLooping || m_fTime < m_fDuration))
    {
        m_fEmissionEnd = -1.0f;
    }
}

bool ParticleSystem::IsAlive() const
{
    if (!m_bPlaying)
    {
        return false;
    }
    if (IsEmitting() || m_iCount > 0)
    {
        return true;
    }
    // The end time is still negative when a system that does not loop has a duration of 0, as it
    // never emits; the duration stands in for it then.
    const float end = m_fEmissionEnd >= 0.0f ? m_fEmissionEnd : m_fDuration;
    return m_fTime < end + m_fStartLifetime;
}

void ParticleSystem::Reserve()
{
    const std::size_t size = static_cast<std::size_t>(std::max(0, m_iMaxParticles));
    if (m_Particles.size() != size)
    {
        m_Particles.assign(size, Particle{});
        m_iCount = std::min(m_iCount, static_cast<int>(size));
    }
    // The drawing buffers are made with the pool, so the first frame that shows particles makes none.
    if (m_Indices.size() != size * static_cast<std::size_t>(IndicesPer(m_Look)) || m_IndicesLook != m_Look)
    {
        BuildIndices();
    }
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
    {
        return;
    }
    if (m_Particles.empty())
    {
        Reserve();
    }
    // Room is measured against the pool as made, so a later change to m_iMaxParticles counts only
    // after Reserve.
    const int room = Capacity() - m_iCount;
    const int births = std::min(count, room);
    if (births <= 0)
    {
        return;
    }
    // Looked up once for the whole batch, and only for the shapes that use it.
    const Vec2 area = m_Shape == eShape::TOP_EDGE || m_Shape == eShape::RECTANGLE ? AreaSize() : Vec2{};
    for (int i = 0; i < births; ++i)
    {
        EmitOne(area);
    }
}

void ParticleSystem::Clear()
{
    m_iCount = 0;
    // Without this IsAlive would stay true until the lifetime after the end of emission had run
    // out, with nothing to show.
    if (!IsEmitting())
    {
        m_bPlaying = false;
    }
}

Vec2 ParticleSystem::AreaSize() const
{
    const RectTransform* rect = GetGameObject() != nullptr ? GetRectTransform() : nullptr;
    return rect != nullptr ? rect->Size() : Vec2{};
}

// Both ends can be returned. Each call takes one number from the generator, even when min equals
// max, so adding or reordering calls changes what a given seed produces.
float ParticleSystem::Range(float min, float max)
{
    const float unit = static_cast<float>(m_Random() - std::minstd_rand::min()) /
                       static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return min + (max - min) * unit;
}

void ParticleSystem::EmitOne(const Vec2& area)
{
    // The slot may hold a dead particle's values, so every field has to be set below.
    Particle& p = m_Particles[static_cast<std::size_t>(m_iCount++)];
    switch (m_Shape)
    {
    case eShape::POINT:
        p.m_Position = {};
        break;
    case eShape::CIRCLE:
    {
        const float angle = Range(0.0f, 360.0f) * DEGREES;
        // The square root spreads births evenly over the area: a draw of 0.25 gives half the
        // radius, and the circle inside that holds a quarter of the area. Without it they would
        // crowd the centre.
        const float reach = m_fShapeRadius * std::sqrt(Range(0.0f, 1.0f));
        p.m_Position = {std::cos(angle) * reach, std::sin(angle) * reach};
        break;
    }
    case eShape::TOP_EDGE:
        // Half the height is subtracted because y points down.
        p.m_Position = {Range(-0.5f, 0.5f) * area.x, -0.5f * area.y};
        break;
    case eShape::RECTANGLE:
        p.m_Position = {Range(-0.5f, 0.5f) * area.x, Range(-0.5f, 0.5f) * area.y};
        break;
    }
    const float direction = (m_fDirection + Range(-0.5f, 0.5f) * m_fSpreadAngle) * DEGREES;
    const float speed = Range(m_fSpeedMin, m_fSpeedMax);
    p.m_Velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    p.m_fAge = 0.0f;
    // A lifetime of 2 with a spread of 0.25 gives 1.5 to 2 seconds. The floor keeps OnDraw from
    // dividing by zero.
    p.m_fLifetime =
        std::max(1.0e-3f, m_fStartLifetime * Range(1.0f - Mathf::Clamp01(m_fLifetimeSpread), 1.0f));
    p.m_fSize = Range(m_fSizeMin, m_fSizeMax);
    p.m_fRotation = Range(0.0f, 360.0f);
    p.m_fSpin = Range(-m_fSpinMax, m_fSpinMax);
    if (m_Palette.empty())
    {
        p.m_Color = m_Color;
    }
    else
    {
        // Range can return its upper end, so three colours draw from 0 to 2.999 and the index
        // stops at 2.
        const auto last = static_cast<float>(m_Palette.size()) - 0.001f;
        p.m_Color = m_Palette[static_cast<std::size_t>(Range(0.0f, last))];
    }
}

void ParticleSystem::StepParticles(float dt)
{
    // Held at zero so that a long frame stops a particle instead of throwing it backwards: a drag
    // of 2 over 1 second would give -1.
    const float keep = std::max(0.0f, 1.0f - m_fDrag * dt);
    const Vec2 fall = m_Gravity * dt;
    // The index moves on only past a survivor, as a particle moved into a freed slot has yet to be
    // stepped.
    for (int i = 0; i < m_iCount;)
    {
        Particle& p = m_Particles[static_cast<std::size_t>(i)];
        p.m_fAge += dt;
        if (p.m_fAge >= p.m_fLifetime)
        {
            // The last one out takes the dead one's place: the pool stays packed.
            p = m_Particles[static_cast<std::size_t>(m_iCount - 1)];
            --m_iCount;
            continue;
        }
        p.m_Velocity = (p.m_Velocity + fall) * keep;
        p.m_Position += p.m_Velocity * dt;
        p.m_fRotation += p.m_fSpin * dt;
        ++i;
    }
}

void ParticleSystem::Advance(float dt)
{
    if (!m_bPlaying)
    {
        return;
    }
    if (m_iCount > 0)
    {
        // Done before any births, so a new particle is first shown at its birth place with age 0.
        StepParticles(dt);
    }
    const bool wasEmitting = IsEmitting();
    const float before = m_fTime;
    m_fTime += dt;
    if (wasEmitting && !m_bLooping && m_fTime >= m_fDuration)
    {
        // The exact end, not the frame's, so a long last frame does not stretch the time IsAlive
        // allows.
        m_fEmissionEnd = m_fDuration;
    }
    if (!wasEmitting)
    {
        return;
    }
    // A frame from 0.9 to 1.2 with a duration of 1 emits for 0.1 seconds only.
    const float until = m_bLooping ? m_fTime : std::min(m_fTime, m_fDuration);
    if (m_bLooping && m_fDuration > 0.0f && m_iBurstCount > 0)
    {
        // Counts the cycle starts crossed: with a duration of 2, going from 3.5 to 6.5 gives 3 - 1
        // = 2 bursts. The burst at time 0 comes from Play.
        const long cycles = static_cast<long>(std::floor(until / m_fDuration)) -
                            static_cast<long>(std::floor(before / m_fDuration));
        for (long i = 0; i < std::min(cycles, MAX_BURSTS_PER_STEP); ++i)
        {
            Emit(m_iBurstCount);
        }
    }
    if (m_fRateOverTime > 0.0f && until > before)
    {
        // The fraction waits for later frames: 10 per second over 0.25 seconds is 2.5, so 2 are
        // born and 0.5 is carried. Births dropped by a full pool are not owed.
        m_fRateCarry += m_fRateOverTime * (until - before);
        const int births = static_cast<int>(m_fRateCarry);
        m_fRateCarry -= static_cast<float>(births);
        Emit(births);
    }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart)
{
    if (restart || !m_bPlaying)
    {
        Play();
    }
    m_bSimulatedByHand = true;
    Advance(t);
    if (withChildren)
    {
        std::vector<ParticleSystem*> systems;
        GetGameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
        for (ParticleSystem* system : systems)
        {
            // Skips this system, already advanced above. The others are told to leave out their
            // children, which would otherwise be advanced more than once.
            if (system != this)
            {
                system->Simulate(t, false, restart);
            }
        }
    }
}

void ParticleSystem::Update()
{
    if (!m_bSimulatedByHand)
    {
        Advance(Time::DeltaTime());
    }
    // Stopped, or moved on only by Simulate: nothing to do each frame until the next Play.
    if (!m_bPlaying || m_bSimulatedByHand)
    {
        SleepFrameSteps();
    }
}

// Covers the whole pool, as the indices depend on the slot and not on the particle in it; OnDraw
// passes on just the front part.
void ParticleSystem::BuildIndices()
{
    const int per = VerticesPer(m_Look);
    const std::size_t capacity = m_Particles.size();
    m_Indices.clear();
    m_Indices.reserve(capacity * static_cast<std::size_t>(IndicesPer(m_Look)));
    for (std::size_t i = 0; i < capacity; ++i)
    {
        const int b = static_cast<int>(i) * per;
        if (m_Look == eLook::QUAD)
        {
            for (int corner : {0, 1, 2, 0, 2, 3})
            {
                m_Indices.push_back(b + corner);
            }
        }
        else
        {
            for (int s = 0; s < DISC_SEGMENTS; ++s)
            {
                m_Indices.push_back(b);
                m_Indices.push_back(b + 1 + s);
                // The remainder closes the fan: the last triangle joins rim point 8 back to rim
                // point 1.
                m_Indices.push_back(b + 1 + (s + 1) % DISC_SEGMENTS);
            }
        }
    }
    m_Vertices.reserve(capacity * static_cast<std::size_t>(per));
    m_IndicesLook = m_Look;
}

void ParticleSystem::OnDraw(IRenderer& renderer, const DrawArgs& args)
{
    if (m_iCount == 0)
    {
        return;
    }
    if (m_Indices.size() != m_Particles.size() * static_cast<std::size_t>(IndicesPer(m_Look)) ||
        m_IndicesLook != m_Look)
    {
        BuildIndices();
    }
    const Vec2 centre = args.m_Rect.Center();
    const float scale = args.m_fPixelScale;
    m_Vertices.clear();
    for (int i = 0; i < m_iCount; ++i)
    {
        const Particle& p = m_Particles[static_cast<std::size_t>(i)];
        const float life = Mathf::Clamp01(p.m_fAge / p.m_fLifetime);
        // With m_fEndSize 0.5, a particle halfway through its life has 0.75 of its birth size.
        const float size = p.m_fSize * (1.0f + (m_fEndSize - 1.0f) * life) * scale;
        // With a share of 0.25 a particle is opaque until 0.75 of its life and at 0.4 strength by
        // 0.9. A share of zero means no fade.
        const float fade = m_fFadeShare > 0.0f ? Mathf::Clamp01((1.0f - life) / m_fFadeShare) : 1.0f;
        Color color = p.m_Color;
        color.a *= fade * args.m_fAlpha;
        const Vec2 c = centre + p.m_Position * scale;
        if (m_Look == eLook::QUAD)
        {
            const float angle = p.m_fRotation * DEGREES;
            const Vec2 along{std::cos(angle), std::sin(angle)};
            const Vec2 ux = along * (size * m_fAspect * 0.5f);
            const Vec2 uy = Vec2{-along.y, along.x} * (size * 0.5f);
            // The corners go round the quad in turn, as the two triangles 0 1 2 and 0 2 3 expect.
            m_Vertices.push_back({c - ux - uy, color});
            m_Vertices.push_back({c + ux - uy, color});
            m_Vertices.push_back({c + ux + uy, color});
            m_Vertices.push_back({c - ux + uy, color});
        }
        else
        {
            m_Vertices.push_back({c, color});
            for (const Vec2& d : DiscDirections())
            {
                m_Vertices.push_back({c + d * (size * 0.5f), color});
            }
        }
    }
    renderer.Geometry(
        m_Vertices, std::span<const int>(m_Indices.data(), static_cast<std::size_t>(m_iCount) *
                                                               static_cast<std::size_t>(IndicesPer(m_Look))));
}
