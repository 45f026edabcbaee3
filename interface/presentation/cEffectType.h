#pragma once
// The component on an effect template: its type, its particle systems and the animation event that
// spawned it. A live effect whose particles have all died (or that has none) goes back to its pool
// at the end of the frame.

#include "engine/Component.h"
#include "interface/presentation/cEffectManager.h"

#include <string_view>
#include <vector>

class ParticleSystem;

class cEffectType : public Component
{
public:
    eEffectTypes m_Type = eEffectTypes::NONE;
    std::vector<ParticleSystem*> m_ParticleSystems;
    cEffectAnimationEvent* m_AnimationEvent = nullptr;

    // The type of a name: no name maps to one, -1.
    static int GetType(std::string_view name);
    static bool IsValidType(int type);

    // Back below the manager, switched off; the spawning event is told.
    void KillEffect();
    // Ends emission; the effect dies out and returns to its pool.
    void StopEffect();
    void SetAnimationEvent(cEffectAnimationEvent* animationEvent) { m_AnimationEvent = animationEvent; }

    void Awake() override;
    void LateUpdate() override;
};
