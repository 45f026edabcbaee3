/*
 * Checks where interface rectangles land on the screen, mostly against numbers worked out by hand.
 * A placement starts at the root canvas, which turns screen size and scaling into a scale factor,
 * and passes down through each rectangle's anchors, pivot, size and scale. Local y points up while
 * screen y points down, so the expected rectangles are flipped. The last test compares the
 * placement a rectangle keeps between calls with one recomputed level by level, after each of a
 * list of changes.
 */
#include "UiTestScene.h"

namespace
{
// Rectangles are in screen pixels, measured from the top left corner. The tolerance absorbs float
// rounding from the chain of scales.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}
} // namespace

class RectTransformTest : public UiTest
{
};

TEST_F(RectTransformTest, ScaleFactorMatchesWidthOrHeight)
{
    struct Case
    {
        Vec2 m_Screen;
        float m_fMatch;
        float m_fScale;
        Vec2 m_CanvasSize;
    };
    // The last row shows how the match blends: the width ratio is 2160 / 1080 = 2 and the height
    // ratio 1920 / 1920 = 1, and halfway gives the geometric mean, sqrt(2), not 1.5. The canvas
    // size is then the screen divided by the scale.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}},
        {{1080, 2340}, 0.0f, 1.0f, {1080, 2340}},                   // a taller phone keeps the width
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f, {886.1538f, 1920}}, // or keeps the height
        {{2160, 1920}, 0.5f, std::sqrt(2.0f), {2160 / std::sqrt(2.0f), 1920 / std::sqrt(2.0f)}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases)
    {
        canvas->SetScreenSize(c.m_Screen);
        canvas->m_fMatchWidthOrHeight = c.m_fMatch;
        EXPECT_NEAR(canvas->ScaleFactor(), c.m_fScale, 1e-4f);
        EXPECT_NEAR(canvas->CanvasSize().x, c.m_CanvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas->CanvasSize().y, c.m_CanvasSize.y, 1e-2f);
    }
    // The screen size and match of the last row are still set, and this mode ignores them both.
    canvas->m_ScaleMode = Canvas::eScaleMode::CONSTANT_PIXEL_SIZE;
    canvas->m_fConstantScaleFactor = 3.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 3.0f);
}

TEST_F(RectTransformTest, AnchorsAndPivotsUnderAScaledCanvas)
{
    // Laid out for half the reference resolution on a full-size screen: everything doubles.
    Canvas* canvas = MakeCanvas();
    canvas->m_ReferenceResolution = {540, 960};
    GameObject* root = canvas->GetGameObject();

    // Anchor and pivot are both the top left corner, so that corner lies 10 right of and 20 below
    // the canvas's. Doubled, that gives 20 and 40, with a size of 200 by 100.
    RectTransform* topLeft = AddRect(root, "topLeft", {0, 1}, {100, 50}, {10, -20});
    topLeft->m_Pivot = {0, 1};
    ExpectRect(topLeft->ScreenRect(), Rect{20, 40, 200, 100});

    // The default pivot is the middle, so the doubled square reaches 100 pixels each way from 540,
    // 960.
    RectTransform* centre = AddRect(root, "centre", {0.5f, 0.5f}, {100, 100});
    ExpectRect(centre->ScreenRect(), Rect{440, 860, 200, 200});

    RectTransform* stretched = AddRect(root, "stretched", {0, 0}, {0, 0});
    stretched->m_AnchorMin = {0, 0};
    stretched->m_AnchorMax = {1, 1};
    // With the anchors on the parent's corners, the offsets are insets: 10 left, 20 bottom, 30
    // right, 40 top. Doubled, the width is 1080 - 20 - 60 = 1000, the height 1920 - 40 - 80 =
    // 1800, and the top edge lies at 80.
    stretched->SetOffsetMin({10, 20});
    stretched->SetOffsetMax({-30, -40});
    ExpectRect(stretched->ScreenRect(), Rect{20, 80, 1000, 1800});
    // Reading both offsets back shows that setting the second one kept the first.
    EXPECT_NEAR(stretched->OffsetMin().x, 10.0f, 1e-4f);
    EXPECT_NEAR(stretched->OffsetMax().y, -40.0f, 1e-4f);

    // Bottom strip: anchored to the bottom edge, stretched across.
    RectTransform* bar = AddRect(root, "bar", {0, 0}, {0, 80});
    // Across the stretched axis the size is added to the anchors' span, so a width of 0 means the
    // full 1080. The height is not stretched and is simply 80 doubled, growing up from the pivot
    // on the bottom edge.
    bar->m_AnchorMax = {1, 0};
    bar->m_Pivot = {0.5f, 0};
    ExpectRect(bar->ScreenRect(), Rect{0, 1920 - 160, 1080, 160});
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectAndScale)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = AddRect(canvas->GetGameObject(), "panel", {0.5f, 0.5f}, {400, 200});
    RectTransform* corner = AddRect(panel->GetGameObject(), "corner", {1, 1}, {40, 40});
    corner->m_Pivot = {1, 1};
    // Panel: 340..740 by 860..1060 (y down); its top-right corner child sits inside that corner.
    ExpectRect(panel->ScreenRect(), Rect{340, 860, 400, 200});
    ExpectRect(corner->ScreenRect(), Rect{700, 860, 40, 40});

    // Scaling the panel by half about its centre shrinks it and moves the child with it.
    panel->GetGameObject()->GetTransform().m_LocalScale = {0.5f, 0.5f, 1.0f};
    ExpectRect(panel->ScreenRect(), Rect{440, 910, 200, 100});
    // The panel's right edge is now at 640 and the child is 20 wide, so it starts at 620. Its top
    // stays on the panel's top, 910.
    ExpectRect(corner->ScreenRect(), Rect{620, 910, 20, 20});

    // A plain object between two rectangles does not change the layout.
    panel->GetGameObject()->GetTransform().m_LocalScale = {1, 1, 1};
    GameObject* plain = panel->GetGameObject()->CreateChild("plain");
    RectTransform* inner = AddRect(plain, "inner", {0, 0}, {10, 10});
    inner->m_Pivot = {0, 0};
    // Placed from the panel's bottom left corner at 340, 1060, so its top is 10 higher, at 1050.
    ExpectRect(inner->ScreenRect(), Rect{340, 1050, 10, 10});
    EXPECT_EQ(inner->ParentRect(), panel);
    EXPECT_EQ(inner->RootCanvas(), canvas);
}

TEST_F(RectTransformTest, ScreenAndLocalPointsRoundTrip)
{
    Canvas* canvas = MakeCanvas();
    canvas->m_ReferenceResolution = {540, 960};
    RectTransform* rect = AddRect(canvas->GetGameObject(), "r", {0.25f, 0.75f}, {100, 60}, {5, 7});
    rect->m_Pivot = {0.2f, 0.8f};
    const Vec2 local{13, -4};
    const Vec2 screen = rect->LocalToScreen(local);
    const Vec2 back = rect->ScreenToLocal(screen);
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
    // Local y points up: a larger local y is higher on the screen (smaller screen y).
    EXPECT_LT(rect->LocalToScreen({0, 10}).y, rect->LocalToScreen({0, 0}).y);
    const Rect local_rect = rect->GetRect();
    // The local rectangle is measured from the pivot and ignores the canvas scale of 2: -0.2 * 100
    // = -20 and -0.8 * 60 = -48.
    EXPECT_FLOAT_EQ(local_rect.x, -20.0f);
    EXPECT_FLOAT_EQ(local_rect.y, -48.0f);
}

TEST_F(RectTransformTest, ElementWithoutCanvasUsesTheWholeScreen)
{
    GameObject* o = m_Scene->CreateObject("loose");
    auto* rect = o->AddComponent<RectTransform>();
    // With no canvas above, the parent area is the reference screen, unscaled.
    rect->Stretch();
    ExpectRect(rect->ScreenRect(), Rect{0, 0, Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT});
}

namespace
{
// The placement worked out from scratch: the nearest parent rectangle found again at every level.
RectTransform::Placement PlacedFromScratch(const RectTransform& rect)
{
    const GameObject* object = rect.GetGameObject();
    // A root canvas ends the recursion, since its placement comes from the screen. A canvas nested
    // under another fails this test and is laid out like an ordinary rectangle.
    if (const auto* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas())
    {
        return canvas->RootPlacement();
    }
    // Objects without a rectangle are stepped over, so a leaf's chain can skip levels of the
    // hierarchy.
    for (const GameObject* p = object->Parent(); p != nullptr; p = p->Parent())
    {
        if (const auto* parent = p->GetComponent<RectTransform>())
        {
            // The parent is placed first, all the way up, because the child's anchors are shares
            // of the parent's size.
            return rect.PlaceUnder(PlacedFromScratch(*parent));
        }
    }
    return rect.PlaceUnder(RectTransform::ScreenPlacement());
}

// Equality is exact on purpose: both sides should run the same arithmetic on the same inputs, and
// a tolerance could hide a small stale value.
void ExpectSamePlacement(const RectTransform::Placement& actual, const RectTransform::Placement& expected)
{
    EXPECT_EQ(actual.m_Origin.x, expected.m_Origin.x);
    EXPECT_EQ(actual.m_Origin.y, expected.m_Origin.y);
    EXPECT_EQ(actual.m_Scale.x, expected.m_Scale.x);
    EXPECT_EQ(actual.m_Scale.y, expected.m_Scale.y);
    EXPECT_EQ(actual.m_Size.x, expected.m_Size.x);
    EXPECT_EQ(actual.m_Size.y, expected.m_Size.y);
    EXPECT_EQ(actual.m_Pivot.x, expected.m_Pivot.x);
    EXPECT_EQ(actual.m_Pivot.y, expected.m_Pivot.y);
    EXPECT_EQ(actual.m_fScreenHeight, expected.m_fScreenHeight);
}
} // namespace

// A rectangle keeps its parent link, its canvas's placement and its last answer between calls:
// every change to a level's fields, to the hierarchy or to the canvas's screen and scaling must show
// in the next placement all the same.
TEST_F(RectTransformTest, KeptLinksAndCanvasPlacementFollowEveryChange)
{
    // The first canvas holds top, plain, middle and leaf, one under the other; the other canvas
    // holds elsewhere, a place to move middle to.
    struct Scene
    {
        Canvas* m_Canvas = nullptr;
        RectTransform* m_Top = nullptr;
        GameObject* m_Plain = nullptr; // no rectangle: its children are placed under m_Top
        RectTransform* m_Middle = nullptr;
        RectTransform* m_Leaf = nullptr;
        Canvas* m_Other = nullptr;
        RectTransform* m_Elsewhere = nullptr;
    };
    struct Case
    {
        const char* m_sName;
        // The lambdas capture nothing and reach the objects through the argument, because the
        // scene is built anew after this table is made.
        void (*m_Change)(Scene&);
        bool m_bMoves = true; // false: the leaf stays where it was
    };
    const Case cases[] = {
        {"the leaf's own position",
         [](Scene& s) {
             s.m_Leaf->m_AnchoredPosition = {7, -3};
         }},
        {"the leaf's own size",
         [](Scene& s) {
             s.m_Leaf->m_SizeDelta = {21, 10};
         }},
        {"a middle level's anchors",
         [](Scene& s)
         {
             s.m_Middle->m_AnchorMin = {0.1f, 0.0f};
             s.m_Middle->m_AnchorMax = {0.1f, 0.2f};
         }},
        {"a middle level's pivot",
         [](Scene& s) {
             s.m_Middle->m_Pivot = {0.5f, 0.25f};
         }},
        {"a middle level's height scale alone",
         [](Scene& s) { s.m_Middle->GetGameObject()->GetTransform().m_LocalScale.y = 3.0f; }},
        {"a parent's size",
         [](Scene& s) {
             s.m_Top->m_SizeDelta = {300, 90};
         }},
        {"a parent's scale",
         [](Scene& s) {
             s.m_Top->GetGameObject()->GetTransform().m_LocalScale = {2, 0.5f, 1};
         }},
        {"the canvas's screen",
         [](Scene& s) {
             s.m_Canvas->SetScreenSize({540, 960});
         }},
        {"the canvas's reference",
         [](Scene& s) {
             s.m_Canvas->m_ReferenceResolution = {720, 1280};
         }},
        {"the canvas's match",
         [](Scene& s)
         {
             // On the original screen the width and height ratios are both 2, so the match would
             // change nothing. At 2340 high they are 2 and 2.4375, and the match picks the second.
             s.m_Canvas->SetScreenSize({1080, 2340});
             s.m_Canvas->m_fMatchWidthOrHeight = 1.0f;
         }},
        {"the canvas's scale mode",
         [](Scene& s) { s.m_Canvas->m_ScaleMode = Canvas::eScaleMode::CONSTANT_PIXEL_SIZE; }},
        {"the canvas's constant factor",
         [](Scene& s)
         {
             s.m_Canvas->m_ScaleMode = Canvas::eScaleMode::CONSTANT_PIXEL_SIZE;
             (void)s.m_Leaf->ComputePlacement();
             // The placement requested just before is kept under the constant mode, so only the
             // factor's change can make it stale. Without that request the mode change alone would
             // force a new answer.
             s.m_Canvas->m_fConstantScaleFactor = 2.5f;
         }},
        {"moved under another canvas",
         [](Scene& s) { s.m_Middle->GetGameObject()->SetParent(s.m_Elsewhere->GetGameObject()); }},
        {"moved to the scene's root", [](Scene& s) { s.m_Middle->GetGameObject()->SetParent(nullptr); }},
        {"a rectangle given to a plain parent",
         [](Scene& s) {
             // The nearest rectangle above middle is now plain's instead of top's, although no
             // object has moved in the hierarchy.
             s.m_Plain->AddComponent<RectTransform>()->SetAnchored({0, 0}, {40, 40});
         }},
        {"a parent's rectangle taken off",
         [](Scene& s) { s.m_Top->GetGameObject()->DestroyComponentImmediate(s.m_Top); }},
        {"the root canvas put under another canvas",
         [](Scene& s) { s.m_Canvas->GetGameObject()->SetParent(s.m_Other->GetGameObject()); }},
        {"a canvas given to a parent", [](Scene& s) { s.m_Middle->GetGameObject()->AddComponent<Canvas>(); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        // GoogleTest has already run SetUp and will run TearDown at the end, so tearing down first
        // keeps the calls paired.
        TearDown();
        SetUp();
        Scene s;
        s.m_Canvas = MakeCanvas("UI");
        s.m_Canvas->m_ReferenceResolution = {540, 960};
        s.m_Top = AddRect(s.m_Canvas->GetGameObject(), "top", {0.5f, 1.0f}, {200, 100}, {0, -60});
        s.m_Plain = s.m_Top->GetGameObject()->CreateChild("plain");
        s.m_Middle = AddRect(s.m_Plain, "middle", {0.0f, 0.0f}, {80, 60}, {30, 20});
        s.m_Leaf = AddRect(s.m_Middle->GetGameObject(), "leaf", {1.0f, 0.5f}, {20, 10}, {-5, 2});
        // Before any change the leaf spans 230 to 250 across and 864.5 to 874.5 up in canvas
        // units. With the scale of 2 and y flipped, its screen rectangle starts at 460, 171 and
        // measures 40 by 20.
        s.m_Leaf->m_Pivot = {0.25f, 0.75f};
        s.m_Other = MakeCanvas("Other", 1);
        // This canvas keeps the default reference, so its scale is 0.5 against the first one's 2:
        // moving here changes size as well as place.
        s.m_Other->SetScreenSize({540, 960});
        s.m_Elsewhere = AddRect(s.m_Other->GetGameObject(), "elsewhere", {0.25f, 0.25f}, {50, 50}, {10, 10});

        // This call fills what the rectangles keep. Without it the change would meet nothing stale
        // and the case would prove nothing.
        const RectTransform::Placement before = s.m_Leaf->ComputePlacement();
        ExpectSamePlacement(before, PlacedFromScratch(*s.m_Leaf));
        c.m_Change(s);
        ExpectSamePlacement(s.m_Leaf->ComputePlacement(), PlacedFromScratch(*s.m_Leaf));
        const Rect was = RectTransform::ScreenRectOf(before);
        const Rect now = s.m_Leaf->ScreenRect();
        // A change in any of the four numbers counts as a move. This guards the table itself: a
        // case whose change had no effect would match even with a stale answer.
        EXPECT_EQ(c.m_bMoves, !(was.x == now.x && was.y == now.y && was.w == now.w && was.h == now.h));
        // The canvas's own rectangle is the canvas.
        ExpectSamePlacement(s.m_Canvas->GetGameObject()->GetComponent<RectTransform>()->ComputePlacement(),
                            PlacedFromScratch(*s.m_Canvas->GetGameObject()->GetComponent<RectTransform>()));
    }
}
