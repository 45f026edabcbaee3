/*
 * Checks the frame rate tools: a counter that shows an averaged rate in a colour, a graph that
 * stores recent values, and the toolbar and window that present the graph. The counter and graph
 * are fed by hand with frame times and points, so no real clock is involved. The toolbar finds the
 * windows below its own object when it wakes, so they have to exist first. The last tests cover
 * window placement and the label texts.
 */
#include "devtools/cFPS.h"
#include "devtools/cGraphWidget.h"
#include "devtools/cIMGUIBar.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace
{
// A rate with the text and colour it must produce.
struct sRateCase
{
    float m_fFps;
    const char* m_sShown;
    Color m_Colour;
};

// The colour rule: red below 10, yellow from 10 to below 30, green from 30 up (so a steady 45 is green).
TEST(FrameRateCounterTest, ShowsTheRateInTheColourOfItsBand)
{
    const sRateCase cases[] = {
        {45.0f, "45", DebugColours::GREEN},  {60.0f, "60", DebugColours::GREEN},
        {8.0f, "8", DebugColours::RED},      {10.0f, "10", DebugColours::YELLOW},
        {29.0f, "29", DebugColours::YELLOW}, {30.0f, "30", DebugColours::GREEN},
    };
    for (const sRateCase& c : cases)
    {
        Text text;
        // A new counter for each row, since only its first frame is shown without waiting for the
        // interval.
        cFPS counter;
        counter.m_FPSText = &text;
        // Step() takes the length of a frame in seconds, hence the reciprocal of the rate.
        counter.Step(1.0f / c.m_fFps); // the first frame shows at once
        EXPECT_EQ(text.GetText(), c.m_sShown) << c.m_fFps;
        EXPECT_EQ(text.m_Color, c.m_Colour) << c.m_fFps;
    }
}

TEST(FrameRateCounterTest, AveragesOverItsInterval)
{
    Text text;
    cFPS counter;
    counter.m_FPSText = &text;
    counter.Step(1.0f / 20.0f);
    for (int i = 0; i < 9; ++i)
    {
        counter.Step(1.0f / 40.0f); // 0.225 s: still inside the 0.5 s interval
    }
    EXPECT_EQ(text.GetText(), "20");
    // These bring the time since the first frame to 21 × 0.025 = 0.525 s, past the interval. A
    // clean 40 also shows that the slow first frame is not counted again; with it the average
    // would be about 38.
    for (int i = 0; i < 12; ++i)
    {
        counter.Step(1.0f / 40.0f);
    }
    EXPECT_EQ(text.GetText(), "40");
}

TEST(FrameRateGraphTest, ClampsCountsLowestAndAveragesNonZeroPoints)
{
    cFPSWidget graph;
    EXPECT_FLOAT_EQ(graph.m_fLowest, 60.0f); // before the first sample
    // 90 is above the top of the range and is stored as 60, which makes the average below (60 +
    // 30) / 2 = 45.
    EXPECT_FLOAT_EQ(graph.AddNewValue({0.0f, 90.0f}).y, 60.0f);
    graph.AddNewValue({0.0f, 30.0f});
    graph.UpdateAverage();
    EXPECT_FLOAT_EQ(graph.m_fAverage, 45.0f); // the 118 zeroed points are left out
    EXPECT_FLOAT_EQ(graph.m_fLowest, 30.0f);
    // The lowest value and the stored points are separate state, so each needs its own reset. With
    // no points left the average is 0 and not a division by zero.
    graph.ResetLowest();
    graph.ClearGraph();
    graph.UpdateAverage();
    EXPECT_FLOAT_EQ(graph.m_fLowest, 60.0f);
    EXPECT_FLOAT_EQ(graph.m_fAverage, 0.0f);
}

TEST(FrameRateGraphTest, LoopingDrawsFromTheSecondOldestToTheNewest)
{
    cGraphWidget graph;
    graph.Update(GraphRect{0.0f, 0.0f, 155.0f, 100.0f}); // plot 120 wide, 75 high
    // The graph holds 120 values, so the last ten overwrite the oldest ten. The remainder keeps
    // each value between 0 and 60, inside the range, so none is clamped.
    for (int i = 1; i <= 130; ++i)
    {
        graph.AddNewValue({0.0f, static_cast<float>(i % 61)});
    }
    std::vector<float> heights;
    // Collects only the end of each segment. Starting at the second oldest value leaves 119
    // points, and these are joined by 118 segments.
    graph.ForEachSegment([&](const cGraphWidget::Point&, const cGraphWidget::Point& to)
                         { heights.push_back(to.y); });
    ASSERT_EQ(heights.size(), 118u);
    // The newest value drawn is the last one added (130 % 61 = 8), with larger values higher.
    EXPECT_FLOAT_EQ(heights.back(), graph.HeightOf(8.0f));
    // Screen coordinates grow downwards, so the smaller value has the larger y.
    EXPECT_GT(graph.HeightOf(10.0f), graph.HeightOf(50.0f));
}

TEST(FrameRateGraphTest, FixedModeKeepsTheFirst120Values)
{
    cGraphWidget::cGraphInitialiser settings;
    // In this mode a full graph ignores further values and does not wrap round.
    settings.m_eGraphMode = cGraphWidget::eGraphMode::Fixed;
    cGraphWidget graph(settings);
    for (int i = 0; i < 130; ++i)
    {
        graph.AddNewValue({static_cast<float>(i), 10.0f});
    }
    EXPECT_EQ(graph.m_iInsertIndex, 120);
    // The last value kept had x = 119, which is cut to the upper limit of 100.
    EXPECT_FLOAT_EQ(graph.m_vPositions[119].x, 100.0f); // x clamped into the range
}

class DebugToolbarTest : public ::testing::Test
{
protected:
    DebugToolbarTest()
    {
        // Safe to call here because members are initialised in the order they are declared: the
        // root, then the window, then the bar.
        m_Bar->Awake(); // creation and enabling, as the overlay page's scene does
        m_Bar->OnEnable();
    }

    GameObject m_Root{"Overlay", nullptr};
    cFPS_Window* m_Window = m_Root.CreateChild("Graph")->AddComponent<cFPS_Window>();
    cIMGUIBar* m_Bar = m_Root.AddComponent<cIMGUIBar>();
};

TEST_F(DebugToolbarTest, StartsHiddenOpensInGraphModeAndHideHidesTheBar)
{
    EXPECT_FALSE(m_Bar->Shown());
    EXPECT_EQ(m_Window->m_Parent, m_Bar);
    m_Bar->OpenMenuBar();
    EXPECT_TRUE(m_Bar->Shown());
    EXPECT_EQ(m_Bar->m_eCurrentMode, cIMGUIBar::eModes::FPS_Graph);
    EXPECT_TRUE(m_Window->m_bVisible);
    EXPECT_EQ(m_Bar->CurrentWindow(), m_Window);
    // Choosing this mode hides the bar and its window together, and opening the bar again brings
    // back the graph.
    m_Bar->SelectMode(cIMGUIBar::eModes::Hide);
    EXPECT_FALSE(m_Bar->Shown());
    EXPECT_FALSE(m_Window->m_bVisible);
    m_Bar->OpenMenuBar();
    EXPECT_TRUE(m_Bar->Shown());
    EXPECT_TRUE(m_Window->m_bVisible);
}

TEST_F(DebugToolbarTest, RefusesHideAndDuplicateWindows)
{
    Log::Capture capture;
    GameObject root("Overlay", nullptr);
    root.CreateChild("A")->AddComponent<cFPS_Window>();
    root.CreateChild("B")->AddComponent<cFPS_Window>();
    // The base window reports Hide as its type, which the bar does not accept as a window. With A
    // taken and B a duplicate, that makes two messages.
    root.CreateChild("C")->AddComponent<cWindowBase>();
    root.AddComponent<cIMGUIBar>()->Awake();
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].second, "Duplicate objects with same menu type detected, Type = FPS_Graph");
    EXPECT_EQ(capture.Lines()[1].second, "Debug window with, Type = Hide");
}

TEST_F(DebugToolbarTest, GraphWindowIsPlacedThenKeptBelowTheBarAndOnScreen)
{
    const Vec2 screen{1000.0f, 1000.0f};
    m_Window->PlaceIfUnplaced(screen);
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.width, 400.0f);
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.height, 600.0f);
    m_Window->TakeRect(GraphRect{-50.0f, 0.0f, 400.0f, 600.0f}, screen); // dragged above the bar
    // The window keeps at least 10 from the left edge and 70 from the top, where the bar is.
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.x, 10.0f);
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.y, 70.0f);
    m_Window->TakeRect(GraphRect{900.0f, 900.0f, 400.0f, 600.0f}, screen); // dragged off-screen
    // On the far sides a margin of 10 remains as well: 1000 - 400 - 10 = 590 across and 1000 - 600
    // - 10 = 390 down.
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.x, 590.0f);
    EXPECT_FLOAT_EQ(m_Window->m_vWindowRect.y, 390.0f);
}

TEST(FrameRateWindowTest, LabelsAndButtonCaptions)
{
    cFPS_Window window;
    EXPECT_EQ(window.LowestLabel(), "Lowest Ever: 60.00");
    // A caption tells what the next press will do, not the present state, so it flips after each
    // toggle.
    EXPECT_EQ(window.AverageButton(), "Show Avg");
    EXPECT_EQ(window.ColourButton(), "Red lines");
    window.ToggleAverage();
    window.ToggleColour();
    EXPECT_EQ(window.AverageButton(), "Hide Avg");
    EXPECT_EQ(window.ColourButton(), "ColourLines");
    // The float nearest to 12.345 lies slightly above it, so two decimals round up to 12.35.
    window.m_Widget.AddNewValue({0.0f, 12.345f});
    EXPECT_EQ(window.LowestLabel(), "Lowest Ever: 12.35");
    window.ResetAll();
    EXPECT_EQ(window.LowestLabel(), "Lowest Ever: 60.00");
    EXPECT_EQ(window.AverageLabel(), "Curent Avg: 0.00");
}
} // namespace
