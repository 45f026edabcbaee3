#pragma once
// A pooled particle-effect framework: effect templates (cGameEffect) each pooled in a fixed number of
// copies below the manager, spawned by type at a position, and returned to their pool when their
// particles have died. This game defines no effect types (eEffectTypes has only NONE and COUNT) and
// no names map to one, so nothing is ever spawned; the framework stands ready for effects as data.

#include "core/utils/cObjectPool.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"

#include <string_view>
#include <vector>

class cEffectAnimationEvent;
class cEffectType;

enum class eEffectTypes : int
{
    NONE = -1,
    COUNT = 0,
};

// One pool's setup.
struct cGameEffect
{
    Prefab m_Effect;
    int m_Copies = 1;
    // Spawned copies stand at the template's own height whatever position they are given.
    bool m_RetainHeight = false;
    float m_fOriginalHeight = 0.0f;

    float GetOriginalHeight() const { return m_fOriginalHeight; }
};

class cEffectManager : public Component
{
public:
    inline static cEffectManager* ms_Instance = nullptr;

    std::vector<cGameEffect> m_Effects;
    std::vector<cObjectPool> m_EffectPools;

    static cEffectManager* GetInstance() { return ms_Instance; }

    // The first free copy of a pool whose template has this type, placed and switched on; none when
    // every matching copy is in use (or no pool has the type).
    cEffectType* SpawnEffect(int type, const Vec3& position, const Vec3& rotation,
                             cEffectAnimationEvent* animationEvent);
    // By name: no name maps to a type, so always none.
    cEffectType* SpawnEffect(std::string_view type, const Vec3& position, const Vec3& rotation,
                             cEffectAnimationEvent* animationEvent);

    // Makes the pools (called at creation; again after m_Effects changes, replacing them).
    void CreatePools();

    void Awake() override;
    void OnDestroy() override;
};
