/*
 * Moves the balloon holder along a path of points with a vertical sway, and plays the enlargement
 * when it is popped. Launch resets the clocks, Update advances either the pass or the pop, and
 * Place turns the pass time into a position. The controller holds the number of passes left; this
 * code asks it at the end of each pass and tells it when the balloon is done, so both m_Data and
 * m_Controller must be set for anything to move.
 */
#include "features/spinner/cBalloonFlight.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "features/spinner/cBalloonController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// Gathers all problems instead of stopping at the first. The negated comparisons also reject NaN.
std::vector<std::string> cBalloonFlightData::CheckValues(int loops) const
{
    std::vector<std::string> problems;
    if (m_Path.size() < 2)
    {
        problems.push_back(fmt::format("m_Path needs at least 2 points (has {})", m_Path.size()));
    }
    if (!(m_fPassDuration > 0.0f))
    {
        problems.push_back("m_fPassDuration must be above 0");
    }
    if (!(m_fPopDuration > 0.0f))
    {
        problems.push_back("m_fPopDuration must be above 0");
    }
    if (!(m_fBobPeriod > 0.0f))
    {
        problems.push_back("m_fBobPeriod must be above 0");
    }
    // At least one pass is counted, because a flight completes one even when no loops are asked
    // for. Three loops of 8 s with a 0.5 s pop give 24, so a limit of 24 is refused and 25 passes.
    const float longest = std::max(static_cast<float>(std::max(loops, 1)) * m_fPassDuration, m_fPopDuration);
    if (!(m_fExitTimeLimit > longest))
    {
        problems.push_back(
            fmt::format("m_fExitTimeLimit ({} s) must be longer than the longest flight ({} s)",
                        m_fExitTimeLimit, longest));
    }
    return problems;
}

std::array<float, 2> cBalloonFlightData::PointAt(float t, bool reversed) const
{
    if (m_Path.empty())
    {
        return {0.0f, 0.0f};
    }
    if (m_Path.size() == 1)
    {
        return m_Path.front();
    }
    t = std::clamp(reversed ? 1.0f - t : t, 0.0f, 1.0f);
    // Each stretch between two points takes equal time, whatever its length. With three points and
    // t = 0.75 this is 1.5: halfway from the second point to the third.
    const float along = t * static_cast<float>(m_Path.size() - 1);
    // At t = 1 the index would be the last point, which has no successor; capping it one lower
    // gives a fraction of 1 and lands exactly on the end.
    const std::size_t i = std::min(static_cast<std::size_t>(along), m_Path.size() - 2);
    const float f = along - static_cast<float>(i);
    return {m_Path[i][0] + (m_Path[i + 1][0] - m_Path[i][0]) * f,
            m_Path[i][1] + (m_Path[i + 1][1] - m_Path[i][1]) * f};
}

void cBalloonFlight::Pop()
{
    // Pass time is left alone and Update skips Place while popping, so the balloon bursts where it
    // was tapped.
    m_bPopping = true;
    m_fPopTime = 0.0f;
}

void cBalloonFlight::Launch()
{
    // Taken once only: Place overwrites the anchored position, so reading it again would shift
    // each later flight by where the last one ended.
    if (!m_bHasOrigin)
    {
        if (const auto* rect = GetGameObject()->GetComponent<RectTransform>())
        {
            m_Origin = rect->m_AnchoredPosition;
            m_bHasOrigin = true;
        }
    }
    m_fPassTime = 0.0f;
    m_iPass = 0;
    m_bPopping = false;
    m_fPopTime = 0.0f;
    Place();
}

void cBalloonFlight::Update()
{
    if (m_Data == nullptr || m_Controller == nullptr)
    {
        return;
    }
    const float dt = Time::DeltaTime();
    if (m_bPopping)
    {
        m_fPopTime += dt;
        // Falls from 1 to 0 over the pop and drives the growth below: halfway through it is 0.5
        // and the size is 1.2, at the end 1.4. The lower bound on the duration avoids a division
        // by zero.
        const float scale = std::max(0.0f, 1.0f - m_fPopTime / std::max(m_Data->m_fPopDuration, 0.001f));
        GetGameObject()->GetTransform().m_LocalScale = {1.0f + (1.0f - scale) * 0.4f,
                                                        1.0f + (1.0f - scale) * 0.4f, 1.0f};
        if (m_fPopTime >= m_Data->m_fPopDuration)
        {
            m_bPopping = false;
            m_Controller->OnBalloonExit();
        }
        return;
    }
    m_fPassTime += dt;
    if (m_Data->m_fPassDuration > 0.0f && m_fPassTime >= m_Data->m_fPassDuration)
    {
        // Time beyond the end of the pass is dropped, so the next one starts exactly at its first
        // point.
        m_fPassTime = 0.0f;
        ++m_iPass;
        if (m_Controller->m_iLoopCount > 0)
        {
            m_Controller->OnLoopFinished();
        }
        else
        {
            m_Controller->OnBalloonExit();
            // Leaves before Place, since the controller has just hidden the holder.
            return;
        }
    }
    Place();
}

void cBalloonFlight::Place()
{
    auto* rect = GetGameObject()->GetComponent<RectTransform>();
    if (rect == nullptr || m_Data == nullptr)
    {
        return;
    }
    const float t = m_Data->m_fPassDuration > 0.0f ? m_fPassTime / m_Data->m_fPassDuration : 0.0f;
    // Odd passes run the path backwards, so the balloon returns from where the previous pass ended
    // instead of jumping to the start.
    const std::array<float, 2> point = m_Data->PointAt(t, m_iPass % 2 == 1);
    // The sine starts each pass at 0 and reaches m_fBobHeight after a quarter of m_fBobPeriod; a
    // period of 0 or less means no sway.
    const float sway = m_Data->m_fBobPeriod > 0.0f
                           ? m_Data->m_fBobHeight * std::sin(2.0f * std::numbers::pi_v<float> * m_fPassTime /
                                                             m_Data->m_fBobPeriod)
                           : 0.0f;
    rect->m_AnchoredPosition = {m_Origin.x + point[0], m_Origin.y + point[1] + sway};
}
