/*
 * The choice is made at the moment of enabling, so a top border that changes later, a top banner
 * included, has no effect until the element is enabled again.
 */
#include "interface/presentation/ciPhoneXScaler.h"

#include "engine/GameObject.h"
#include "interface/presentation/cUIManagerSafeArea.h"

void ciPhoneXScaler::OnEnable()
{
    const cUIManagerSafeArea* borders = cUIManagerSafeArea::Get();
    const bool notched = borders != nullptr && borders->m_UIBorderTop != 0.0f;
    if (!cUIManagerSafeArea::IsScreenTallerThan16By9() && !notched)
    {
        return;
    }
    Vec3& scale = GetGameObject()->GetTransform().m_LocalScale;
    // A vector shorter than 0.00001 counts as left at zero.
    if (m_iPhoneScale.SqrLength() < 1e-10f)
    {
        scale = {DEFAULT_SCALE, DEFAULT_SCALE, 1.0f};
    }
    else
    {
        scale = {m_iPhoneScale.x, m_iPhoneScale.y, 1.0f};
    }
}
