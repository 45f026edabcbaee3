/*
 * Builds one object pool per entry of m_Effects and hands out free copies by effect type.
 * CreatePools must run before a spawn can find anything, and it keeps m_EffectPools in the same
 * order as m_Effects, because SpawnEffect uses one index for both. A spawned copy is switched on,
 * placed and linked to the animation event that asked for it.
 */
#include "interface/presentation/cEffectManager.h"

#include "engine/GameObject.h"
#include "interface/presentation/cEffectType.h"

#include <algorithm>

void cEffectManager::Awake()
{
    ms_Instance = this;
    CreatePools();
}

void cEffectManager::OnDestroy()
{
    // A later manager may have taken over the instance, which must then stay.
    if (ms_Instance == this)
    {
        ms_Instance = nullptr;
    }
}

void cEffectManager::CreatePools()
{
    m_EffectPools.clear();
    m_EffectPools.reserve(m_Effects.size());
    for (cGameEffect& effect : m_Effects)
    {
        // The detached copy exists only to read the template's height and is destroyed at the end
        // of this block. A pool is added even if no copy could be made, so the indices still
        // match.
        if (std::unique_ptr<GameObject> probe = effect.m_Effect.InstantiateDetached())
        {
            effect.m_fOriginalHeight = probe->GetTransform().m_LocalPosition.y;
        }
        m_EffectPools.emplace_back(GetGameObject(), effect.m_Effect, std::max(effect.m_Copies, 0));
    }
}

cEffectType* cEffectManager::SpawnEffect(int type, const Vec3& position, const Vec3& rotation,
                                         cEffectAnimationEvent* animationEvent)
{
    for (std::size_t i = 0; i < m_EffectPools.size(); ++i)
    {
        const cObjectPool& pool = m_EffectPools[i];
        const GameObject* templateObject = pool.GetTemplate();
        const cEffectType* templateType =
            templateObject != nullptr ? templateObject->GetComponent<cEffectType>() : nullptr;
        if (templateType == nullptr || static_cast<int>(templateType->m_Type) != type)
        {
            continue;
        }
        GameObject* copy = pool.GetFree();
        if (copy == nullptr)
        {
            // Another pool may hold the same type, so a full one does not end the search.
            continue;
        }
        Vec3 at = position;
        if (i < m_Effects.size() && m_Effects[i].m_RetainHeight)
        {
            at.y = m_Effects[i].m_fOriginalHeight;
        }
        copy->SetActive(true);
        copy->SetWorldPosition(at);
        copy->GetTransform().m_LocalEulerAngles = rotation;
        cEffectType* effect = copy->GetComponent<cEffectType>();
        if (effect != nullptr)
        {
            effect->SetAnimationEvent(animationEvent);
        }
        return effect;
    }
    return nullptr;
}

cEffectType* cEffectManager::SpawnEffect(std::string_view, const Vec3&, const Vec3&, cEffectAnimationEvent*)
{
    return nullptr;
}
