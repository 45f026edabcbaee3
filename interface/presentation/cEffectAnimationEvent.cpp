/*
 * Spawns and kills effects by name for animation events and tracks the live ones in m_Effects. The
 * link runs both ways: SpawnEffect receives this component, and the effect reports back through
 * OnEffectDeath when it dies, which removes it from the list.
 */
#include "interface/presentation/cEffectAnimationEvent.h"

#include "core/utils/cObjectPool.h"
#include "engine/GameObject.h"
#include "interface/presentation/cEffectManager.h"
#include "interface/presentation/cEffectType.h"

#include <algorithm>

void cEffectAnimationEvent::Awake()
{
    if (!m_AttachmentName.empty())
    {
        m_SpawnPoint = cObjectPool::FindTransformChild(GetGameObject(), m_AttachmentName);
    }
}

void cEffectAnimationEvent::OnEnable()
{
    m_Effects.clear();
}

void cEffectAnimationEvent::OnDestroy()
{
    // Effects outlive this object in their pool: they must not call back into it.
    for (cEffectType* effect : m_Effects)
    {
        // A pooled copy may have been spawned again for another component, so only a link that
        // still points here is cut.
        if (effect != nullptr && effect->m_AnimationEvent == this)
        {
            effect->m_AnimationEvent = nullptr;
        }
    }
    m_Effects.clear();
}

void cEffectAnimationEvent::PlayEffect(std::string_view name)
{
    const int type = cEffectType::GetType(name);
    // This check comes before the spawn so that a repeated event takes no second copy from the
    // pool.
    for (const cEffectType* effect : m_Effects)
    {
        if (effect != nullptr && static_cast<int>(effect->m_Type) == type)
        {
            return;
        }
    }
    cEffectManager* manager = cEffectManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    const GameObject* at = m_SpawnPoint != nullptr ? m_SpawnPoint : GetGameObject();
    // A null result, such as when all copies are in use, is not listed.
    if (cEffectType* effect = manager->SpawnEffect(name, at->WorldPosition(), Vec3{}, this))
    {
        m_Effects.push_back(effect);
    }
}

void cEffectAnimationEvent::KillEffect(std::string_view name)
{
    const int type = cEffectType::GetType(name);
    const auto it = std::find_if(m_Effects.begin(), m_Effects.end(),
                                 [type](const cEffectType* effect)
                                 { return effect != nullptr && static_cast<int>(effect->m_Type) == type; });
    if (it != m_Effects.end())
    {
        // The pointer is copied out first because the kill erases the list entry and so
        // invalidates the iterator.
        cEffectType* effect = *it;
        effect->KillEffect(); // leaves the list through OnEffectDeath
    }
}

void cEffectAnimationEvent::OnEffectDeath(cEffectType* effect)
{
    std::erase(m_Effects, effect);
}
