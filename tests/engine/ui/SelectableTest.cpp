// A selectable keeps the canvas groups above it and its own graphic between frames: after each kind
// of change to the hierarchy or to the groups it must answer as a fresh look up the parents does,
// and tint the graphic it has now.

#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>
#include <string>

namespace
{
// Two sibling panels under one canvas, with the button in the first, let a test change the groups
// above the button or move it between them.
class SelectableTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_Canvas = MakeCanvas();
        m_Panel = AddRect(m_Canvas->GetGameObject(), "panel", {0.5f, 0.5f}, {600, 600})->GetGameObject();
        m_Other = AddRect(m_Canvas->GetGameObject(), "other", {0.5f, 0.5f}, {600, 600})->GetGameObject();
        m_Image = AddImage(m_Panel, "button", {0.5f, 0.5f}, {200, 100});
        // The button shares its object with the image, which is how it finds a graphic to tint.
        m_Button = m_Image->GetGameObject()->AddComponent<Button>();
    }

    Canvas* m_Canvas = nullptr;
    GameObject* m_Panel = nullptr;
    GameObject* m_Other = nullptr;
    Image* m_Image = nullptr;
    Button* m_Button = nullptr;
};

// The cases run in order on one scene and build on each other, so adding or moving one changes
// what the later ones start from.
TEST_F(SelectableTest, FollowsTheGroupsAndGraphicAfterEachKindOfChange)
{
    GameObject* object = m_Button->GetGameObject();
    CanvasGroup* panelGroup = nullptr;
    CanvasGroup* otherGroup = m_Other->AddComponent<CanvasGroup>();
    // Locked from the start, but without effect until the button is moved under it.
    otherGroup->m_bInteractable = false;
    Image* second = nullptr;
    struct Case
    {
        std::string m_sChange;
        // The lambdas hold references to this test's locals, so they may run only inside it.
        std::function<void()> m_Apply;
    };
    const Case cases[] = {
        {"nothing changed", [] {}},
        {"a locked group added above",
         [&]
         {
             panelGroup = m_Panel->AddComponent<CanvasGroup>();
             panelGroup->m_bInteractable = false;
         }},
        {"the group unlocked", [&] { panelGroup->m_bInteractable = true; }},
        {"the group locked again", [&] { panelGroup->m_bInteractable = false; }},
        {"the group switched off", [&] { panelGroup->SetEnabled(false); }},
        {"the group switched on", [&] { panelGroup->SetEnabled(true); }},
        {"a group ignoring its parents on the button",
         [&] { object->AddComponent<CanvasGroup>()->m_bIgnoreParentGroups = true; }},
        {"the ignoring group taken off",
         [&] { object->DestroyComponentImmediate(object->GetComponent<CanvasGroup>()); }},
        {"the locked group taken off",
         [&]
         {
             m_Panel->DestroyComponentImmediate(panelGroup);
             // The group is destroyed by the line before, so the pointer is cleared.
             panelGroup = nullptr;
         }},
        {"moved under a locked group", [&] { object->SetParent(m_Other); }},
        {"the other group unlocked", [&] { otherGroup->m_bInteractable = true; }},
        {"moved back", [&] { object->SetParent(m_Panel); }},
        {"its graphic taken off", [&] { object->DestroyComponentImmediate(m_Image); }},
        {"a graphic added", [&] { second = object->AddComponent<Image>(); }},
        {"its own flag off", [&] { m_Button->SetInteractable(false); }},
    };
    for (const Case& c : cases)
    {
        c.m_Apply();
        // The expected answer is worked out afresh: the button's own flag and a new walk up the
        // groups.
        const bool allowed = m_Button->Interactable() && CanvasGroup::AllowsInteraction(object);
        // Asked before the next frame runs, so the kept groups must already reflect the change.
        EXPECT_EQ(m_Button->IsInteractable(), allowed) << c.m_sChange;
        // Also covers the step without a graphic, where both sides are null.
        EXPECT_EQ(m_Button->TargetGraphic(), object->GetComponent<Graphic>()) << c.m_sChange;
        // The tint is checked only after a frame, which gives the button the chance to apply it.
        Frame();
        // The graphic is looked up each time because m_Image is destroyed midway through the
        // cases.
        if (Graphic* graphic = object->GetComponent<Graphic>())
        {
            EXPECT_EQ(graphic->Tint(), allowed ? m_Button->m_Colors.m_Normal : m_Button->m_Colors.m_Disabled)
                << c.m_sChange;
        }
    }
    EXPECT_NE(second, nullptr);
}
} // namespace
