#pragma once
// Puts pooled nodes on the level map's placeholders that lie near the visible window of the scroll
// view (the window plus m_fHolderSizeBuffer before and after it) and takes them back as the
// placeholders leave it. Ten nodes of each kind are made up front; nodes are never destroyed: each
// is idle (off, in its kind's queue, under the pooler) or placed (on, under one placeholder). Nodes
// are re-placed on scroll changes and once shortly after the pooler is switched on.
//
// Placeholder positions are measured from the start of the content: down from the top of a
// vertical map (a vertical view's value 1 is its top), along x on a horizontal one.

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "interface/levelmap/cScrollNodes.h"

#include <array>
#include <vector>

class cScrollViewScroller;

class cScrollNodePooler : public Component
{
public:
    static constexpr int INITIAL_NODES_PER_TYPE = 10;

    cScrollViewScroller* m_ScrollView = nullptr;
    // One template per kind, indexed by cScrollNodeBase::eType; each carries a cScrollNodeBase.
    std::array<Prefab, cScrollNodeBase::TYPE_COUNT> m_NodeTemplates;
    float m_fHolderSizeBuffer = 50.0f;
    std::vector<cScrollNodeHolder*> m_HolderList;
    bool m_bLogCreateNew = true;
    // Placeholder index (position in m_HolderList) → the node placed there, or none. Sized with the
    // list, so placing allocates nothing.
    std::vector<cScrollNodeBase*> m_PlacedNodesLookup;
    // Idle nodes of each kind, oldest first.
    std::array<std::vector<cScrollNodeBase*>, cScrollNodeBase::TYPE_COUNT> m_PooledNodesQueue;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Places and removes nodes for the current scroll position.
    void UpdateElementActivations();

    int CreatedNodeCount() const { return m_iCreated; }
    cScrollNodeBase* PlacedNode(int holderIndex) const;

private:
    void PlaceNode(int holderIndex);
    void ReturnNode(int holderIndex);
    cScrollNodeBase* CreateNode(cScrollNodeBase::eType type);

    int m_iCreated = 0;
    int m_iValueListener = 0;
    int m_iInvoke = 0;
};
