/*
 * Captures the object's Canvas in a static pointer at Start, so the resolution can be read without
 * a reference to this component. OnDestroy clears the pointer only if it refers to this object's
 * canvas.
 */
#include "interface/presentation/cGetUIReferenceRes.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"

Vec2 cGetUIReferenceRes::GetReferenceResolution()
{
    return m_CanvasScaler != nullptr ? m_CanvasScaler->m_ReferenceResolution : Vec2{};
}

void cGetUIReferenceRes::Start()
{
    m_CanvasScaler = GetGameObject()->GetComponent<Canvas>();
    if (m_CanvasScaler == nullptr)
    {
        Log::Error("Attach this script to the 'UI' object in Main Scene");
    }
}

void cGetUIReferenceRes::OnDestroy()
{
    // The canvas goes with this object; a later read must not reach it.
    if (m_CanvasScaler != nullptr && m_CanvasScaler->GetGameObject() == GetGameObject())
    {
        m_CanvasScaler = nullptr;
    }
}
