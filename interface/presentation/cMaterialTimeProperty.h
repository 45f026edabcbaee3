#pragma once
// Drives one float shader property of one renderer with a looping clock (frame time, scaled): the
// clock runs at m_TimeMultiplier units a second and wraps by m_TimeMax. Only that renderer changes,
// through its property block. The quality component switches this off with its low-quality shader.

#include "engine/Component.h"
#include "interface/presentation/ShaderProperties.h"

#include <string>

class SpriteRenderer;

class cMaterialTimeProperty : public Component
{
public:
    SpriteRenderer* m_Renderer = nullptr;
    std::string m_PropertyName = "_MaterialTime";
    float m_TimeMax = 1.0f;
    float m_CurrentTime = 0.0f;
    float m_TimeMultiplier = 1.0f;
    int m_MaterialPropertyNameID = 0;
    MaterialPropertyBlock m_MaterialPropertyBlock;

    void Start() override;
    void Update() override;
};
