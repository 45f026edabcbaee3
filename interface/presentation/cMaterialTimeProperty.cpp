/*
 * Advances a clock each frame and writes it into the renderer's property block under the id
 * resolved in Start.
 */
#include "interface/presentation/cMaterialTimeProperty.h"

#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

void cMaterialTimeProperty::Start()
{
    m_MaterialPropertyNameID = Shader::PropertyToID(m_PropertyName);
    m_MaterialPropertyBlock = MaterialPropertyBlock{};
}

void cMaterialTimeProperty::Update()
{
    m_CurrentTime += Time::DeltaTime() * m_TimeMultiplier;
    if (m_CurrentTime > m_TimeMax)
    {
        // Subtracting keeps the overshoot: 1.05 becomes 0.05.
        m_CurrentTime -= m_TimeMax;
    }
    if (m_Renderer != nullptr)
    {
        // Reading the block first preserves its other properties.
        Shader::GetPropertyBlock(m_Renderer, m_MaterialPropertyBlock);
        m_MaterialPropertyBlock.SetFloat(m_MaterialPropertyNameID, m_CurrentTime);
        Shader::SetPropertyBlock(m_Renderer, m_MaterialPropertyBlock);
    }
}
