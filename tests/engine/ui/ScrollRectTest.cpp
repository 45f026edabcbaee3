#include "UiTestScene.h"

#include "engine/ui/ScrollRect.h"

#include <vector>

class ScrollRectTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        MakeEventSystem();
        // A 400 × 400 viewport in the middle of the screen over a 400 × 1200 content.
        RectTransform* view = AddRect(canvas->GetGameObject(), "view", {0.5f, 0.5f}, {400, 400});
        view->GetGameObject()->AddComponent<Image>();
        m_Scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        m_Content = AddRect(view->GetGameObject(), "content", {0.5f, 1.0f}, {400, 1200});
        m_Content->m_Pivot = {0.5f, 1.0f};
        m_Scroll->m_Content = m_Content;
        m_Scroll->m_bHorizontal = false;
        m_Scroll->m_OnValueChanged.AddListener([this](Vec2 v) { m_Changes.push_back(v); });
        Frame();
    }

    void Drag(Vec2 from, Vec2 to, int steps = 4)
    {
        Down(from);
        Frame();
        for (int i = 1; i <= steps; ++i)
        {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Up(to);
        Frame();
    }

    ScrollRect* m_Scroll = nullptr;
    RectTransform* m_Content = nullptr;
    std::vector<Vec2> m_Changes;
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromBottomToTop)
{
    // Content top at the viewport top: the view shows the top end.
    EXPECT_NEAR(m_Scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    m_Scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(m_Content->m_AnchoredPosition.y, 800.0f, 1e-3f);
    m_Scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(m_Content->m_AnchoredPosition.y, 600.0f, 1e-3f);
    EXPECT_NEAR(m_Scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    // Content that fits the viewport has nothing to scroll.
    m_Content->m_SizeDelta.y = 300.0f;
    EXPECT_FLOAT_EQ(m_Scroll->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds)
{
    m_Scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    m_Scroll->m_bInertia = false;
    // Dragging down at the top end cannot pull the content past its top.
    Drag({540, 900}, {540, 1200});
    EXPECT_NEAR(m_Content->m_AnchoredPosition.y, 0.0f, 1e-3f);
    // Dragging up by far more than the content moves it only to the bottom end.
    Drag({540, 1100}, {540, 100});
    EXPECT_NEAR(m_Content->m_AnchoredPosition.y, 800.0f, 1e-3f);
    EXPECT_NEAR(m_Scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ASSERT_FALSE(m_Changes.empty());
    EXPECT_NEAR(m_Changes.back().y, 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBack)
{
    m_Scroll->m_MovementType = ScrollRect::eMovementType::ELASTIC;
    Drag({540, 900}, {540, 1100}, 2);
    // Pulled past the top, it gives less than the finger moved, then returns.
    EXPECT_LT(m_Content->m_AnchoredPosition.y, 0.0f);
    EXPECT_GT(m_Content->m_AnchoredPosition.y, -200.0f);
    for (int i = 0; i < 120; ++i)
    {
        Frame();
    }
    EXPECT_NEAR(m_Content->m_AnchoredPosition.y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnInRealTimeWhenGameTimeStops)
{
    Time::SetTimeScale(0.0f);
    m_Scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    Drag({540, 1100}, {540, 900}, 4); // a flick upward
    const float released = m_Content->m_AnchoredPosition.y;
    EXPECT_GT(m_Scroll->Velocity().y, 0.0f);
    Frame();
    Frame();
    EXPECT_GT(m_Content->m_AnchoredPosition.y, released);
    for (int i = 0; i < 600; ++i)
    {
        Frame();
    }
    EXPECT_FLOAT_EQ(m_Scroll->Velocity().y, 0.0f);
    EXPECT_LE(m_Content->m_AnchoredPosition.y, 800.0f + 1e-3f);
    m_Scroll->StopMovement();
}

TEST_F(ScrollRectTest, ValueChangesAreReportedOncePerFrame)
{
    m_Changes.clear();
    Frame();
    EXPECT_TRUE(m_Changes.empty()); // nothing moved
    m_Scroll->SetVerticalNormalizedPosition(0.5f);
    m_Scroll->SetVerticalNormalizedPosition(0.4f);
    Frame();
    ASSERT_EQ(m_Changes.size(), 1u);
    EXPECT_NEAR(m_Changes[0].y, 0.4f, 1e-4f);
}
