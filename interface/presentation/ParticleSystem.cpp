/*
 * Keeps an emitter's clock and derives from it whether particles are still coming out or still
 * living. Play rewinds the clock, Advance moves it, and the two state queries compare it with the
 * duration and with the recorded end of emission. Time comes either from Update or from Simulate.
 */
#include "interface/presentation/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <vector>

void ParticleSystem::OnEnable()
{
    if (m_bPlayOnAwake)
    {
        Play();
    }
}

void ParticleSystem::Play()
{
    m_bPlaying = true;
    m_bEmissionEnabled = true;
    m_fTime = 0.0f;
    m_fEmissionEnd = -1.0f;
}

void ParticleSystem::Stop()
{
    SetEmissionEnabled(false);
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    // The end is recorded only while still emitting, so a second Stop cannot prolong the effect.
    // With a lifetime of 1, stopping at 0.4 leaves it alive until 1.4.
    if (!enabled && IsEmitting())
    {
        m_fEmissionEnd = m_fTime;
    }
    m_bEmissionEnabled = enabled;
    if (enabled && m_fEmissionEnd >= 0.0f && (m_bLooping || m_fTime < m_fDuration))
    {
        m_fEmissionEnd = -1.0f;
    }
}

bool ParticleSystem::IsEmitting() const
{
    return m_bPlaying && m_bEmissionEnabled && m_fEmissionEnd < 0.0f && (m_bLooping || m_fTime < m_fDuration);
}

bool ParticleSystem::IsAlive() const
{
    if (!m_bPlaying)
    {
        return false;
    }
    if (IsEmitting())
    {
        return true;
    }
    const float end = m_fEmissionEnd >= 0.0f ? m_fEmissionEnd : m_fDuration;
    return m_fTime < end + m_fStartLifetime;
}

void ParticleSystem::Advance(float dt)
{
    if (!m_bPlaying)
    {
        return;
    }
    const bool wasEmitting = IsEmitting();
    m_fTime += dt;
    // The end is the duration, not the overshot clock: from 0.9 a step of 0.3 reaches 1.2, yet
    // emission ended at 1.0.
    if (wasEmitting && !m_bLooping && m_fTime >= m_fDuration)
    {
        m_fEmissionEnd = m_fDuration;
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
            // The list may hold this system too, which has already advanced.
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
}
