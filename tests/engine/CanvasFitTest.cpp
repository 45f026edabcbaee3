#include "engine/CanvasFit.h"
#include "engine/Render.h"

#include <gtest/gtest.h>

namespace
{
struct WindowCase
{
    const char* m_sName;
    int m_iWindowW, m_iWindowH; // points
    int m_iOutputW, m_iOutputH; // pixels
};

// Portrait sizes that fit exactly, a landscape window with side bars, a wide-short and a tall-thin
// window, and high-density displays where a point is two or one and a half pixels.
const WindowCase CASES[] = {
    {"540x960", 540, 960, 540, 960},          {"1080x1920", 1080, 1920, 1080, 1920},
    {"720x1280", 720, 1280, 720, 1280},       {"1280x720 landscape", 1280, 720, 1280, 720},
    {"600x1400 tall", 600, 1400, 600, 1400},  {"540x960 at 2x", 540, 960, 1080, 1920},
    {"800x600 at 1.5x", 800, 600, 1200, 900},
};

class CanvasFitTable : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(CanvasFitTable, EveryCanvasPointRoundTripsThroughTheWindow)
{
    const WindowCase& c = GetParam();
    CanvasFit fit = CanvasFit::Compute(c.m_iWindowW, c.m_iWindowH, c.m_iOutputW, c.m_iOutputH);
    // The whole canvas is in the output and no larger than it.
    EXPECT_LE(Render::REFERENCE_WIDTH * fit.m_fScale, static_cast<float>(c.m_iOutputW) + 0.5f);
    EXPECT_LE(Render::REFERENCE_HEIGHT * fit.m_fScale, static_cast<float>(c.m_iOutputH) + 0.5f);
    for (Vec2 reference :
         {Vec2{0.5f, 0.5f}, Vec2{540.0f, 960.0f}, Vec2{1079.0f, 1919.0f}, Vec2{100.0f, 1800.0f}})
    {
        Vec2 window = fit.ReferenceToWindow(reference);
        std::optional<Vec2> back = fit.WindowToReference(window);
        ASSERT_TRUE(back.has_value()) << c.m_sName;
        // Within one window point's worth of reference pixels.
        float tolerance = 1.0f / fit.m_fScale * fit.m_fPixelsPerPointX + 0.01f;
        EXPECT_NEAR(back->x, reference.x, tolerance) << c.m_sName;
        EXPECT_NEAR(back->y, reference.y, tolerance) << c.m_sName;
    }
}

TEST_P(CanvasFitTable, TheBarsReachNothingAndAFingerInThemIsHeldAtTheEdge)
{
    const WindowCase& c = GetParam();
    CanvasFit fit = CanvasFit::Compute(c.m_iWindowW, c.m_iWindowH, c.m_iOutputW, c.m_iOutputH);
    Vec2 topLeft = fit.ReferenceToWindow({0.0f, 0.0f});
    Vec2 bottomRight = fit.ReferenceToWindow({Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT});
    if (topLeft.x >= 2.0f)
    {
        Vec2 inLeftBar{topLeft.x * 0.5f, static_cast<float>(c.m_iWindowH) * 0.5f};
        EXPECT_FALSE(fit.WindowToReference(inLeftBar).has_value()) << c.m_sName;
        EXPECT_FLOAT_EQ(fit.WindowToReferenceClamped(inLeftBar).x, 0.0f) << c.m_sName;
        Vec2 inRightBar{bottomRight.x + 1.0f, 10.0f};
        EXPECT_FALSE(fit.WindowToReference(inRightBar).has_value()) << c.m_sName;
        EXPECT_FLOAT_EQ(fit.WindowToReferenceClamped(inRightBar).x, Render::REFERENCE_WIDTH - 1.0f);
    }
    if (topLeft.y >= 2.0f)
    {
        Vec2 inTopBar{static_cast<float>(c.m_iWindowW) * 0.5f, topLeft.y * 0.5f};
        EXPECT_FALSE(fit.WindowToReference(inTopBar).has_value()) << c.m_sName;
        EXPECT_FLOAT_EQ(fit.WindowToReferenceClamped(inTopBar).y, 0.0f) << c.m_sName;
    }
    // Outside the window altogether (a drag that left it) is never on the canvas.
    EXPECT_FALSE(fit.WindowToReference({-5.0f, -5.0f}).has_value());
    EXPECT_FALSE(fit.WindowToReference({static_cast<float>(c.m_iWindowW) + 5.0f, 5.0f}).has_value());
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasFitTable, ::testing::ValuesIn(CASES));

TEST(CanvasFit, PortraitWindowsAtTheReferenceAspectHaveNoBars)
{
    CanvasFit half = CanvasFit::Compute(540, 960, 540, 960);
    EXPECT_FLOAT_EQ(half.m_fScale, 0.5f);
    EXPECT_EQ(half.m_iOffsetX, 0);
    EXPECT_EQ(half.m_iOffsetY, 0);
    // The pointer's own position, not twice it: the window's centre is the canvas's centre.
    std::optional<Vec2> centre = half.WindowToReference({270.0f, 480.0f});
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, 540.0f);
    EXPECT_FLOAT_EQ(centre->y, 960.0f);
}

TEST(CanvasFit, ALandscapeWindowCentresTheCanvasBetweenSideBars)
{
    CanvasFit fit = CanvasFit::Compute(1280, 720, 1280, 720);
    EXPECT_FLOAT_EQ(fit.m_fScale, 720.0f / 1920.0f);
    // (1280 − 405) / 2 = 437.5 output pixels of bar on each side.
    EXPECT_NEAR(static_cast<float>(fit.m_iOffsetX) * fit.m_fScale, 437.5f, fit.m_fScale);
    EXPECT_EQ(fit.m_iOffsetY, 0);
    std::optional<Vec2> centre = fit.WindowToReference({640.0f, 360.0f});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 540.0f, 2.0f);
    EXPECT_NEAR(centre->y, 960.0f, 0.01f);
}

TEST(CanvasFit, AnEmptyDrawableGivesANeutralFit)
{
    CanvasFit fit = CanvasFit::Compute(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(fit.m_fScale, 1.0f);
    EXPECT_TRUE(fit.WindowToReference({10.0f, 10.0f}).has_value());
}
} // namespace
