/*
 * Compares the quality level with the bound once in Awake; a level equal to the bound leaves the
 * script or object on.
 */
#include "interface/presentation/cDisableBasedOnQuality.h"

#include "engine/GameObject.h"

void cDisableBasedOnQuality::Awake()
{
    const cQualityManager::eQuality quality = cQualityManager::CurrentOrStoredQuality();
    if (static_cast<int>(quality) >= static_cast<int>(m_DisableBelow))
    {
        return;
    }
    if (m_ScriptToDisable != nullptr)
    {
        m_ScriptToDisable->SetEnabled(false);
    }
    else
    {
        GetGameObject()->SetActive(false);
    }
}
