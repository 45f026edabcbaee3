#pragma once
// A table's plate. The VIP benefits are always in force, so the plate is drawn with its VIP look;
// the standard look is kept in the data but not used.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

class cPlate : public Component
{
public:
    SpriteRenderer* m_Plate = nullptr;
    Sprite m_StandardMaterial;
    Sprite m_VIPMaterial;

    void Awake() override
    {
        m_Plate = GetGameObject()->GetComponent<SpriteRenderer>();
        if (m_Plate != nullptr)
        {
            m_Plate->m_Sprite = m_VIPMaterial;
        }
    }
};
