/*
 * Maps a scroll value to the rows whose positions fall in a buffered window and moves a small set
 * of row objects among them. Awake measures the template, sizes the content and fills the pool;
 * after that, scroll changes, the delayed call from OnEnable and the relayout flag all lead to
 * UpdateElementActivations. That method hands rows back through ReturnNode and takes them through
 * PlaceNode, with m_PlacedNodesLookup recording which row holds which index. SetNodeMaxTotal
 * empties the lookup and leaves the refilling to LateUpdate.
 */
#include "interface/lists/cScrollFixedNodePooler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "interface/lists/cRepeatingElementBase.h"
#include "interface/lists/cScrollViewScroller.h"

#include <algorithm>
#include <cmath>

bool cScrollFixedNodePooler::IsVertical() const
{
    // Without a scroll view the list counts as vertical.
    return m_ScrollView == nullptr || m_ScrollView->m_bVerticalScrollStyle();
}

cRepeatingElementBase* cScrollFixedNodePooler::PlacedNode(int index) const
{
    return index >= 0 && index < static_cast<int>(m_PlacedNodesLookup.size())
               ? m_PlacedNodesLookup[static_cast<std::size_t>(index)]
               : nullptr;
}

// The order matters: the content and row size must be known before SetNodeMaxTotal derives the
// content length and pool size from them, and the pool size before rows are made. The listener
// comes last, so setting the scroll value here does not reach it.
void cScrollFixedNodePooler::Awake()
{
    if (m_ScrollView == nullptr)
    {
        Log::Error("[cScrollNodePooler] {} has no scroll view", DebugName());
        return;
    }
    m_ContentHolder = m_ScrollView->m_ContentRectTrans();
    // A throwaway copy, read only for its size along the list and released at the end of this
    // block.
    if (std::unique_ptr<GameObject> sample = m_NodeTemplate.InstantiateDetached())
    {
        if (const auto* rect = sample->GetComponent<RectTransform>())
        {
            m_fNodeSize = IsVertical() ? rect->m_SizeDelta.y : rect->m_SizeDelta.x;
        }
    }
    if (m_fNodeSize <= 0.0f)
    {
        Log::Error("[cScrollNodePooler] {}: the row template has no size along the list", DebugName());
        // Keeps the size positive; with 0 every row would land on the same spot and the content
        // would have no length.
        m_fNodeSize = 1.0f;
    }
    SetNodeMaxTotal(m_iNodeMaxTotal);
    m_ScrollView->SetNormalizedScrollValue(0.0f);
    m_AllNodes.reserve(static_cast<std::size_t>(m_iInitialPoolSize));
    m_PooledNodesQueue.reserve(static_cast<std::size_t>(m_iInitialPoolSize));
    for (int i = 0; i < m_iInitialPoolSize; ++i)
    {
        CreateNode();
    }
    if (ScrollRect* scroll = m_ScrollView->m_ScrollRect)
    {
        m_iValueListener = scroll->m_OnValueChanged.AddListener([this](Vec2) { UpdateElementActivations(); });
    }
}

void cScrollFixedNodePooler::OnDestroy()
{
    if (m_ScrollView != nullptr && m_ScrollView->m_ScrollRect != nullptr && m_iValueListener != 0)
    {
        m_ScrollView->m_ScrollRect->m_OnValueChanged.RemoveListener(m_iValueListener);
    }
}

void cScrollFixedNodePooler::OnEnable()
{
    // Once more shortly after being shown, when the layout above the list has settled.
    CancelInvoke(m_iInvoke);
    m_iInvoke = Invoke([this] { UpdateElementActivations(); }, 0.1f);
}

void cScrollFixedNodePooler::LateUpdate()
{
    if (m_bNeedsRelayout)
    {
        // However many times the row count changed during the frame, the flag leads to one update
        // here.
        m_bNeedsRelayout = false;
        UpdateElementActivations();
    }
}

// Calling this with an unchanged count still has an effect: all rows go back to the pool, and
// those in view are filled afresh at the next relayout.
void cScrollFixedNodePooler::SetNodeMaxTotal(int newMaxTotal)
{
    if (newMaxTotal < 0)
    {
        Log::Error("[cScrollNodePooler] SetNodeMaxTotal: {} is not a row count", newMaxTotal);
        return;
    }
    // Rows must be returned while the lookup still points at them; the assign below would drop
    // them from both the lookup and the pool.
    for (int i = 0; i < static_cast<int>(m_PlacedNodesLookup.size()); ++i)
    {
        ReturnNode(i);
    }
    m_iNodeMaxTotal = newMaxTotal;
    m_PlacedNodesLookup.assign(static_cast<std::size_t>(newMaxTotal), nullptr);
    m_fTotalContentSize = m_fNodeSize * static_cast<float>(newMaxTotal);
    m_fViewportSize = m_ScrollView != nullptr ? m_ScrollView->ViewportLength() : 0.0f;
    // Rows needed to cover the viewport and both buffers, plus two spare. A viewport of 600,
    // buffer 50 and row size 40 give 700 / 40 = 17.5, rounded up to 18, so 20. Only Awake makes
    // rows from this number; a later shortage is met one row at a time by PlaceNode.
    m_iInitialPoolSize =
        static_cast<int>(std::ceil((m_fViewportSize + 2.0f * m_fViewBuffer) / std::max(1e-3f, m_fNodeSize))) +
        2;
    // Read before the content is resized, since the same scroll offset can mean another normalized
    // value at the new length.
    const float v = m_ScrollView != nullptr ? m_ScrollView->GetCurrentNormalizedScrollValue() : 0.0f;
    if (m_ContentHolder != nullptr)
    {
        m_ContentHolder->m_SizeDelta =
            IsVertical() ? Vec2{0.0f, m_fTotalContentSize} : Vec2{m_fTotalContentSize, 0.0f};
    }
    m_bNeedsRelayout = true;
    if (v <= 0.01f && m_ScrollView != nullptr)
    {
        // A list kept at its start stays there after the resize.
        m_ScrollView->SetNormalizedScrollValue(v);
    }
}

// An index outside the list is clamped to its first or last row, and an empty list goes to its
// start.
void cScrollFixedNodePooler::ScrollToIndex(int index, bool bInstantly)
{
    if (m_ScrollView == nullptr)
    {
        return;
    }
    const int count = m_iNodeMaxTotal;
    float to = IsVertical() ? 1.0f : 0.0f; // a list of fewer than two rows rests at its start
    // Two rows are the minimum because the formula divides by count - 1. With 5 rows, index 1
    // gives (5 - 1 - 1) / 4 = 0.75 when vertical and 1 / 4 = 0.25 when horizontal. The row does
    // not land at the edge of the viewport but moves from its start to its end as the index grows.
    if (count >= 2)
    {
        const float k = static_cast<float>(std::clamp(index, 0, count - 1));
        // Vertical: index 0 is the top row (value 1); horizontal: index 0 is the left end (value 0).
        to = IsVertical() ? (static_cast<float>(count) - k - 1.0f) / static_cast<float>(count - 1)
                          : k / static_cast<float>(count - 1);
        to = std::clamp(to, 0.0f, 1.0f);
    }
    if (bInstantly)
    {
        m_ScrollView->SetNormalizedScrollValue(to);
    }
    else
    {
        m_ScrollView->ScrollToValue(to);
    }
}

void cScrollFixedNodePooler::UpdateElementActivations()
{
    const int count = static_cast<int>(m_PlacedNodesLookup.size());
    if (count <= 0 || m_ScrollView == nullptr)
    {
        return;
    }
    const float v = m_ScrollView->GetCurrentNormalizedScrollValue();
    // Read again on each update, so a resized viewport changes the window without a call to
    // SetNodeMaxTotal.
    m_fViewportSize = m_ScrollView->ViewportLength();
    // Counted from the bottom of a vertical list. With 100 rows of 40, a viewport of 600 and v =
    // 1, it is 4000 - 600 = 3400, and a buffer of 50 makes the window 3350 to 4050.
    const float offset = v * std::max(0.0f, m_fTotalContentSize - m_fViewportSize);
    const float windowStart = offset - m_fViewBuffer;
    const float windowEnd = offset + m_fViewportSize + m_fViewBuffer;
    const bool vertical = IsVertical();
    // Rows leaving the window go back first, so the rows entering it reuse them instead of
    // growing the pool.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < count; ++i)
        {
            // Position 0 is the bottom row of a vertical list, which has the last index. In that
            // window the starts 3360 to 3960 belong to positions 84 to 99, so indexes 15 down to 0
            // are placed.
            const int index = vertical ? count - 1 - i : i;
            const float start = m_fNodeSize * static_cast<float>(i);
            // A row is wanted when its start lies in the buffered window, and always while any part
            // of it is on screen (rows longer than the buffer would otherwise leave a gap at the edge).
            const bool startInWindow = start >= windowStart && start <= windowEnd;
            // Strict comparisons: a row that only touches the edge of the viewport does not count
            // as on screen.
            const bool visible = start + m_fNodeSize > offset && start < offset + m_fViewportSize;
            const bool placed = m_PlacedNodesLookup[static_cast<std::size_t>(index)] != nullptr;
            if (pass == 0 && placed && !startInWindow && !visible)
            {
                ReturnNode(index);
            }
            else if (pass == 1 && !placed && (startInWindow || visible))
            {
                PlaceNode(index);
            }
        }
    }
}

// The index is used unchecked, so it must lie within the lookup, and its slot must be empty or the
// row held there would be lost to the pool.
void cScrollFixedNodePooler::PlaceNode(int index)
{
    if (m_PooledNodesQueue.empty())
    {
        CreateNode();
        if (m_bLogCreateNew)
        {
            Log::Warning("[cScrollNodePooler] Needed to create a new instance, pool size was too small!");
        }
    }
    // Still empty when the template gave no usable row; the index stays bare until a later update
    // tries again.
    if (m_PooledNodesQueue.empty())
    {
        return;
    }
    cRepeatingElementBase* row = m_PooledNodesQueue.front();
    m_PooledNodesQueue.erase(m_PooledNodesQueue.begin());
    m_PlacedNodesLookup[static_cast<std::size_t>(index)] = row;
    GameObject* object = row->GetGameObject();
    if (m_ContentHolder != nullptr && object->Parent() != m_ContentHolder->GetGameObject())
    {
        object->SetParent(m_ContentHolder->GetGameObject());
    }
    if (auto* rect = object->GetComponent<RectTransform>())
    {
        // Measured from the first row, unlike the window positions: with rows of 40, index 3 sits
        // at y = -120 in a vertical list and x = 120 in a horizontal one.
        const float at = m_fNodeSize * static_cast<float>(index);
        rect->m_AnchoredPosition = IsVertical() ? Vec2{0.0f, -at} : Vec2{at, 0.0f};
    }
    object->SetActive(true);
    // The row is already on and in position when it is filled, and the callback runs last, so it
    // can build on or replace what Setup wrote.
    row->Setup(index);
    if (m_NodeFillInRequest)
    {
        m_NodeFillInRequest(index, row);
    }
}

// Does nothing for an index out of range or without a row, so callers may pass indexes without
// looking first.
void cScrollFixedNodePooler::ReturnNode(int index)
{
    if (index < 0 || index >= static_cast<int>(m_PlacedNodesLookup.size()))
    {
        return;
    }
    cRepeatingElementBase* row = m_PlacedNodesLookup[static_cast<std::size_t>(index)];
    if (row == nullptr)
    {
        return;
    }
    m_PlacedNodesLookup[static_cast<std::size_t>(index)] = nullptr;
    m_PooledNodesQueue.push_back(row);
    GameObject* object = row->GetGameObject();
    // The row is switched off but keeps its parent, which saves PlaceNode a parent change when it
    // is used again.
    object->SetActive(false);
    if (auto* rect = object->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {};
    }
}

// Adds one idle row to the pool or, on failure, leaves the pool as it was; PlaceNode tells the two
// apart by looking at the queue again.
void cScrollFixedNodePooler::CreateNode()
{
    GameObject* parent = m_ContentHolder != nullptr ? m_ContentHolder->GetGameObject() : GetGameObject();
    GameObject* object = m_NodeTemplate.Instantiate(parent, nullptr, false);
    if (object == nullptr)
    {
        return;
    }
    auto* row = object->GetComponent<cRepeatingElementBase>();
    if (row == nullptr)
    {
        Log::Error("[cScrollNodePooler] {}: the row template has no list row component", DebugName());
        // An object without a row component could never be filled or handed out, so it is removed
        // rather than left under the content.
        GameObject::Destroy(object);
        return;
    }
    m_AllNodes.push_back(row);
    m_PooledNodesQueue.push_back(row);
}
