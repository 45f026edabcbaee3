/*
 * Turns the scroll position into a window along the content and compares each placeholder's
 * position with it, handing nodes between the per-kind queues and the placed lookup. Scroll
 * changes and a delayed call after enabling both lead to UpdateElementActivations, which calls
 * ReturnNode for placeholders outside the window and PlaceNode for bare ones inside. The lookup is
 * indexed like m_HolderList, so it is rebuilt when the list's size changes. A queue that runs dry
 * is refilled through CreateNode.
 */
#include "interface/levelmap/cScrollNodePooler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "interface/lists/cScrollViewScroller.h"

void cScrollNodePooler::Awake()
{
    for (int type = 0; type < cScrollNodeBase::TYPE_COUNT; ++type)
    {
        // Room for twice the initial nodes, so a queue can grow to 20 before it has to allocate.
        m_PooledNodesQueue[static_cast<std::size_t>(type)].reserve(2 * INITIAL_NODES_PER_TYPE);
        for (int i = 0; i < INITIAL_NODES_PER_TYPE; ++i)
        {
            CreateNode(static_cast<cScrollNodeBase::eType>(type));
        }
    }
    if (m_ScrollView != nullptr && m_ScrollView->m_ScrollRect != nullptr)
    {
        // The listener captures this, so its id is kept for OnDestroy to remove it; an id of 0
        // means none was added.
        m_iValueListener = m_ScrollView->m_ScrollRect->m_OnValueChanged.AddListener(
            [this](Vec2) { UpdateElementActivations(); });
    }
}

void cScrollNodePooler::OnEnable()
{
    // Drops a call still pending from an earlier enable, so quick off and on switching leaves one
    // update scheduled.
    CancelInvoke(m_iInvoke);
    m_iInvoke = Invoke([this] { UpdateElementActivations(); }, 0.1f);
}

void cScrollNodePooler::OnDestroy()
{
    if (m_ScrollView != nullptr && m_ScrollView->m_ScrollRect != nullptr && m_iValueListener != 0)
    {
        m_ScrollView->m_ScrollRect->m_OnValueChanged.RemoveListener(m_iValueListener);
    }
}

cScrollNodeBase* cScrollNodePooler::PlacedNode(int holderIndex) const
{
    return holderIndex >= 0 && holderIndex < static_cast<int>(m_PlacedNodesLookup.size())
               ? m_PlacedNodesLookup[static_cast<std::size_t>(holderIndex)]
               : nullptr;
}

void cScrollNodePooler::UpdateElementActivations()
{
    if (m_HolderList.empty() || m_ScrollView == nullptr)
    {
        return;
    }
    // Old entries no longer match the list's indexes, so every placed node goes back to its queue
    // before the lookup is overwritten; otherwise those nodes would be lost to the pool.
    if (m_PlacedNodesLookup.size() != m_HolderList.size())
    {
        for (int i = 0; i < static_cast<int>(m_PlacedNodesLookup.size()); ++i)
        {
            ReturnNode(i);
        }
        m_PlacedNodesLookup.assign(m_HolderList.size(), nullptr);
    }
    const bool vertical = m_ScrollView->m_bVerticalScrollStyle();
    const float v = m_ScrollView->GetCurrentNormalizedScrollValue();
    const float a = m_ScrollView->ViewportLength();
    const float b = m_ScrollView->ContentLength();
    // A vertical value counts up from the bottom while placeholders are measured down from the
    // top, hence 1 - v. With content 2000, viewport 500 and buffer 50, v = 1 gives offset 0 and a
    // window of -50 to 550; v = 0 gives 1500 and 1450 to 2050.
    const float offset = (vertical ? 1.0f - v : v) * (b - a);
    const float from = offset - m_fHolderSizeBuffer;
    const float to = offset + a + m_fHolderSizeBuffer;
    for (int i = 0; i < static_cast<int>(m_HolderList.size()); ++i)
    {
        cScrollNodeHolder* holder = m_HolderList[static_cast<std::size_t>(i)];
        RectTransform* rect = holder != nullptr ? holder->m_RectTrans() : nullptr;
        if (rect == nullptr)
        {
            continue;
        }
        // Anchored y falls going down, so a placeholder at y = -600 lies 600 along the map.
        const float along = vertical ? -rect->m_AnchoredPosition.y : rect->m_AnchoredPosition.x;
        const bool inside = along >= from && along <= to;
        if (!inside)
        {
            ReturnNode(i);
        }
        else if (PlacedNode(i) == nullptr)
        {
            PlaceNode(i);
        }
    }
}

void cScrollNodePooler::PlaceNode(int holderIndex)
{
    cScrollNodeHolder* holder = m_HolderList[static_cast<std::size_t>(holderIndex)];
    const int type = static_cast<int>(holder->m_Type);
    // The kind indexes the queue array, so a value outside the enum is refused before it is used.
    if (type < 0 || type >= cScrollNodeBase::TYPE_COUNT)
    {
        Log::Error("[cScrollNodePooler] placeholder {} has an unknown kind {}", holderIndex, type);
        return;
    }
    auto& queue = m_PooledNodesQueue[static_cast<std::size_t>(type)];
    if (queue.empty())
    {
        CreateNode(holder->m_Type);
        if (m_bLogCreateNew)
        {
            Log::Warning(
                "[cScrollNodePooler] Needed to create a new instance of type '{}', pool size was too small!",
                cScrollNodeBase::TypeName(holder->m_Type));
        }
        // CreateNode adds nothing when the kind has no usable template; the placeholder then stays
        // bare and is tried again on the next update.
        if (queue.empty())
        {
            return;
        }
    }
    cScrollNodeBase* node = queue.front();
    queue.erase(queue.begin());
    m_PlacedNodesLookup[static_cast<std::size_t>(holderIndex)] = node;
    GameObject* object = node->GetGameObject();
    object->SetParent(holder->GetGameObject());
    if (auto* rect = object->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {};
    }
    // Filled while still off, so the node already carries its placeholder's indexes when it is
    // switched on.
    node->Setup(holder->m_nGeneralIndex, holder->m_nTypeIndex);
    object->SetActive(true);
}

void cScrollNodePooler::ReturnNode(int holderIndex)
{
    cScrollNodeBase* node = PlacedNode(holderIndex);
    if (node == nullptr)
    {
        return;
    }
    m_PlacedNodesLookup[static_cast<std::size_t>(holderIndex)] = nullptr;
    // Sorted by the node's own kind, not the placeholder's: the list may have changed since the
    // node was placed, and the index may no longer lead to the same placeholder.
    m_PooledNodesQueue[static_cast<std::size_t>(node->m_Type)].push_back(node);
    GameObject* object = node->GetGameObject();
    object->SetActive(false);
    object->SetParent(GetGameObject());
    if (auto* rect = object->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {};
    }
}

cScrollNodeBase* cScrollNodePooler::CreateNode(cScrollNodeBase::eType type)
{
    const Prefab& recipe = m_NodeTemplates[static_cast<std::size_t>(type)];
    if (!recipe.m_Build)
    {
        return nullptr; // a map without nodes of this kind
    }
    GameObject* object = recipe.Instantiate(GetGameObject(), nullptr, false);
    cScrollNodeBase* node = object != nullptr ? object->GetComponent<cScrollNodeBase>() : nullptr;
    if (node == nullptr)
    {
        Log::Error("[cScrollNodePooler] {}: the {} template has no node component", DebugName(),
                   cScrollNodeBase::TypeName(type));
        if (object != nullptr)
        {
            GameObject::Destroy(object);
        }
        return nullptr;
    }
    // Overwrites whatever kind the template carried; ReturnNode relies on it to choose the queue.
    node->m_Type = type;
    m_PooledNodesQueue[static_cast<std::size_t>(type)].push_back(node);
    ++m_iCreated;
    return node;
}
