/*
 * Checks how canvases order, clip, draw and lay out their elements, and which of them a ray at a
 * screen point finds. Most tests build a small hierarchy under a canvas, then compare the names a
 * raycast returns, or the calls a headless renderer recorded, with an exact expected list. Draw
 * checks need a renderer set as the current one before the frame is drawn, while ray checks need
 * no drawing at all. The last tests also read the canvas's layout counter, to prove that the list
 * used for hits is rebuilt when a change could alter a hit and reused when it could not.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <functional>
#include <vector>

namespace
{
// Records every draw call of the frames drawn while it lives.
class RecordingRenderer
{
public:
    // Makes the member renderer the current one for the recorder's lifetime. The destructor sets
    // the current renderer to null instead of restoring an earlier one, so recorders must not be
    // nested.
    RecordingRenderer() { Render::SetCurrent(&m_Renderer); }
    ~RecordingRenderer() { Render::SetCurrent(nullptr); }
    // Draws one frame and hands back a reference into the renderer, not a copy. The tests compare
    // the whole list after each Draw, so it has to hold the latest frame's calls alone, and a kept
    // reference must not be read as the old frame after another Draw.
    const std::vector<Render::Call>& Draw()
    {
        Render::DrawFrame(Color{0, 0, 0, 1});
        return m_Renderer.Calls();
    }

private:
    HeadlessRenderer m_Renderer{true};
};

// Keeps the colours of the filled rectangles in draw order and drops clip, text and other calls,
// so a test can compare paint order without knowing what else the renderer was told.
std::vector<Color> FillColours(const std::vector<Render::Call>& calls)
{
    std::vector<Color> colours;
    for (const Render::Call& c : calls)
    {
        if (c.m_Call == Render::eCall::FILL_RECT)
        {
            colours.push_back(c.m_Color);
        }
    }
    return colours;
}

// Keeps the order of RaycastAll, topmost first, so front() is the element that would take a touch.
// An empty result means the ray met nothing.
std::vector<std::string> HitNames(const Vec2& point)
{
    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::RaycastAll(point))
    {
        names.push_back(hit.m_GameObject->Name());
    }
    return names;
}

// Full alpha in each colour means that a group's alpha shows up unchanged as the fourth component
// of the drawn colour.
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
} // namespace

class CanvasTest : public UiTest
{
};

TEST_F(CanvasTest, RaycastAllListsEveryElementTopmostFirst)
{
    Canvas* lower = MakeCanvas("Lower", 0);
    Canvas* upper = MakeCanvas("Upper", 5);
    AddImage(lower->GetGameObject(), "background", {0.5f, 0.5f}, {1080, 1920});
    Image* panel = AddImage(lower->GetGameObject(), "panel", {0.5f, 0.5f}, {400, 400});
    AddImage(panel->GetGameObject(), "icon", {0.5f, 0.5f}, {100, 100});
    AddImage(upper->GetGameObject(), "popup", {0.5f, 0.5f}, {200, 200});
    const Vec2 centre{540, 960};

    // The higher sort order first, then later draws (children after parents, later siblings) first.
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"popup", "icon", "panel", "background"}));
    // At x = 690 the ray is past the popup (440 to 640) and the icon (490 to 590), but still
    // inside the panel (340 to 740).
    EXPECT_EQ(HitNames({540 + 150, 960}), (std::vector<std::string>{"panel", "background"}));
    EXPECT_EQ(HitNames({10, 10}), (std::vector<std::string>{"background"}));

    // Re-sorting moves a canvas; a tie goes to the canvas sorted or enabled last.
    upper->SetSortOrder(-1);
    EXPECT_EQ(HitNames(centre).front(), "icon");
    upper->SetSortOrder(0);
    // Both canvases now have order 0. The upper one was sorted last, so it wins the tie until the
    // lower one is switched off and on again below.
    EXPECT_EQ(HitNames(centre).front(), "popup");
    lower->SetEnabled(false);
    lower->SetEnabled(true);
    EXPECT_EQ(HitNames(centre).front(), "icon");

    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(centre);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().m_Canvas, lower);
    // The lower canvas is on top here, so the first two hits are its icon and panel. The icon is
    // drawn after its parent and so has the higher draw index.
    EXPECT_GT(hits[0].m_iDrawIndex, hits[1].m_iDrawIndex);
}

TEST_F(CanvasTest, GroupsMasksAndFlagsDecideWhatRaysHit)
{
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->GetGameObject();
    AddImage(root, "back", {0.5f, 0.5f}, {600, 600});
    Image* front = AddImage(root, "front", {0.5f, 0.5f}, {300, 300});
    const Vec2 centre{540, 960};
    ASSERT_EQ(HitNames(centre).front(), "front");

    auto* group = front->GetGameObject()->AddComponent<CanvasGroup>();
    group->m_fAlpha = 0.0f; // invisible but still in the way
    EXPECT_EQ(HitNames(centre).front(), "front");
    // Alpha alone does not let a ray through; this flag does. The ray then goes on to what lies
    // beneath.
    group->m_bBlocksRaycasts = false;
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    group->m_bBlocksRaycasts = true;

    front->m_bRaycastTarget = false;
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    // Each switch is put back before the next one is tried, so every check sees a single cause for
    // the missing hit.
    front->m_bRaycastTarget = true;

    front->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    front->GetGameObject()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    front->SetEnabled(true);

    // A mask clips its children's hits to its own rectangle.
    RectTransform* viewport = AddRect(root, "viewport", {0.5f, 0.5f}, {100, 100});
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    // The row is far wider than its 100 px viewport. At x = 660 the ray is inside the row's own
    // rectangle but outside the mask (490 to 590), so only the images behind it are hit. The
    // viewport has no graphic and is never listed itself.
    AddImage(viewport->GetGameObject(), "row", {0.5f, 0.5f}, {1000, 20});
    EXPECT_EQ(HitNames(centre).front(), "row");
    EXPECT_EQ(HitNames({540 + 120, 960}), (std::vector<std::string>{"front", "back"}));

    // A circle is hit inside the circle only.
    Image* dot = AddImage(root, "dot", {0, 1}, {100, 100}, {50, -50});
    // The circle has its centre at (50, 50) and a radius of 50. The point (3, 3) is inside the 100
    // px square but about 66 px from the centre, so it misses.
    dot->m_Shape = Image::eShape::CIRCLE;
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"dot"}));
    EXPECT_TRUE(HitNames({3, 3}).empty());

    EXPECT_TRUE(EventSystem::IsPointOverUI(centre));
    EXPECT_FALSE(EventSystem::IsPointOverUI({1070, 1910}));
}

TEST_F(CanvasTest, DrawsInHierarchyOrderWithGroupAlphaAndClip)
{
    RecordingRenderer recorder;
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->GetGameObject();
    Image* a = AddImage(root, "a", {0.5f, 0.5f}, {100, 100});
    a->m_Color = RED;
    Image* b = AddImage(a->GetGameObject(), "b", {0.5f, 0.5f}, {50, 50});
    b->m_Color = GREEN;
    Image* c = AddImage(root, "c", {0.5f, 0.5f}, {10, 10});
    c->m_Color = BLUE;
    // A parent is painted before its children and a whole branch before the next sibling: a, then
    // its child b, then c.
    EXPECT_EQ(FillColours(recorder.Draw()), (std::vector<Color>{RED, GREEN, BLUE}));

    // Inactive branches are skipped; a group's alpha reaches its children.
    c->GetGameObject()->SetActive(false);
    auto* group = a->GetGameObject()->AddComponent<CanvasGroup>();
    group->m_fAlpha = 0.5f;
    EXPECT_EQ(FillColours(recorder.Draw()), (std::vector<Color>{Color{1, 0, 0, 0.5f}, Color{0, 1, 0, 0.5f}}));
    group->m_fAlpha = 0.0f;
    // At zero alpha no fill is issued at all, rather than one with a transparent colour.
    EXPECT_TRUE(FillColours(recorder.Draw()).empty());
    group->m_fAlpha = 1.0f;

    // A nested canvas with its own sort order draws its branch above the rest of the root canvas.
    c->GetGameObject()->SetActive(true);
    auto* nested = a->GetGameObject()->AddComponent<Canvas>();
    nested->m_bOverrideSorting = true;
    nested->SetSortOrder(3);
    // The nested canvas sits on a, so a and b leave the root's order together and are painted
    // after c, though c is the later sibling.
    EXPECT_EQ(FillColours(recorder.Draw()), (std::vector<Color>{BLUE, RED, GREEN}));
    nested->SetEnabled(false); // a switched-off canvas hides its branch
    // The branch does not fall back to the root canvas: a and b stay hidden although their own
    // images are still enabled.
    EXPECT_EQ(FillColours(recorder.Draw()), (std::vector<Color>{BLUE}));

    // The canvas's clip band reaches the renderer around its drawing.
    canvas->m_ClipRect = Rect{0, 100, 1080, 1000};
    const auto& calls = recorder.Draw();
    bool clipped = false;
    for (const Render::Call& call : calls)
    {
        // Other clip calls may be in the list, so one call with exactly this rectangle is enough.
        clipped = clipped || (call.m_Call == Render::eCall::CLIP && call.m_Rect == Rect{0, 100, 1080, 1000});
    }
    EXPECT_TRUE(clipped);
}

TEST_F(CanvasTest, TextIsAlignedAndWrappedInItsRect)
{
    RecordingRenderer recorder;
    Canvas* canvas = MakeCanvas();
    // Centred on a 1080 by 1920 screen, this rectangle runs from x = 390 to 690 and from y = 860
    // to 1060. The heights expected below are counted from that 860.
    RectTransform* rect = AddRect(canvas->GetGameObject(), "label", {0.5f, 0.5f}, {300, 200});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetText("one two three four");
    text->m_fFontSize = 40.0f;
    text->m_Alignment = Text::eAlignment::LOWER_LEFT;

    std::vector<Render::Call> lines;
    for (const auto& call : recorder.Draw())
    {
        if (call.m_Call == Render::eCall::TEXT)
        {
            lines.push_back(call);
        }
    }
    // Without wrapping the text stays on one line even though its 18 characters need 18 × 22 = 396
    // px and the rectangle has 300.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_sText, "one two three four");
    // The headless font: 1.2 × size per line; lower alignment puts the line's bottom on the rect's.
    EXPECT_NEAR(lines[0].m_Rect.y + lines[0].m_Rect.h, 860.0f + 200.0f, 1e-3f);

    // With wrapping, words move to new lines to fit 300 px (22 px per character at size 40).
    text->m_bWrap = true;
    text->m_Alignment = Text::eAlignment::UPPER_CENTER;
    // The list still holds the unwrapped line, which would be counted with the new ones.
    lines.clear();
    for (const auto& call : recorder.Draw())
    {
        if (call.m_Call == Render::eCall::TEXT)
        {
            lines.push_back(call);
        }
    }
    // "one two three" is 13 characters, 286 px, and fits in 300. Adding " four" would make 396 px,
    // so the last word moves down by one line height, 1.2 × 40 = 48 px.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_sText, "one two three");
    EXPECT_EQ(lines[1].m_sText, "four");
    EXPECT_FLOAT_EQ(lines[0].m_Rect.y, 860.0f);
    EXPECT_FLOAT_EQ(lines[1].m_Rect.y, 860.0f + 48.0f);
}

// Lookups by type on objects of mixed components, the engine's marked kinds among them: each finds
// the component that is of the type (a subclass included) and nothing on an object without one.
TEST_F(CanvasTest, ComponentLookupsFindExactlyTheComponentsOfTheType)
{
    Canvas* root = MakeCanvas();
    GameObject* canvas = root->GetGameObject();
    // A child made directly, without AddRect or AddImage, has no RectTransform, which makes it the
    // object on which lookups must find nothing.
    GameObject* plain = canvas->CreateChild("plain");
    GameObject* image = AddImage(canvas, "image", {0.5f, 0.5f}, {10, 10})->GetGameObject();
    GameObject* text = AddRect(canvas, "text", {0.5f, 0.5f}, {10, 10})->GetGameObject();
    auto* label = text->AddComponent<Text>();
    auto* group = text->AddComponent<CanvasGroup>();
    auto* mask = image->AddComponent<RectMask2D>();

    EXPECT_EQ(plain->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Graphic>(), nullptr);
    // Graphic is a base class here: asking for it must give the very same component as asking for
    // Image, and the Text on the other object below.
    EXPECT_EQ(image->GetComponent<Graphic>(), image->GetComponent<Image>());
    EXPECT_NE(image->GetComponent<Image>(), nullptr);
    EXPECT_EQ(image->GetComponent<Text>(), nullptr);
    EXPECT_EQ(image->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(image->GetComponent<RectMask2D>(), mask);
    EXPECT_EQ(text->GetComponent<Graphic>(), label);
    EXPECT_EQ(text->GetComponent<Image>(), nullptr);
    EXPECT_EQ(text->GetComponent<CanvasGroup>(), group);
    // AddRect puts the RectTransform on the object before the test adds anything, so it is the
    // first entry of the component list.
    EXPECT_EQ(text->GetComponent<RectTransform>(), text->Components().front().get());
    EXPECT_EQ(canvas->GetComponent<Canvas>(), root);
    EXPECT_EQ(text->GetComponentInParent<Canvas>(), root);
    // The search has to pass the plain child and the image, which have no Text, before it reaches
    // the label.
    EXPECT_EQ(canvas->GetComponentInChildren<Text>(), label);
}

// With a renderer that keeps nothing the canvases skip drawing, but touches still find elements.
class CountingRenderer : public HeadlessRenderer
{
public:
    explicit CountingRenderer(bool keeps) : m_bKeeps(keeps) {}
    // Only counts and paints nothing, so a count above zero shows that the canvas really issued
    // its drawing.
    void FillRect(const Rect& /*rect*/, const Color& /*color*/) override { ++m_iFills; }
    // The answer the canvases go by: when it is false they issue no fills.
    bool KeepsDrawing() const override { return m_bKeeps; }
    bool m_bKeeps;
    int m_iFills = 0;
};

TEST_F(CanvasTest, ASkippedDrawStillLeavesElementsToTouch)
{
    GameObject* canvas = MakeCanvas()->GetGameObject();
    AddImage(canvas, "button", {0.5f, 0.5f}, {200, 200});
    for (bool keeps : {true, false})
    {
        // A new renderer for each pass starts the count at zero. It is removed as the current one
        // before it goes out of scope, so no pointer to a dead renderer stays behind.
        CountingRenderer renderer(keeps);
        Render::SetCurrent(&renderer);
        Render::DrawFrame(Color{0, 0, 0, 1});
        Render::SetCurrent(nullptr);
        EXPECT_EQ(renderer.m_iFills > 0, keeps);
        EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"button"}));
    }
}

TEST_F(CanvasTest, FingerMovesOverAStillCanvasReuseItsDrawList)
{
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->GetGameObject();
    AddImage(root, "back", {0.5f, 0.5f}, {1080, 1920});
    Image* button = AddImage(root, "button", {0.5f, 0.5f}, {200, 200});
    auto* group = button->GetGameObject()->AddComponent<CanvasGroup>();
    Image* glow = AddImage(root, "glow", {0.5f, 0.5f}, {300, 300});
    glow->m_bRaycastTarget = false;
    // Lets the canvas make its first layout before anything is counted.
    Frame();

    Down({540, 960});
    Frame();
    // Taken after the press, so the count covers only the moves, the lift and the rays that
    // follow.
    const long long layouts = canvas->DrawListLayouts();
    for (int i = 0; i < 20; ++i)
    {
        // What a touch cannot see changes: the group's alpha, a graphic that takes no touches.
        group->m_fAlpha = 1.0f - static_cast<float>(i) / 20.0f;
        // Toggles on every turn. The glow covers the button but takes no touches, so neither state
        // can change a hit.
        glow->SetEnabled(i % 2 == 0);
        // The finger goes from x = 540 to 559 and stays inside the button (440 to 640).
        Move({540.0f + static_cast<float>(i), 960.0f});
        Frame();
    }
    Up({560, 960});
    Frame();
    EXPECT_EQ(canvas->DrawListLayouts(), layouts);
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"button", "back"}));
    // Checked again because the direct raycast just above must reuse the list as well.
    EXPECT_EQ(canvas->DrawListLayouts(), layouts);
}

TEST_F(CanvasTest, AnyChangeOnTheCanvasLaysTheListOutBeforeTheNextRay)
{
    // One change and what a ray should find after it. The change gets the button first and the
    // canvas's root object second. The default probe is the button's centre, so only a case that
    // needs another point names one.
    struct Case
    {
        const char* m_sWhat;
        std::function<void(GameObject& button, GameObject& root)> m_Change;
        std::vector<std::string> m_Hits; // at the probe after the change
        Vec2 m_Probe{540, 960};          // inside the button before the change
    };
    const std::vector<std::string> BACK{"back"};
    const std::vector<std::string> BOTH{"button", "back"};
    const std::vector<Case> cases{
        {"moved",
         [](GameObject& b, GameObject&) {
             // The button now spans x = 840 to 1040, so the probe at 540 finds only the back.
             b.GetComponent<RectTransform>()->m_AnchoredPosition = {400, 0};
         },
         BACK},
        {"resized",
         [](GameObject& b, GameObject&) {
             // The button still lies under the probe, so the hits stay the same and only the
             // layout count shows that the change was noticed.
             b.GetComponent<RectTransform>()->m_SizeDelta = {10, 10};
         },
         BOTH},
        {"re-anchored",
         [](GameObject& b, GameObject&) {
             b.GetComponent<RectTransform>()->m_AnchorMin = {0, 0};
         },
         BOTH},
        {"pivot moved",
         [](GameObject& b, GameObject&) {
             // A pivot of 5 puts the rectangle's left edge 5 × 200 = 1000 px left of x = 540, far
             // away from the probe.
             b.GetComponent<RectTransform>()->m_Pivot = {5, 5};
         },
         BACK},
        {"scaled",
         [](GameObject& b, GameObject&) {
             // At half scale the button spans x = 490 to 590. Its centre would still be hit, so
             // this case probes x = 630, which was inside the full-size button.
             b.GetTransform().m_LocalScale = {0.5f, 0.5f, 1};
         },
         BACK,
         {630, 960}},
        {"hidden", [](GameObject& b, GameObject&) { b.SetActive(false); }, BACK},
        {"switched off", [](GameObject& b, GameObject&) { b.GetComponent<Image>()->SetEnabled(false); },
         BACK},
        {"not a target",
         [](GameObject& b, GameObject&) { b.GetComponent<Image>()->m_bRaycastTarget = false; }, BACK},
        {"group lets rays through",
         [](GameObject& b, GameObject&) { b.AddComponent<CanvasGroup>()->m_bBlocksRaycasts = false; }, BACK},
        {"destroyed", [](GameObject& b, GameObject&) { GameObject::Destroy(&b); }, BACK},
        {"covered",
         [](GameObject&, GameObject& r) {
             AddImage(&r, "cover", {0.5f, 0.5f}, {50, 50});
         },
         {"cover", "button", "back"}},
        {"moved behind", [](GameObject& b, GameObject&) { b.SetSiblingIndex(0); }, {"back", "button"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sWhat);
        // The changes are not undone, so each case gets a fresh world, and the fixture's scene has
        // to be set to one in that world before the canvas is made.
        World::Reset();
        m_Scene = World::Get().CreateScene("UI");
        Canvas* canvas = MakeCanvas();
        GameObject* root = canvas->GetGameObject();
        AddImage(root, "back", {0.5f, 0.5f}, {1080, 1920});
        GameObject* button = AddImage(root, "button", {0.5f, 0.5f}, {200, 200})->GetGameObject();
        Frame();
        // Proves that the probe meets the button before the change, and makes sure the list is
        // laid out before the count is read.
        ASSERT_EQ(HitNames(c.m_Probe), BOTH);
        const long long builds = canvas->DrawListLayouts();

        c.m_Change(*button, *root);
        // No Frame() runs between the change and this ray, so the raycast itself has to notice the
        // change, even for a destroyed button.
        EXPECT_EQ(HitNames(c.m_Probe), c.m_Hits);
        // Exactly one more: a change must not be missed, nor cost more than a single layout.
        EXPECT_EQ(canvas->DrawListLayouts(), builds + 1);
    }

    // A canvas shown again after a change of screen lays itself out for that screen.
    World::Reset();
    m_Scene = World::Get().CreateScene("UI");
    Canvas* canvas = MakeCanvas();
    AddImage(canvas->GetGameObject(), "corner", {0, 1}, {100, 100}, {50, -50});
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"corner"}));
    canvas->SetScreenSize({2160, 3840});
    // On a screen twice as large the 100 px corner image covers 200 px, so (150, 150) now hits it
    // and (300, 300) still misses.
    EXPECT_TRUE(HitNames({150, 150}).size() == 1);
    EXPECT_TRUE(HitNames({300, 300}).empty());
}

TEST_F(CanvasTest, WhatNoTouchCanReachMovesAndHidesWithoutALayout)
{
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->GetGameObject();
    AddImage(root, "back", {0.5f, 0.5f}, {1080, 1920});
    // A flying effect: a container with an element that takes no touches.
    RectTransform* effect = AddRect(root, "effect", {0.5f, 0.5f}, {100, 100});
    Image* sparkle = AddImage(effect->GetGameObject(), "sparkle", {0.5f, 0.5f}, {100, 100});
    sparkle->m_bRaycastTarget = false;
    // A container that holds only a hidden button.
    RectTransform* holder = AddRect(root, "holder", {0.5f, 0.5f}, {200, 200});
    GameObject* hidden =
        AddImage(holder->GetGameObject(), "hidden", {0.5f, 0.5f}, {200, 200})->GetGameObject();
    hidden->SetActive(false);
    const Vec2 centre{540, 960};
    ASSERT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    // The ray just above has already laid the list out, so this is the count to hold through the
    // loop.
    const long long layouts = canvas->DrawListLayouts();

    for (int i = 0; i < 10; ++i)
    {
        effect->m_AnchoredPosition = {static_cast<float>(10 * i), 0};
        effect->GetGameObject()->GetTransform().m_LocalScale = {1.0f + 0.1f * static_cast<float>(i), 1, 1};
        // Off when i is 0, 3, 6 and 9, so the effect is left switched off after the loop and has
        // to be switched on again further down.
        effect->GetGameObject()->SetActive(i % 3 != 0);
        // Casting a ray on every turn gives the canvas the chance to rebuild. Without it, the
        // unchanged count at the end would prove little.
        EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"back"}));
    }
    EXPECT_EQ(canvas->DrawListLayouts(), layouts);

    // What could come to take touches is still watched: the hidden button shown, the effect's
    // element made a target.
    holder->m_AnchoredPosition = {300, 0};
    hidden->SetActive(true);
    // The holder moved by 300 px while its child was hidden, so the button appears at x = 740 to
    // 940. A list that had missed the move would look for it at the centre.
    EXPECT_EQ(HitNames({840, 960}), (std::vector<std::string>{"hidden", "back"}));
    effect->GetGameObject()->SetActive(true);
    sparkle->m_bRaycastTarget = true;
    // The last turn left the effect at 540 + 90 = 630 with a horizontal scale of 1.9. The sparkle
    // has to be found at that place, not where it was when the list was first laid out.
    EXPECT_EQ(HitNames({630, 960}), (std::vector<std::string>{"sparkle", "back"}));
}
