#pragma once
// A named point pickups can spring from (the prize wheel, the VIP reward); it registers with the
// pickup manager when created and when enabled.

#include "engine/Component.h"
#include "floor/pickups/cPickupManager.h"

class cPickupSource : public Component
{
public:
    cPickupManager::ePickupSource m_PickupSource = cPickupManager::ePickupSource::NOT_SET;
    GameObject* m_Transform = nullptr; // the source's object (its own by default)

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
