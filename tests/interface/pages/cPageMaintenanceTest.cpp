// The page template's maintenance operations on a small template: which graphics stay touch
// targets, the animator taken off the root, rectangles tidied and animation objects tagged.

#include "interface/pages/cPage.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace
{
// Builds one page template with an example of each case the maintenance operations tell apart, and
// keeps a pointer to every element a test inspects. The operations are called directly on the
// page, so no frame is needed.
class PageMaintenanceTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A template held switched off, as an editor holds it: nothing of it runs.
        m_Root = m_Scene->CreateObject("Page", false);
        m_Page = m_Root->AddComponent<cPage>();
        m_Animator = m_Root->AddComponent<Animator>();
        GameObject* page = m_Root->CreateChild("PageObject", false);
        page->AddComponent<RectTransform>();
        m_Background = AddImage(page, "Background", {0.5f, 0.5f}, {100, 100});
        m_Label = page->CreateChild("Label")->AddComponent<Text>();

        // A button that has its own image: that image is what receives the touch, so the text on
        // top of it can give up its target.
        GameObject* withImage = AddRect(page, "ButtonWithImage", {0.5f, 0.5f}, {10, 10})->GetGameObject();
        m_ButtonImage = withImage->AddComponent<Image>();
        withImage->AddComponent<Button>();
        m_ButtonImageLabel = withImage->CreateChild("Text")->AddComponent<Text>();

        // A button without a graphic of its own has to borrow one from below. The images sit under
        // a switched-off child, so the search must include inactive objects, and there are two of
        // them to show that the first is taken.
        GameObject* bare = AddRect(page, "ButtonWithout", {0.5f, 0.5f}, {10, 10})->GetGameObject();
        m_BareButton = bare->AddComponent<Button>();
        GameObject* hidden = bare->CreateChild("Icons", false);
        m_FirstBelowButton = AddImage(hidden, "Icon", {0.5f, 0.5f}, {5, 5});
        m_SecondBelowButton = AddImage(hidden, "Icon2", {0.5f, 0.5f}, {5, 5});

        GameObject* scroll = AddRect(page, "Scroll", {0.5f, 0.5f}, {50, 50})->GetGameObject();
        auto* scrollRect = scroll->AddComponent<ScrollRect>();
        m_Viewport = AddImage(scroll, "Viewport", {0.5f, 0.5f}, {50, 50});
        // This link is what marks the image as the viewport; the row inside it is an ordinary
        // image and gets no exemption.
        scrollRect->m_Viewport = m_Viewport->GetRectTransform();
        m_ScrollContent = AddImage(m_Viewport->GetGameObject(), "Row", {0.5f, 0.5f}, {50, 5});

        GameObject* sliderObject = AddRect(page, "Slider", {0.5f, 0.5f}, {50, 5})->GetGameObject();
        auto* slider = sliderObject->AddComponent<Slider>();
        m_SliderTrack = sliderObject->AddComponent<Image>();
        m_Handle = AddImage(sliderObject, "Handle", {0.5f, 0.5f}, {5, 5});
        // The handle is recognised through this reference, not by its name. The next slider leaves
        // it unset, so the operation also has to cope with a slider that has no handle.
        slider->m_HandleRect = m_Handle->GetRectTransform();
        m_NoHandleTrack = AddImage(page, "SliderWithoutHandle", {0.5f, 0.5f}, {5, 5});
        m_NoHandleTrack->GetGameObject()->AddComponent<Slider>();

        m_KeptImage = AddImage(page, "Kept", {0.5f, 0.5f}, {5, 5});
        // The tags exempt an image that nothing else about its object would keep as a target.
        m_KeptImage->GetGameObject()->SetTag(cPage::KEEP_RAYCAST_TARGET_TAG);
        m_HighlightImage = AddImage(page, "Highlight", {0.5f, 0.5f}, {5, 5});
        m_HighlightImage->GetGameObject()->SetTag(cPage::CANCEL_EARNING_HIGHLIGHT_TAG);

        // One object per animation system, the legacy one switched off, so that each tagging call
        // can be seen to pick its own kind and to reach inactive objects.
        m_Animated = page->CreateChild("Animated", false);
        m_Animated->AddComponent<LegacyAnimation>();
        m_Animating = page->CreateChild("Animating");
        m_Animating->AddComponent<Animator>();
    }

    // These pointers are borrowed from the scene's objects and must not be deleted here.
    GameObject* m_Root = nullptr;
    cPage* m_Page = nullptr;
    // The smart operation takes this animator off the root, so the pointer must not be followed
    // after that call.
    Animator* m_Animator = nullptr;
    Image* m_Background = nullptr;
    Text* m_Label = nullptr;
    Image* m_ButtonImage = nullptr;
    Text* m_ButtonImageLabel = nullptr;
    Button* m_BareButton = nullptr;
    Image* m_FirstBelowButton = nullptr;
    Image* m_SecondBelowButton = nullptr;
    Image* m_Viewport = nullptr;
    Image* m_ScrollContent = nullptr;
    Image* m_SliderTrack = nullptr;
    Image* m_Handle = nullptr;
    Image* m_NoHandleTrack = nullptr;
    Image* m_KeptImage = nullptr;
    Image* m_HighlightImage = nullptr;
    GameObject* m_Animated = nullptr;
    GameObject* m_Animating = nullptr;
};

// The plain form makes no exceptions: button images, the viewport, the slider handle and even the
// tagged images lose their touch target.
TEST_F(PageMaintenanceTest, NoImageOrTextStaysATouchTarget)
{
    m_Page->DisableAllRaycastTargets();
    std::vector<Graphic*> graphics;
    m_Root->GetComponentsInChildren<Graphic>(graphics, true);
    // The template holds 13 graphics; the check keeps the loop from passing on an empty or
    // cut-short list.
    ASSERT_GT(graphics.size(), 10u);
    for (Graphic* graphic : graphics)
    {
        EXPECT_FALSE(graphic->m_bRaycastTarget) << graphic->GetGameObject()->Name();
    }
    EXPECT_NE(m_Root->GetComponent<Animator>(), nullptr); // only the smart form removes it
}

TEST_F(PageMaintenanceTest, OnlyTheEssentialTargetsStay)
{
    m_Page->DisableAllNonEssencialRaycastTargetsSmart();
    struct Case
    {
        const char* m_sWhat;
        Graphic* m_Graphic;
        bool m_bTarget;
    };
    // Each row pairs an element with whether it must still take touches after the smart pass. What
    // stays is what a control needs to be pressed or dragged, plus the two tagged images; the
    // labels, decoration and slider tracks go.
    const Case cases[] = {
        {"background", m_Background, false},
        {"label", m_Label, false},
        {"button's own image", m_ButtonImage, true},
        {"text on that button", m_ButtonImageLabel, false},
        {"first image below a bare button", m_FirstBelowButton, true},
        {"second image below it", m_SecondBelowButton, false},
        {"scroll view's viewport", m_Viewport, true},
        {"row in the scroll view", m_ScrollContent, false},
        {"slider's track", m_SliderTrack, false},
        {"slider's handle", m_Handle, true},
        {"slider without a handle", m_NoHandleTrack, false},
        {"KeepRaycastTarget", m_KeptImage, true},
        {"CancelEarningHighlight", m_HighlightImage, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_Graphic->m_bRaycastTarget, c.m_bTarget) << c.m_sWhat;
    }
    // Keeping the image as a target is not enough: the button must also be pointed at it, as it
    // had no graphic of its own.
    EXPECT_EQ(m_BareButton->TargetGraphic(), m_FirstBelowButton);
    EXPECT_EQ(m_Root->GetComponent<Animator>(), nullptr);
    // The page's own reference has to be cleared together with the component, or it would point at
    // an animator that has gone.
    EXPECT_EQ(m_Page->m_Animator, nullptr);
    EXPECT_NE(m_Animating->GetComponent<Animator>(), nullptr); // only the root's animator goes
}

TEST_F(PageMaintenanceTest, RectanglesLoseNearZeroRotationsAndDepthsAndNearOneScales)
{
    struct Case
    {
        Vec2 m_Anchored;
        Vec3 m_Position, m_Angles, m_Scale;
        Vec3 m_PositionAfter, m_AnglesAfter, m_ScaleAfter;
    };
    // The first row mixes values on both sides of the limit in one vector, so snapping x and y
    // must not drag z along. The second holds a real rotation and scale, which have to survive
    // untouched.
    const Case cases[] = {
        {{5, 0},
         {0, 0, 0.0005f},
         {0.00051f, -0.00051f, 0.0006f},
         {0.9995f, 1.0005f, 1.0006f},
         {0, 0, 0},
         {0, 0, 0.0006f},
         {1, 1, 1.0006f}},
        {{5, 0}, {0, 0, -0.0006f}, {90, 0, 0}, {2, 1, 1}, {0, 0, -0.0006f}, {90, 0, 0}, {2, 1, 1}},
        {{0, 0}, {0, 0, 0.0004f}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        // Child 0 is "PageObject", the first child made in the set-up. Rectangles from earlier
        // rows stay in the template and are simply processed again.
        RectTransform* rect = AddRect(m_Root->Child(0), "Tidied", {0.5f, 0.5f}, {10, 10}, c.m_Anchored);
        Transform& t = rect->GetGameObject()->GetTransform();
        t.m_LocalPosition = c.m_Position;
        t.m_LocalEulerAngles = c.m_Angles;
        t.m_LocalScale = c.m_Scale;
        // The first pass already removes the root's animator, so the later rows also show that the
        // operation can be repeated without one.
        m_Page->DisableAllNonEssencialRaycastTargetsSmart();
        EXPECT_EQ(t.m_LocalPosition, c.m_PositionAfter);
        EXPECT_EQ(t.m_LocalEulerAngles, c.m_AnglesAfter);
        EXPECT_EQ(t.m_LocalScale, c.m_ScaleAfter);
        // The anchored position is kept apart from the local one: the first two rows have 5 here
        // and 0 there, so tidying must not copy one over the other.
        EXPECT_EQ(rect->m_AnchoredPosition, c.m_Anchored);
    }
}

TEST_F(PageMaintenanceTest, AnimationObjectsAreTaggedToKeepTheirCulling)
{
    m_Page->SetAllAnimationTagsToKeepCullingType();
    EXPECT_EQ(m_Animated->Tag(), cPage::KEEP_ANIMATION_CULLING_TAG);
    // The first call handles legacy animations alone; the object with an Animator must stay
    // untagged until the second call.
    EXPECT_NE(m_Animating->Tag(), cPage::KEEP_ANIMATION_CULLING_TAG);
    m_Page->SetAllAnimatorsTagsToKeepCullingType();
    EXPECT_EQ(m_Animating->Tag(), cPage::KEEP_ANIMATION_CULLING_TAG);
    EXPECT_EQ(m_Root->Tag(), cPage::KEEP_ANIMATION_CULLING_TAG); // the root's animator too
}
} // namespace
