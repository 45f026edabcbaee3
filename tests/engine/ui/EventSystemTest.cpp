#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace
{
const Vec2 CENTRE{540, 960};
} // namespace

class EventSystemTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_Canvas = MakeCanvas();
        m_EventSystem = MakeEventSystem();
        Image* image = AddImage(m_Canvas->GetGameObject(), "button", {0.5f, 0.5f}, {200, 100});
        m_Button = image->GetGameObject()->AddComponent<Button>();
        m_Button->m_OnClick.AddListener([this] { ++m_iClicks; });
    }

    Canvas* m_Canvas = nullptr;
    EventSystem* m_EventSystem = nullptr;
    Button* m_Button = nullptr;
    int m_iClicks = 0;
};

TEST_F(EventSystemTest, TapOnAButtonClicksOnce)
{
    Tap(CENTRE);
    EXPECT_EQ(m_iClicks, 1);
    // Down and up within one frame is a tap too.
    Down(CENTRE);
    Up(CENTRE);
    Frame();
    EXPECT_EQ(m_iClicks, 2);
    Frame();
    EXPECT_EQ(m_iClicks, 2);
}

TEST_F(EventSystemTest, DraggingOffTheButtonDoesNotClick)
{
    Down(CENTRE);
    Frame();
    EXPECT_TRUE(m_Button->IsPressed());
    EXPECT_TRUE(m_EventSystem->IsPointerOverUI());
    Move({540, 1500});
    Frame();
    EXPECT_FALSE(m_Button->IsPressed()); // still held, but the finger is no longer over it
    Up({540, 1500});
    Frame();
    EXPECT_EQ(m_iClicks, 0);
    EXPECT_FALSE(m_EventSystem->IsPointerOverUI());

    // Sliding off and back before lifting still counts: the release lands on the pressed button.
    Down(CENTRE);
    Move({540, 1500});
    Move({550, 960});
    Up({550, 960});
    Frame();
    EXPECT_EQ(m_iClicks, 1);
}

TEST_F(EventSystemTest, PressedTintShowsWhileHeld)
{
    auto* image = m_Button->GetGameObject()->GetComponent<Image>();
    Frame();
    EXPECT_EQ(image->Tint(), m_Button->m_Colors.m_Normal);
    Down(CENTRE);
    Frame();
    EXPECT_EQ(image->Tint(), m_Button->m_Colors.m_Pressed);
    Up(CENTRE);
    Frame();
    EXPECT_EQ(image->Tint(), m_Button->m_Colors.m_Normal);
    m_Button->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->Tint(), m_Button->m_Colors.m_Disabled);
}

TEST_F(EventSystemTest, LockedButtonsAndGroupsDoNotClick)
{
    m_Button->SetInteractable(false);
    Tap(CENTRE);
    EXPECT_EQ(m_iClicks, 0);
    m_Button->SetInteractable(true);

    auto* group = m_Canvas->GetGameObject()->AddComponent<CanvasGroup>();
    group->m_bInteractable = false;
    Tap(CENTRE);
    EXPECT_EQ(m_iClicks, 0);
    EXPECT_FALSE(m_Button->Press());
    group->m_bInteractable = true;
    EXPECT_TRUE(m_Button->Press());
    EXPECT_EQ(m_iClicks, 1);

    // Something drawn over the button takes the tap.
    AddImage(m_Canvas->GetGameObject(), "cover", {0.5f, 0.5f}, {400, 400});
    Tap(CENTRE);
    EXPECT_EQ(m_iClicks, 1);
}

TEST_F(EventSystemTest, SwitchingTheEventSystemOffCancelsThePress)
{
    EXPECT_EQ(EventSystem::Current(), m_EventSystem);
    Down(CENTRE);
    Frame();
    m_EventSystem->SetEnabled(false);
    EXPECT_FALSE(m_Button->IsPressed());
    EXPECT_EQ(EventSystem::Current(), m_EventSystem); // still there to be switched back on
    Up(CENTRE);
    Frame();
    EXPECT_EQ(m_iClicks, 0);

    // Touches while off are ignored, including the lift of a finger that went down while off.
    Down(CENTRE);
    Frame();
    m_EventSystem->SetEnabled(true);
    Up(CENTRE);
    Frame();
    EXPECT_EQ(m_iClicks, 0);
    Tap(CENTRE);
    EXPECT_EQ(m_iClicks, 1);
}

TEST_F(EventSystemTest, OnlyTheFirstFingerIsFollowed)
{
    Down(CENTRE);
    Input::Push(1, Input::ePhase::DOWN, {10, 10});
    Input::Push(1, Input::ePhase::UP, {10, 10});
    Frame();
    Up(CENTRE);
    Frame();
    EXPECT_EQ(m_iClicks, 1);
    // A second finger alone on the button while the first is elsewhere does nothing.
    Down({10, 10});
    Input::Push(1, Input::ePhase::DOWN, CENTRE);
    Input::Push(1, Input::ePhase::UP, CENTRE);
    Up({10, 10});
    Frame();
    EXPECT_EQ(m_iClicks, 1);
}

TEST_F(EventSystemTest, ADragOverAListScrollsInsteadOfClicking)
{
    // A list: viewport with content taller than it, and the button inside the content.
    RectTransform* view = AddRect(m_Canvas->GetGameObject(), "view", {0.5f, 0.5f}, {400, 400});
    view->GetGameObject()->AddComponent<Image>();
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* content = AddRect(view->GetGameObject(), "content", {0.5f, 1.0f}, {400, 1200});
    content->m_Pivot = {0.5f, 1.0f};
    scroll->m_Content = content;
    scroll->m_bHorizontal = false;
    scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
    Image* rowImage = AddImage(content->GetGameObject(), "row", {0.5f, 1.0f}, {400, 100}, {0, -150});
    auto* row = rowImage->GetGameObject()->AddComponent<Button>();
    int rowClicks = 0;
    row->m_OnClick.AddListener([&rowClicks] { ++rowClicks; });
    const Vec2 rowCentre = rowImage->GetRectTransform()->ScreenRect().Center();

    Tap(rowCentre);
    EXPECT_EQ(rowClicks, 1);

    Down(rowCentre);
    Frame();
    Move(rowCentre + Vec2{0, -8}); // under the drag threshold: still a press
    Frame();
    EXPECT_TRUE(row->IsPressed());
    Move(rowCentre + Vec2{0, -100}); // dragging up moves the content up
    Frame();
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(row->IsPressed());
    EXPECT_NEAR(content->m_AnchoredPosition.y, 100.0f, 1e-3f);
    Up(rowCentre + Vec2{0, -100});
    Frame();
    EXPECT_EQ(rowClicks, 1);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(EventSystemTest, AnElementDestroyedDuringAPressIsForgotten)
{
    Down(CENTRE);
    Frame();
    GameObject::Destroy(m_Button->GetGameObject());
    Frame(); // freed at the end of this frame
    Move({600, 960});
    Up({600, 960});
    Frame();
    EXPECT_EQ(m_iClicks, 0);
    EXPECT_FALSE(m_EventSystem->IsPointerDown());
}
