/*
 * Averages frame rates over an interval, shows the result as a coloured whole number, and fills
 * the label, value and title texts of developer rows. Update feeds unscaled frame time to Step,
 * which collects rates and hands their mean to UpdateFPS. The row and title setters skip a text
 * they don't have.
 */
#include "devtools/cFPS.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

void cFPS::Update()
{
    Step(Time::UnscaledDeltaTime());
}

Color cFPS::ColourFor(float fps)
{
    if (fps < 10.0f)
    {
        return DebugColours::RED;
    }
    return fps < 30.0f ? DebugColours::YELLOW : DebugColours::GREEN;
}

void cFPS::Step(float dt)
{
    if (dt <= 0.0f)
    {
        return; // a frame without time has no rate
    }
    // The mean is of the frames' rates, not frames over time: 0.01 s and 0.03 s give (100 + 33.3)
    // / 2 = 66.7, not 50.
    timeleft -= dt;
    accum += 1.0f / dt;
    ++frames;
    if (timeleft <= 0.0f)
    {
        const float fps = accum / static_cast<float>(frames);
        accum = 0.0f;
        frames = 0;
        // Adding keeps the overshoot: with the 0.5 s interval, -0.02 becomes 0.48, so late frames
        // don't stretch the average spacing.
        timeleft += updateInterval;
        UpdateFPS(fps);
    }
}

void cFPS::UpdateFPS(float fps)
{
    if (m_FPSText == nullptr)
    {
        return;
    }
    m_FPSText->SetText(fmt::format("{:.0f}", fps));
    // The colour of the value as shown, so that a shown 30 is never yellow by a rounding error.
    m_FPSText->m_Color = ColourFor(std::round(fps));
}

void cDebugFPSScreenItem::SetLabel(std::string_view text)
{
    if (m_Label != nullptr)
    {
        m_Label->SetText(text);
    }
}

void cDebugFPSScreenItem::SetValue(std::string_view text)
{
    if (m_Value != nullptr)
    {
        m_Value->SetText(text);
    }
}

void cDebugFPSScreenItem::SetValue(int value)
{
    if (m_Value != nullptr)
    {
        m_Value->SetText(fmt::format("{}", value));
    }
}

void cDebugFPSScreenItem::SetValue(int value, int of)
{
    if (m_Value != nullptr)
    {
        m_Value->SetText(fmt::format("{}/{}", value, of));
    }
}

void cDebugFPSScreenItem::CheckRules(bool success)
{
    Paint(success ? DebugColours::GREEN : DebugColours::RED);
}

void cDebugFPSScreenItem::CheckRules(float current, float required)
{
    // Inclusive: a value equal to the requirement is painted green.
    CheckRules(current >= required);
}

void cDebugFPSScreenItem::Paint(const Color& colour)
{
    if (m_Value != nullptr)
    {
        m_Value->m_Color = colour;
    }
}

void cDebugFPSScreenTitle::Awake()
{
    m_Text = GetGameObject()->GetComponentInChildren<Text>();
}

void cDebugFPSScreenTitle::SetText(std::string_view text)
{
    if (m_Text != nullptr)
    {
        m_Text->SetText(text);
    }
}
