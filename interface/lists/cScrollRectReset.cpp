/*
 * Rewinds the ScrollRect that Awake cached to (0, 1) on each enable; an object without one is left
 * alone.
 */
#include "interface/lists/cScrollRectReset.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

void cScrollRectReset::Awake()
{
    m_Scroller = GetGameObject()->GetComponent<ScrollRect>();
}

void cScrollRectReset::OnEnable()
{
    if (m_Scroller != nullptr)
    {
        m_Scroller->SetNormalizedPosition({0.0f, 1.0f});
        m_Scroller->StopMovement();
    }
}
