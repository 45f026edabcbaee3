#pragma once
// The developer line graph (cGraphWidget) and its frame-rate form (cFPSWidget): a ring of the
// latest 120 samples (or a fixed x range filled once), clamped into the value range. The graph keeps
// the points and the plot rectangle; a drawer (the window's immediate-mode layer) asks it for the
// segments to draw, so the graph itself has no drawing dependency and runs headless.

#include "devtools/cFPS.h"
#include "engine/Math.h"

#include <array>
#include <functional>

struct GraphRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class cGraphWidget
{
public:
    enum class eGraphMode
    {
        Looping = 0,
        Fixed = 1,
    };

    struct cGraphInitialiser
    {
        eGraphMode m_eGraphMode = eGraphMode::Looping;
        float fDrawArea = 1.0f;
        float m_fMinY = 0.0f;
        float m_fMaxY = 60.0f;
        float m_fMinX = 0.0f;
        float m_fMaxX = 100.0f;
        float m_fLeftPadding = 25.0f;
        float m_fRightPadding = 10.0f;
        float m_fTopPadding = 10.0f;
        float m_fBottomPadding = 10.0f;
        float m_fAxisLabelHeight = 18.0f;
        float m_fWidthPercentage = 1.0f;
        float m_fHeightPercentage = 0.75f;
        Color m_LineColour = DebugColours::RED;
        Color m_LowColour = DebugColours::RED;
        Color m_HighColour = DebugColours::GREEN;
    };

    // One end of a segment in plot coordinates (origin at the plot's top left).
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        Color colour;
    };
    using SegmentFn = std::function<void(const Point& from, const Point& to)>;

    static constexpr int NUM_POSITIONS = 120;

    bool m_bColourLines = true;
    int m_iNumPostions = NUM_POSITIONS;
    std::array<Vec2, NUM_POSITIONS> m_vPositions{};
    float m_fTotalYHeight = 0.0f;
    GraphRect m_vDrawRect;
    int m_iInsertIndex = 0;
    int m_iDrawIndex = 0;
    cGraphInitialiser m_initialser;

    cGraphWidget() : cGraphWidget(cGraphInitialiser{}) {}
    explicit cGraphWidget(const cGraphInitialiser& settings);
    virtual ~cGraphWidget() = default;
    cGraphWidget(const cGraphWidget&) = default;
    cGraphWidget& operator=(const cGraphWidget&) = default;

    virtual void Update(const GraphRect& parent);
    virtual Vec2 AddNewValue(Vec2 value);

    float GetTotalYHeight() const { return m_fTotalYHeight; }
    void ClearGraph();

    // The height at which a value is drawn (larger values higher).
    float HeightOf(float y) const;
    // The axes, the grid, then the graph's segments, in plot coordinates.
    void ForEachAxisLine(const SegmentFn& fn) const;
    void ForEachSegment(const SegmentFn& fn) const;

private:
    Color ColourOf(float y) const;
};

class cFPSWidget : public cGraphWidget
{
public:
    enum class eFPSMode
    {
        Old = 0,
        New = 1,
    };

    float updateInterval = 0.2f;
    bool m_bDrawAverage = false;
    float m_fDeltaTime = 0.0f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    float m_fAverage = 0.0f;
    float m_fLowest = 0.0f;
    eFPSMode m_eMode = eFPSMode::New;

    cFPSWidget();

    void Update(const GraphRect& parent) override;
    // The sample step alone, for a frame of dt seconds.
    void Sample(float dt);
    Vec2 AddNewValue(Vec2 value) override;
    // The mean of the non-zero samples (0 while there is none).
    void UpdateAverage();
    void ResetLowest() { m_fLowest = m_initialser.m_fMaxY; }
};
