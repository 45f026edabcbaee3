#include "UiTestScene.h"

namespace
{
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

    RectTransform* topLeft = AddRect(root, "topLeft", {0, 1}, {100, 50}, {10, -20});
    topLeft->m_Pivot = {0, 1};
    ExpectRect(topLeft->ScreenRect(), Rect{20, 40, 200, 100});

    RectTransform* centre = AddRect(root, "centre", {0.5f, 0.5f}, {100, 100});
    ExpectRect(centre->ScreenRect(), Rect{440, 860, 200, 200});

    RectTransform* stretched = AddRect(root, "stretched", {0, 0}, {0, 0});
    stretched->m_AnchorMin = {0, 0};
    stretched->m_AnchorMax = {1, 1};
    stretched->SetOffsetMin({10, 20});
    stretched->SetOffsetMax({-30, -40});
    ExpectRect(stretched->ScreenRect(), Rect{20, 80, 1000, 1800});
    EXPECT_NEAR(stretched->OffsetMin().x, 10.0f, 1e-4f);
    EXPECT_NEAR(stretched->OffsetMax().y, -40.0f, 1e-4f);

    // Bottom strip: anchored to the bottom edge, stretched across.
    RectTransform* bar = AddRect(root, "bar", {0, 0}, {0, 80});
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
    ExpectRect(corner->ScreenRect(), Rect{620, 910, 20, 20});

    // A plain object between two rectangles does not change the layout.
    panel->GetGameObject()->GetTransform().m_LocalScale = {1, 1, 1};
    GameObject* plain = panel->GetGameObject()->CreateChild("plain");
    RectTransform* inner = AddRect(plain, "inner", {0, 0}, {10, 10});
    inner->m_Pivot = {0, 0};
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
    EXPECT_FLOAT_EQ(local_rect.x, -20.0f);
    EXPECT_FLOAT_EQ(local_rect.y, -48.0f);
}

TEST_F(RectTransformTest, ElementWithoutCanvasUsesTheWholeScreen)
{
    GameObject* o = m_Scene->CreateObject("loose");
    auto* rect = o->AddComponent<RectTransform>();
    rect->Stretch();
    ExpectRect(rect->ScreenRect(), Rect{0, 0, Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT});
}
