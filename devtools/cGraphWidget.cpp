/*
 * Keeps a graph's clamped samples in a fixed array and turns them into coloured line segments for
 * a caller's function. Update derives the plot rectangle from the parent's, and the segment and
 * axis walks read it, so it has to run before them. In looping mode the insert and draw indices
 * advance together round the ring; in fixed mode the array fills once. The frame-rate form turns
 * frame times into samples and passes them through its own AddNewValue, which also tracks the
 * lowest.
 */
#include "devtools/cGraphWidget.h"

#include "engine/Time.h"

#include <algorithm>

cGraphWidget::cGraphWidget(const cGraphInitialiser& settings) : m_initialser(settings)
{
    ClearGraph();
}

void cGraphWidget::ClearGraph()
{
    m_vPositions.fill(Vec2{});
    // Looping starts by writing the last slot, which is the newest end of the drawn range, so the
    // line grows in from the right. This start keeps the draw index one past the insert index,
    // modulo 120, after each addition.
    m_iInsertIndex = m_initialser.m_eGraphMode == eGraphMode::Fixed ? 0 : NUM_POSITIONS - 1;
    m_iDrawIndex = 0;
}

void cGraphWidget::Update(const GraphRect& parent)
{
    const cGraphInitialiser& s = m_initialser;
    m_vDrawRect.x = parent.x - 10.0f;
    m_vDrawRect.y = parent.y - 18.0f;
    // Paddings come off the width but are added to the total height. With the defaults, a 432 by
    // 1152 parent gives a plot 397 wide and 864 high, and a total height of 884.
    m_vDrawRect.width = parent.width * s.m_fWidthPercentage - (s.m_fLeftPadding + s.m_fRightPadding);
    m_vDrawRect.height = parent.height * s.m_fHeightPercentage;
    m_fTotalYHeight = m_vDrawRect.height + s.m_fTopPadding + s.m_fBottomPadding;
}

Vec2 cGraphWidget::AddNewValue(Vec2 value)
{
    const cGraphInitialiser& s = m_initialser;
    value.x = std::clamp(value.x, s.m_fMinX, s.m_fMaxX);
    value.y = std::clamp(value.y, s.m_fMinY, s.m_fMaxY);
    if (s.m_eGraphMode == eGraphMode::Fixed)
    {
        // A full fixed graph drops further points, though the clamped value is still returned.
        if (m_iInsertIndex < NUM_POSITIONS)
        {
            m_vPositions[static_cast<std::size_t>(m_iInsertIndex)] = value;
            ++m_iInsertIndex;
        }
        return value;
    }
    m_vPositions[static_cast<std::size_t>(m_iInsertIndex)] = value;
    m_iInsertIndex = (m_iInsertIndex + 1) % NUM_POSITIONS;
    m_iDrawIndex = (m_iDrawIndex + 1) % NUM_POSITIONS;
    return value;
}

float cGraphWidget::HeightOf(float y) const
{
    const float top = m_initialser.m_fTopPadding;
    const float h = m_vDrawRect.height;
    const float maxY = m_initialser.m_fMaxY;
    // Plot y grows downwards, so the value's share is taken off the bottom edge. With top padding
    // 10, height 75 and a maximum of 60, a value of 30 lands at 10 + 75 - 37.5 = 47.5. A zero
    // maximum puts all values on the bottom edge.
    return top + h - Mathf::Clamp01(maxY != 0.0f ? y / maxY : 0.0f) * h;
}

Color cGraphWidget::ColourOf(float y) const
{
    if (!m_bColourLines)
    {
        return m_initialser.m_LineColour;
    }
    const float maxY = m_initialser.m_fMaxY;
    // Doubling the share makes the blend reach the high colour at half the maximum: of 60, 15
    // gives an even mix, and 30 or more the full high colour.
    const float t = Mathf::Clamp01(2.0f * Mathf::Clamp01(maxY != 0.0f ? y / maxY : 0.0f));
    const Color& lo = m_initialser.m_LowColour;
    const Color& hi = m_initialser.m_HighColour;
    return Color{lo.r + (hi.r - lo.r) * t, lo.g + (hi.g - lo.g) * t, lo.b + (hi.b - lo.b) * t,
                 lo.a + (hi.a - lo.a) * t};
}

void cGraphWidget::ForEachAxisLine(const SegmentFn& fn) const
{
    const float l = m_initialser.m_fLeftPadding;
    const float t = m_initialser.m_fTopPadding;
    const float w = m_vDrawRect.width;
    const float h = m_vDrawRect.height;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color grid{1.0f, 1.0f, 1.0f, 0.1f};
    fn({l - 1.0f, t, white}, {l - 1.0f, t + h + 1.0f, white});
    fn({l - 1.0f, t + h + 1.0f, white}, {w, t + h + 1.0f, white});
    // Grid lines at each quarter of the height; with a maximum of 60 they stand 15 apart.
    for (const float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        fn({l - 1.0f, t + share * h, grid}, {w, t + share * h, grid});
    }
}

void cGraphWidget::ForEachSegment(const SegmentFn& fn) const
{
    const float l = m_initialser.m_fLeftPadding;
    const float w = m_vDrawRect.width;
    // The modulo lets callers run past the array's end and wrap to its start.
    const auto at = [this](int i) { return m_vPositions[static_cast<std::size_t>(i % NUM_POSITIONS)]; };
    if (m_initialser.m_eGraphMode == eGraphMode::Looping)
    {
        const float b = (w - l) / static_cast<float>(NUM_POSITIONS);
        // Joins 119 of the 120 slots, from the draw index to the newest sample. The slot left out
        // is the oldest, the one the next addition overwrites; including it would join the newest
        // point to the oldest.
        for (int i = 1; i <= NUM_POSITIONS - 2; ++i)
        {
            const Vec2 from = at(m_iDrawIndex + i - 1);
            const Vec2 to = at(m_iDrawIndex + i);
            fn({l + b * static_cast<float>(i - 1), HeightOf(from.y), ColourOf(from.y)},
               {l + b * static_cast<float>(i), HeightOf(to.y), ColourOf(to.y)});
        }
        return;
    }
    const float range = m_initialser.m_fMaxX - m_initialser.m_fMinX;
    const auto xOf = [&](float x)
    { return l + (w - l) * (range != 0.0f ? (x - m_initialser.m_fMinX) / range : 0.0f); };
    // Only filled slots are joined, so an empty graph or a single point draws nothing.
    for (int k = 0; k + 1 < m_iInsertIndex; ++k)
    {
        const Vec2 from = at(k);
        const Vec2 to = at(k + 1);
        fn({xOf(from.x), HeightOf(from.y), ColourOf(from.y)}, {xOf(to.x), HeightOf(to.y), ColourOf(to.y)});
    }
}

cFPSWidget::cFPSWidget()
{
    // The lowest has to start at the range's maximum; from 0, no sample clamped to the default
    // range could ever lower it.
    ResetLowest();
}

void cFPSWidget::Update(const GraphRect& parent)
{
    cGraphWidget::Update(parent);
    Sample(Time::UnscaledDeltaTime());
}

void cFPSWidget::Sample(float dt)
{
    if (dt <= 0.0f)
    {
        return; // a frame without time has no rate
    }
    if (m_eMode == eFPSMode::New)
    {
        // Moves the smoothed frame time a tenth of the way to the new one. It starts at 0, so
        // early rates read high: a first frame of 0.02 s gives 0.002 s, a rate of 500, which the
        // default range clamps to 60.
        m_fDeltaTime += (dt - m_fDeltaTime) * 0.1f;
        timeleft -= dt;
        if (timeleft <= 0.0f)
        {
            timeleft += updateInterval;
            AddNewValue(Vec2{0.0f, 1.0f / m_fDeltaTime});
        }
        return;
    }
    timeleft -= dt;
    accum += 1.0f / dt;
    ++frames;
    if (timeleft <= 0.0f)
    {
        timeleft += updateInterval;
        AddNewValue(Vec2{0.0f, accum / static_cast<float>(frames)});
        accum = 0.0f;
        frames = 0;
    }
}

Vec2 cFPSWidget::AddNewValue(Vec2 value)
{
    const Vec2 clamped = cGraphWidget::AddNewValue(value);
    // Uses the clamped value, so the lowest stays within the graph's range.
    m_fLowest = std::min(m_fLowest, clamped.y);
    return clamped;
}

void cFPSWidget::UpdateAverage()
{
    float sum = 0.0f;
    int count = 0;
    for (const Vec2& point : m_vPositions)
    {
        // Cleared slots hold 0 and would pull the mean down: two samples of 60 average 60, not 120
        // / 120 = 1.
        if (point.y != 0.0f)
        {
            sum += point.y;
            ++count;
        }
    }
    m_fAverage = count > 0 ? sum / static_cast<float>(count) : 0.0f;
}
