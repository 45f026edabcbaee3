/*
 * Awake pauses the collected systems so that they do not advance by themselves, and Update steps
 * them by hand with the unscaled frame time.
 */
#include "interface/presentation/cUnscaledTimeParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/fx/ParticleSystem.h"

void cUnscaledTimeParticleSystem::Awake()
{
    m_ParticleSystems.clear();
    GetGameObject()->GetComponentsInChildren<ParticleSystem>(m_ParticleSystems, true);
    for (ParticleSystem* system : m_ParticleSystems)
    {
        system->Pause(); // from the first frame on, real time only
    }
}

void cUnscaledTimeParticleSystem::Update()
{
    // Slow motion leaves the effects at full pace, but a time scale of 0 stops them too.
    if (Time::TimeScale() <= 0.0f)
    {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    for (ParticleSystem* system : m_ParticleSystems)
    {
        if (system != nullptr)
        {
            system->Simulate(dt, false, false);
        }
    }
}
