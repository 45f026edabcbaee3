#pragma once
// A long list of equal rows shown through a small pool: rows are placed only at the list positions
// near the visible window of the scroll view (the window plus m_fViewBuffer on each side) and
// filled through their Setup with the element's index. Rows are never destroyed: a row is either
// idle (off, in the pool) or placed (on, at one index). Position i counts from the start of the
// content (the bottom of a vertical list); index 0 of a vertical list is its top row.
//
// Rows are re-placed on scroll changes, on a relayout marked for the end of the frame and once
// after the list is switched on; placing allocates nothing once the pool is big enough (a pool
// that has to grow warns).

#include "engine/Component.h"
#include "engine/Prefab.h"

#include <functional>
#include <vector>

class RectTransform;
class cRepeatingElementBase;
class cScrollViewScroller;

class cScrollFixedNodePooler : public Component
{
public:
    using OnNodeFillInRequest = std::function<void(int index, cRepeatingElementBase* row)>;

    cScrollViewScroller* m_ScrollView = nullptr;
    RectTransform* m_ContentHolder = nullptr; // the scroll view's content, taken on creation
    // The row recipe: its object carries a cRepeatingElementBase and a RectTransform whose size along
    // the list's axis is the row size.
    Prefab m_NodeTemplate;
    float m_fViewBuffer = 50.0f;
    int m_iNodeMaxTotal = 500;
    bool m_bLogCreateNew = true;
    float m_fNodeSize = 0.0f;
    int m_iInitialPoolSize = 0;
    float m_fTotalContentSize = 0.0f;
    float m_fViewportSize = 0.0f;
    bool m_bNeedsRelayout = false;
    // Index → the row placed there (none when no row is placed at that index).
    std::vector<cRepeatingElementBase*> m_PlacedNodesLookup;
    // Idle rows, oldest first.
    std::vector<cRepeatingElementBase*> m_PooledNodesQueue;
    OnNodeFillInRequest m_NodeFillInRequest;

    // Sets the number of rows; negative counts are refused with an error.
    void SetNodeMaxTotal(int newMaxTotal);
    // Scrolls so that the row with that index shows.
    void ScrollToIndex(int index, bool bInstantly = false);
    // Places and removes rows for the current scroll position.
    void UpdateElementActivations();

    // Rows made so far (idle and placed).
    int CreatedNodeCount() const { return static_cast<int>(m_AllNodes.size()); }
    // The row placed at an index, or none.
    cRepeatingElementBase* PlacedNode(int index) const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool IsVertical() const;
    void PlaceNode(int index);
    void ReturnNode(int index);
    void CreateNode();

    std::vector<cRepeatingElementBase*> m_AllNodes;
    int m_iValueListener = 0;
    int m_iInvoke = 0;
};
