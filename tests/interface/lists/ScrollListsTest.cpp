/*
 * Tests the scrolling lists: a pooler that reuses a few rows for a long list, the scroller that
 * moves the view at once or over time, an activator that hides elements out of sight, and a reset
 * on showing. MakeView builds a view 300 high over taller content, and MakePooler adds a list of
 * rows, each 100 high. The normalized scroll value is 1 at the top and 0 at the bottom, while rows
 * are numbered from the top. Some tests call UpdateElementActivations directly after scrolling;
 * others run frames and let the scroll view report the move.
 */
#include "interface/lists/cRepeatingElementBase.h"
#include "interface/lists/cScrollElementActivator.h"
#include "interface/lists/cScrollFixedNodePooler.h"
#include "interface/lists/cScrollRectReset.h"
#include "interface/lists/cScrollViewScroller.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <set>

namespace
{
// Remembers the index from its last Setup, so a test can see which list entry a reused row stands
// for. It is -1 until the first Setup.
class TestRow : public cRepeatingElementBase
{
public:
    int m_iIndex = -1;
    int m_iSetups = 0;
    void Setup(int index) override
    {
        m_iIndex = index;
        ++m_iSetups;
    }
};
} // namespace

class ScrollListsTest : public UiTest
{
protected:
    // A vertical scroll view 400 × 300 whose content hangs from its top edge.
    void MakeView(float contentHeight = 1000.0f)
    {
        Canvas* canvas = MakeCanvas();
        RectTransform* view = AddRect(canvas->GetGameObject(), "View", {0.5f, 0.5f}, {400.0f, 300.0f});
        m_View = view->GetGameObject();
        m_Scroll = m_View->AddComponent<ScrollRect>();
        m_Scroll->m_bHorizontal = false;
        m_Scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
        GameObject* content = m_View->CreateChild("Content");
        m_Content = content->AddComponent<RectTransform>();
        // Pinned to the view's top edge with the pivot at the top, so a change of height moves
        // only the lower edge.
        m_Content->m_AnchorMin = {0.0f, 1.0f};
        m_Content->m_AnchorMax = {1.0f, 1.0f};
        m_Content->m_Pivot = {0.5f, 1.0f};
        m_Content->m_SizeDelta = {0.0f, contentHeight};
        m_Scroll->m_Content = m_Content;
        m_Scroller = m_View->AddComponent<cScrollViewScroller>();
        m_Scroller->m_ScrollRect = m_Scroll;
    }

    cScrollFixedNodePooler* MakePooler(int rows)
    {
        MakeView();
        // Stays inactive until the fields are set; the pooler builds its rows and sizes the
        // content when it wakes.
        GameObject* list = m_View->CreateChild("List", false);
        auto* pooler = list->AddComponent<cScrollFixedNodePooler>();
        pooler->m_ScrollView = m_Scroller;
        pooler->m_iNodeMaxTotal = rows;
        pooler->m_NodeTemplate = Prefab{"Row", [](GameObject& o)
                                        {
                                            auto* rect = o.AddComponent<RectTransform>();
                                            rect->m_AnchorMin = {0.0f, 1.0f};
                                            rect->m_AnchorMax = {1.0f, 1.0f};
                                            rect->m_Pivot = {0.5f, 1.0f};
                                            // The pooler takes its row size from this height, so
                                            // the numbers in the tests below depend on it.
                                            rect->m_SizeDelta = {0.0f, 100.0f};
                                            o.AddComponent<TestRow>();
                                        }};
        list->SetActive(true);
        return pooler;
    }

    static std::set<int> Placed(const cScrollFixedNodePooler& pooler)
    {
        std::set<int> out;
        for (int i = 0; i < static_cast<int>(pooler.m_PlacedNodesLookup.size()); ++i)
        {
            if (pooler.PlacedNode(i) != nullptr)
            {
                out.insert(i);
            }
        }
        return out;
    }

    void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(dt);
        }
    }

    GameObject* m_View = nullptr;
    ScrollRect* m_Scroll = nullptr;
    RectTransform* m_Content = nullptr;
    cScrollViewScroller* m_Scroller = nullptr;
};

TEST_F(ScrollListsTest, RowsArePlacedOnlyNearTheVisibleWindow)
{
    cScrollFixedNodePooler* pooler = MakePooler(10);
    EXPECT_FLOAT_EQ(pooler->m_fNodeSize, 100.0f);
    // Ten rows of 100 replace the height that MakeView gave the content.
    EXPECT_FLOAT_EQ(m_Content->m_SizeDelta.y, 1000.0f);
    EXPECT_EQ(pooler->m_iInitialPoolSize, 6); // ceil((300 + 2 × 50) / 100) + 2
    EXPECT_EQ(pooler->CreatedNodeCount(), 6);

    // At the top (v = 1): offset 700, window 650..1050: positions 7, 8, 9 are indexes 2, 1, 0.
    m_Scroller->SetNormalizedScrollValue(1.0f);
    pooler->UpdateElementActivations();
    // Position 6 covers 600 to 700 and only reaches into the 50 units of buffer below the view. It
    // is not placed, since its lower edge at 600 lies outside 650..1050.
    EXPECT_EQ(Placed(*pooler), (std::set<int>{0, 1, 2}));
    for (int index : {0, 1, 2})
    {
        // The cast holds because the row template adds a TestRow to each object.
        auto* row = static_cast<TestRow*>(pooler->PlacedNode(index));
        EXPECT_EQ(row->m_iIndex, index);
        EXPECT_TRUE(row->GetGameObject()->ActiveSelf());
        // Rows hang from the top edge, so index 2 stands at -200.
        EXPECT_EQ(row->GetGameObject()->GetComponent<RectTransform>()->m_AnchoredPosition,
                  (Vec2{0.0f, -100.0f * static_cast<float>(index)}));
    }

    // At the bottom: window -50..350: positions 0..3 are indexes 9..6.
    m_Scroller->SetNormalizedScrollValue(0.0f);
    pooler->UpdateElementActivations();
    // Position 3 covers 300 to 400 and is also only in the buffer, but its lower edge at 300 lies
    // inside the window, so index 6 is placed.
    EXPECT_EQ(Placed(*pooler), (std::set<int>{6, 7, 8, 9}));
    EXPECT_EQ(pooler->CreatedNodeCount(), 6); // the pool was big enough
}

TEST_F(ScrollListsTest, ARowPartlyOnScreenIsAlwaysPlaced)
{
    cScrollFixedNodePooler* pooler = MakePooler(10);
    pooler->m_fViewBuffer = 0.0f;
    // Offset 350: the viewport shows 350..650, so positions 3 to 6 are all partly visible.
    m_Scroller->SetNormalizedScrollValue(0.5f);
    pooler->UpdateElementActivations();
    // Index is 9 less position, so positions 3 to 6 are indexes 6 to 3, which is the same set.
    // Position 3 covers 300 to 400 and is half visible, yet it has to be there.
    EXPECT_EQ(Placed(*pooler), (std::set<int>{3, 4, 5, 6}));
}

TEST_F(ScrollListsTest, ScrollingPlacesRowsThroughTheScrollViewsChanges)
{
    // The pool size follows from the view and row heights, not from the number of rows, so 50 rows
    // share as few nodes as 10 do.
    cScrollFixedNodePooler* pooler = MakePooler(50);
    Frames(2);
    Log::Capture capture;
    for (int step = 0; step <= 20; ++step)
    {
        // The content can travel 5000 - 300 = 4700 units, so each step moves 235, more than two
        // rows.
        m_Scroller->SetNormalizedScrollValue(static_cast<float>(step) / 20.0f);
        Frames(1); // the scroll view reports its move at the end of the frame
        EXPECT_LE(Placed(*pooler).size(), static_cast<std::size_t>(pooler->m_iInitialPoolSize));
    }
    EXPECT_EQ(Placed(*pooler).count(0), 1u); // ends at the top
    EXPECT_FALSE(capture.Contains("Needed to create a new instance"));
}

TEST_F(ScrollListsTest, ResizingEmptiesOrRefusesAndKeepsAListAtItsStart)
{
    cScrollFixedNodePooler* pooler = MakePooler(10);
    m_Scroller->SetNormalizedScrollValue(0.0f);
    pooler->UpdateElementActivations();
    ASSERT_FALSE(Placed(*pooler).empty());

    {
        Log::Capture capture;
        // A negative total is refused with one log entry, and the list keeps its rows and its
        // total.
        pooler->SetNodeMaxTotal(-1);
        EXPECT_EQ(capture.Count("SetNodeMaxTotal"), 1);
        EXPECT_FALSE(Placed(*pooler).empty());
        EXPECT_EQ(pooler->m_iNodeMaxTotal, 10);
    }

    pooler->SetNodeMaxTotal(20);
    // The view stood at 0 before, and the added rows must not push it away from there.
    EXPECT_LE(m_Scroller->GetCurrentNormalizedScrollValue(), 0.01f);
    EXPECT_FLOAT_EQ(m_Content->m_SizeDelta.y, 2000.0f);

    pooler->SetNodeMaxTotal(0);
    EXPECT_TRUE(Placed(*pooler).empty());
    EXPECT_FLOAT_EQ(m_Content->m_SizeDelta.y, 0.0f);
    for (cRepeatingElementBase* row : pooler->m_PooledNodesQueue)
    {
        EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
    }
}

TEST_F(ScrollListsTest, AnEmptyPoolGrowsWithAWarning)
{
    cScrollFixedNodePooler* pooler = MakePooler(10);
    pooler->m_fViewBuffer = 1000.0f; // every row is wanted at once
    Log::Capture capture;
    pooler->UpdateElementActivations();
    // With 1000 units of buffer the window covers all of 0..1000 at any scroll position.
    EXPECT_EQ(Placed(*pooler).size(), 10u);
    EXPECT_EQ(pooler->CreatedNodeCount(), 10);
    // Six nodes came from the pool, so four had to be made, with one warning for each.
    EXPECT_EQ(capture.Count("[cScrollNodePooler] Needed to create a new instance, pool size was too small!"),
              4);
}

TEST_F(ScrollListsTest, ScrollToIndexRunsFromTopToBottomOnAVerticalList)
{
    cScrollFixedNodePooler* pooler = MakePooler(10);
    pooler->ScrollToIndex(0, true);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-4f);
    pooler->ScrollToIndex(9, true);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.0f, 1e-4f);
    pooler->ScrollToIndex(0); // animated
    EXPECT_TRUE(m_Scroller->IsAutoScrolling());
    // 2.5 s, longer than the 2 s that a scroll over the full range takes.
    Frames(25);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-4f);
    EXPECT_EQ(Placed(*pooler).count(0), 1u);
}

TEST_F(ScrollListsTest, AFullRangeScrollTakesTwoUnscaledSecondsAndEndsOnTheTarget)
{
    MakeView();
    m_Scroller->SetNormalizedScrollValue(0.0f);
    int finished = 0;
    float valueWhenFinished = -1.0f;
    m_Scroller->OnScrollFinished.Add(this, 0,
                                     [&]
                                     {
                                         ++finished;
                                         valueWhenFinished = m_Scroller->GetCurrentNormalizedScrollValue();
                                     });
    Time::SetTimeScale(0.0f); // game time stopped: the scroll still runs
    m_Scroller->ScrollToValue(1.0f);
    EXPECT_FLOAT_EQ(m_Scroller->m_fAutoScrollDuration, 2.0f);
    // Ten frames of 0.1 s are half of the 2 s, where a symmetric easing has covered exactly half
    // of the way.
    Frames(10);
    EXPECT_TRUE(m_Scroller->IsAutoScrolling());
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.5f, 1e-3f); // eased, symmetric
    Frames(10);
    EXPECT_FALSE(m_Scroller->IsAutoScrolling());
    EXPECT_EQ(finished, 1);
    EXPECT_LT(valueWhenFinished, 1.0f); // the listeners run just before the final value is set
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-5f);
}

TEST_F(ScrollListsTest, ScrollToTheCurrentValueDoesNothingAndCancelStopsWithoutEvent)
{
    MakeView();
    m_Scroller->SetNormalizedScrollValue(0.0f);
    // The view is already at 0, so no scroll starts.
    m_Scroller->ScrollToValue(0.0f);
    EXPECT_FALSE(m_Scroller->IsAutoScrolling());

    int finished = 0;
    m_Scroller->OnScrollFinished.Add(this, 0, [&] { ++finished; });
    m_Scroller->ScrollToValue(1.0f);
    Frames(10);
    m_Scroller->CancelAutoScroll();
    const float halfway = m_Scroller->GetCurrentNormalizedScrollValue();
    // Two more seconds would have finished the scroll if the cancel had not stopped it.
    Frames(20);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), halfway, 1e-5f);
    EXPECT_EQ(finished, 0);
}

TEST_F(ScrollListsTest, ScrollToElementCentresItAsFarAsTheContentAllows)
{
    MakeView();
    // Elements hanging from the content's top at 500 (the middle), 50 (near the top) and 980.
    auto element = [&](const char* name, float fromTop)
    {
        // Anchored to the middle of the content's top edge, so fromTop is a distance down from the
        // top.
        RectTransform* rect =
            AddRect(m_Content->GetGameObject(), name, {0.5f, 1.0f}, {100.0f, 20.0f}, {0.0f, -fromTop});
        return rect;
    };
    RectTransform* middle = element("Middle", 500.0f);
    RectTransform* top = element("Top", 50.0f);
    RectTransform* bottom = element("Bottom", 980.0f);

    int finished = 0;
    m_Scroller->OnScrollFinished.Add(this, 0, [&] { ++finished; });
    m_Scroller->ScrollToElement(middle, true);
    // Centring an element at 500 puts the view's upper edge at 500 - 150 = 350. Of the 700 units
    // of travel that is half, so the value is 1 - 350 / 700 = 0.5.
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.5f, 1e-3f);
    m_Scroller->ScrollToElement(top, true);
    // 50 - 150 is below 0, so the view stops at the top.
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-3f);
    m_Scroller->ScrollToElement(bottom->GetGameObject(), true);
    // 980 - 150 = 830 is more than the 700 units of travel, so the view stops at the bottom.
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.0f, 1e-3f);
    // Two frames give an event that came late the chance to show up.
    Frames(2);
    EXPECT_EQ(finished, 0); // an instant jump raises nothing

    m_Scroller->ScrollToElement(middle);
    EXPECT_TRUE(m_Scroller->IsAutoScrolling());
    Frames(15);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.5f, 1e-3f);
    EXPECT_EQ(finished, 1);

    // Nothing to scroll to: ignored.
    m_Scroller->ScrollToElement(static_cast<GameObject*>(nullptr));
    // An object without a RectTransform has no place in the content, so the call must not start a
    // scroll.
    m_Scroller->ScrollToElement(m_Scene->CreateObject("No rectangle"));
    EXPECT_FALSE(m_Scroller->IsAutoScrolling());
}

TEST_F(ScrollListsTest, ADelayedScrollStartsWhenItsDelayRunsOut)
{
    MakeView();
    m_Scroller->SetNormalizedScrollValue(0.0f);
    RectTransform* top =
        AddRect(m_Content->GetGameObject(), "Top", {0.5f, 1.0f}, {100.0f, 20.0f}, {0.0f, -50.0f});
    m_Scroller->ScrollToElementDelayed(top, 0.25f, true);
    // 0.2 s have passed, less than the delay of 0.25 s, so the view has not moved. The third frame
    // makes it 0.3 s, and the jump then happens at once.
    Frames(2);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 0.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-4f);
}

TEST_F(ScrollListsTest, TheElementActivatorSwitchesElementsByVisibility)
{
    MakeView();
    GameObject* holder = m_View->CreateChild("Activator", false);
    auto* activator = holder->AddComponent<cScrollElementActivator>();
    activator->m_ScrollView = m_Scroller;
    RectTransform* near =
        AddRect(m_Content->GetGameObject(), "Near", {0.5f, 1.0f}, {100.0f, 100.0f}, {0.0f, -100.0f});
    RectTransform* far =
        AddRect(m_Content->GetGameObject(), "Far", {0.5f, 1.0f}, {100.0f, 100.0f}, {0.0f, -900.0f});
    // At the top the view shows 0 to 300 units of the content, which holds the element at 100. At
    // the bottom it shows 700 to 1000, which holds the one at 900.
    activator->m_HolderList = {near, far};
    m_Scroller->SetNormalizedScrollValue(1.0f); // the top
    // Waking does the first switching, so the scroll value has to be set before this.
    holder->SetActive(true);
    EXPECT_TRUE(near->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(far->GetGameObject()->ActiveSelf());
    m_Scroller->SetNormalizedScrollValue(0.0f);
    activator->UpdateElementActivations();
    EXPECT_FALSE(near->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(far->GetGameObject()->ActiveSelf());
}

TEST_F(ScrollListsTest, TheResetPutsTheViewAtItsStartEachTimeItIsShown)
{
    MakeView();
    m_View->AddComponent<cScrollRectReset>();
    m_Scroller->SetNormalizedScrollValue(0.0f);
    // A leftover speed would carry the view away from the top again after it is shown, so the
    // reset has to clear it too.
    m_Scroll->SetVelocity({0.0f, 500.0f});
    m_View->SetActive(false);
    m_View->SetActive(true);
    // Checked without running a frame: the reset is complete when SetActive returns.
    EXPECT_NEAR(m_Scroller->GetCurrentNormalizedScrollValue(), 1.0f, 1e-4f);
    EXPECT_EQ(m_Scroll->Velocity(), (Vec2{}));
}
