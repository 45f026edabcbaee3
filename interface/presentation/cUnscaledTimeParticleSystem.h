#pragma once
// Runs the particle systems on its object and below on real (unscaled) time, so an effect keeps
// moving at its own pace whatever the game's time scale. Each system collected at creation is
// advanced once a frame; the collection already holds the children, so none is stepped twice.

#include "engine/Component.h"

#include <vector>

class ParticleSystem;

class cUnscaledTimeParticleSystem : public Component
{
public:
    std::vector<ParticleSystem*> m_ParticleSystems;

    void Awake() override;
    void Update() override;
};
