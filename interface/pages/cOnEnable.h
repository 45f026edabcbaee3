#pragma once
// Each time it is switched on: switches its listed objects on, then the others off, in list order.

#include "engine/Component.h"

#include <vector>

class GameObject;

class cOnEnable : public Component
{
public:
    std::vector<GameObject*> m_EnableObjects;
    std::vector<GameObject*> m_DisableObjects;

    void OnEnable() override;
};
