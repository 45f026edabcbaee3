/*
 * Compares each listed element's extent with the buffered window of the scroll view and sets its
 * active flag to match. The check runs at once on enable and again on every scroll change, through
 * a listener held from Awake to OnDestroy. Both window and elements are measured from the bottom
 * or left end of the content, so the scroll value is used without flipping it.
 */
#include "interface/lists/cScrollElementActivator.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "interface/lists/cScrollViewScroller.h"

#include <algorithm>

void cScrollElementActivator::Awake()
{
    if (m_ScrollView != nullptr && m_ScrollView->m_ScrollRect != nullptr)
    {
        m_iValueListener = m_ScrollView->m_ScrollRect->m_OnValueChanged.AddListener(
            [this](Vec2) { UpdateElementActivations(); });
    }
}

void cScrollElementActivator::OnDestroy()
{
    if (m_ScrollView != nullptr && m_ScrollView->m_ScrollRect != nullptr && m_iValueListener != 0)
    {
        m_ScrollView->m_ScrollRect->m_OnValueChanged.RemoveListener(m_iValueListener);
    }
}

void cScrollElementActivator::OnEnable()
{
    UpdateElementActivations();
}

void cScrollElementActivator::UpdateElementActivations()
{
    if (m_HolderList.empty() || m_ScrollView == nullptr)
    {
        return;
    }
    RectTransform* content = m_ScrollView->m_ContentRectTrans();
    if (content == nullptr)
    {
        return;
    }
    const bool vertical = m_ScrollView->m_bVerticalScrollStyle();
    const float v = m_ScrollView->GetCurrentNormalizedScrollValue();
    const float viewport = m_ScrollView->ViewportLength();
    const float contentLength = m_ScrollView->ContentLength();
    // Content shorter than the viewport gives offset 0 whatever the scroll value. With content
    // 1000, viewport 200 and v = 0.5 the offset is 400 and the window, with a buffer of 50, runs
    // from 350 to 650.
    const float offset = v * std::max(0.0f, contentLength - viewport);
    const float windowStart = offset - m_fHolderSizeBuffer;
    const float windowEnd = offset + viewport + m_fHolderSizeBuffer;
    const Rect contentRect = content->GetRect();
    const float contentStart = vertical ? contentRect.y : contentRect.x;
    for (RectTransform* element : m_HolderList)
    {
        if (element == nullptr)
        {
            continue;
        }
        // The element's pivot, measured from the start of the content (its bottom or left end), and
        // its extent around the pivot.
        const Vec2 local = content->ScreenToLocal(element->LocalToScreen(Vec2{}));
        // Going through screen space lets elements sit at any depth or anchor under the content.
        // If the content's rect starts at -500, a local y of -170 becomes 330.
        const float h = (vertical ? local.y : local.x) - contentStart;
        const Rect rect = element->GetRect();
        const float mn = vertical ? rect.y : rect.x;
        const float mx = vertical ? rect.y + rect.h : rect.x + rect.w;
        // Off only when the whole extent lies beyond one end of the window. At 330 with an extent
        // of -25 to 25 the element reaches 355, past a window start of 350, so it is on.
        const bool on = !(h + mn > windowEnd || h + mx < windowStart);
        GameObject* object = element->GetGameObject();
        if (object->ActiveSelf() != on)
        {
            object->SetActive(on);
        }
    }
}
