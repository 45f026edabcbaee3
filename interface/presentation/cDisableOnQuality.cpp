/*
 * Applies the object's quality rules once, in Awake, using the running quality manager's level or
 * else the stored one. The shader and shadow rules need a component that implements
 * IQualityRenderer and are skipped without one.
 */
#include "interface/presentation/cDisableOnQuality.h"

#include "engine/GameObject.h"
#include "interface/presentation/IQualityRenderer.h"
#include "interface/presentation/cMaterialTimeProperty.h"
#include "interface/presentation/cQualityManager.h"

namespace
{
// Tests components by interface, since the concrete renderer type is not known here. The first
// match wins; null means none.
IQualityRenderer* RendererOf(const GameObject& object)
{
    for (const auto& component : object.Components())
    {
        if (auto* renderer = dynamic_cast<IQualityRenderer*>(component.get()))
        {
            return renderer;
        }
    }
    return nullptr;
}
} // namespace

void cDisableOnQuality::Awake()
{
    using Q = cQualityManager::eQuality;
    const Q q = cQualityManager::CurrentOrStoredQuality();
    GameObject* object = GetGameObject();
    IQualityRenderer* renderer = RendererOf(*object);
    // Every rule is tested, even after an earlier one switched the object off.
    if (q == Q::LOW && m_bDisableOnLow)
    {
        object->SetActive(false);
    }
    if (q != Q::HIGH && m_bDisableOnMedium)
    {
        object->SetActive(false);
    }
    // The swap reaches every object sharing the material, whereas the clock is switched off on
    // this object only.
    if (q == Q::LOW && renderer != nullptr && !m_ShaderToSwap.empty())
    {
        renderer->SwapSharedShader(m_ShaderToSwap);
        // The low-quality shader has no time property to drive.
        if (cMaterialTimeProperty* clock = object->GetComponent<cMaterialTimeProperty>())
        {
            clock->SetEnabled(false);
        }
    }
    if (q != Q::HIGH && m_bDisableShadowsOnLowEnd && renderer != nullptr)
    {
        renderer->SetShadows(false);
    }
    SetEnabled(false);
}
