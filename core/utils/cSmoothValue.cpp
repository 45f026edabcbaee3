/*
 * Moves a displayed number toward a target over time. SetValue stores the start, the target and
 * the timers, and clears the idle flag. Tick then uses up the delay, blends start and target
 * through the curve, and finishes with Skip.
 */
#include "core/utils/cSmoothValue.h"

#include "engine/Math.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

cSmoothValue::cSmoothValue(float value, float smoothTime)
    : m_fActualValue(value), mf_DynamicValue(value), m_fFromValue(value), m_fSmoothTime(smoothTime)
{
}

void cSmoothValue::SetValue(float value)
{
    if (value == m_fActualValue)
    {
        return;
    }
    // Starting from the shown value avoids a jump when the target changes in mid-glide: aimed at
    // 10 but showing 4, a new target of 20 glides from 4.
    m_fFromValue = mf_DynamicValue;
    m_fActualValue = value;
    m_fSmoothTimeTimer = m_fSmoothTime;
    m_fDelayTimer = m_fSetDelay;
    m_bIsIdle = false;
}

void cSmoothValue::Tick()
{
    Tick(Time::DeltaTime());
}

void cSmoothValue::Tick(float deltaTime)
{
    if (m_bIsIdle)
    {
        return;
    }
    float step = deltaTime;
    if (m_fDelayTimer > 0.0f)
    {
        m_fDelayTimer -= deltaTime;
        if (m_fDelayTimer > 0.0f)
        {
            return;
        }
        // The part of this frame past the end of the delay already counts toward the glide.
        step = std::fabs(m_fDelayTimer);
    }
    m_fSmoothTimeTimer = std::max(0.0f, m_fSmoothTimeTimer - step);
    mf_DynamicValue = Mathf::Lerp(m_fFromValue, m_fActualValue, m_SmoothingCurve(GetProgress()));
    if (m_fSmoothTimeTimer <= 0.0f)
    {
        // Lands exactly on the target, whatever a custom curve returns at 1.
        Skip();
    }
}

float cSmoothValue::GetProgress() const
{
    if (m_bIsIdle || m_fSmoothTime <= 0.0f)
    {
        return 1.0f;
    }
    return Mathf::Clamp01(1.0f - m_fSmoothTimeTimer / m_fSmoothTime);
}

void cSmoothValue::Skip()
{
    mf_DynamicValue = m_fActualValue;
    m_fFromValue = m_fActualValue;
    m_fSmoothTimeTimer = 0.0f;
    m_fDelayTimer = 0.0f;
    m_bIsIdle = true;
}

void cSmoothValue::SetCurve(std::function<float(float)> curve)
{
    // Calling an empty std::function throws, so an empty curve brings back the default.
    m_SmoothingCurve = curve ? std::move(curve) : std::function<float(float)>(&cSmoothValue::EaseInOut);
}

float cSmoothValue::EaseInOut(float t)
{
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
