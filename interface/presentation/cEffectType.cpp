/*
 * Ties an effect's life to its particle systems: Awake collects them, LateUpdate waits until none
 * is alive, and KillEffect then puts the object back below the manager.
 */
#include "interface/presentation/cEffectType.h"

#include "engine/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "interface/presentation/cEffectAnimationEvent.h"

int cEffectType::GetType(std::string_view)
{
    return static_cast<int>(eEffectTypes::NONE);
}

bool cEffectType::IsValidType(int)
{
    return false;
}

void cEffectType::Awake()
{
    m_ParticleSystems.clear();
    GetGameObject()->GetComponentsInChildren<ParticleSystem>(m_ParticleSystems, true);
}

void cEffectType::KillEffect()
{
    if (cEffectManager* manager = cEffectManager::GetInstance())
    {
        GetGameObject()->SetParent(manager->GetGameObject());
    }
    GetGameObject()->SetActive(false);
    // The link is cleared before the call, so a second kill does not report the same death again.
    cEffectAnimationEvent* spawner = m_AnimationEvent;
    m_AnimationEvent = nullptr;
    if (spawner != nullptr)
    {
        spawner->OnEffectDeath(this);
    }
}

void cEffectType::StopEffect()
{
    for (ParticleSystem* system : m_ParticleSystems)
    {
        system->SetEmissionEnabled(false);
    }
}

void cEffectType::LateUpdate()
{
    // With no systems the loop finds nothing alive, and the effect is killed on its first pass.
    for (const ParticleSystem* system : m_ParticleSystems)
    {
        if (system->IsAlive())
        {
            return;
        }
    }
    KillEffect();
}
