/*
 * Turns balance reports into label text and a timed scale pulse. OnBalanceReport stores the new
 * balance and then redraws at once, starts RefreshNextFrame, or leaves the label alone when the
 * change equals the amount last passed to DelayChange, so DelayChange has to come before the
 * report. RefreshNextFrame starts the counter that Update runs down.
 */
#include "core/currency/cGemsDisplay.h"

#include "core/Main.h"
#include "core/savedata/Saturating.h"
#include "engine/Time.h"

#include <algorithm>
#include <fmt/format.h>

void cGemsDisplay::Awake()
{
    if (m_bScaleWhenChanged && !m_ScaleCurve)
    {
        m_bScaleWhenChanged = false;
    }
}

void cGemsDisplay::OnEnable()
{
    if (Main::Gems != nullptr)
    {
        Main::Gems->Subscribe(this, &cGemsDisplay::OnBalanceReport);
    }
}

void cGemsDisplay::OnDisable()
{
    if (Main::Gems != nullptr)
    {
        Main::Gems->Unsubscribe(this, &cGemsDisplay::OnBalanceReport);
    }
    m_DelayedAmount = 0;
    m_LastDelayedChange = 0;
    if (m_bScaleWhenChanged)
    {
        m_fScaleTimeCounter = 0.0f;
        m_fScale = 1.0f;
    }
}

void cGemsDisplay::Update()
{
    if (!m_bScaleWhenChanged || m_fScaleTimeCounter <= 0.0f)
    {
        SleepFrameSteps(); // until the next pulse
        return;
    }
    m_fScaleTimeCounter = std::max(0.0f, m_fScaleTimeCounter - Time::UnscaledDeltaTime());
    // With a 0.75 s pulse and 0.25 s left, progress is about 0.67; a pulse length of zero counts
    // as finished, which avoids dividing by it.
    const float progress = m_fScaleTime > 0.0f ? 1.0f - m_fScaleTimeCounter / m_fScaleTime : 1.0f;
    const float c = std::clamp(m_ScaleCurve ? m_ScaleCurve(progress) : 0.0f, 0.0f, 1.0f);
    m_fScale = 1.0f + (m_fScaleFactor - 1.0f) * c;
}

void cGemsDisplay::Refresh()
{
    // A balance of 120 with 20 held back shows 100; the 64-bit subtraction cannot overflow.
    const std::int64_t shown = static_cast<std::int64_t>(m_ReportedBalance) - m_DelayedAmount;
    m_Text = fmt::format("{}", shown);
}

void cGemsDisplay::DelayChange(std::int32_t amount)
{
    m_DelayedAmount = Saturating::Add(m_DelayedAmount, amount);
    m_LastDelayedChange = amount;
}

void cGemsDisplay::ReleaseDelayedChange()
{
    if (m_DelayedAmount == 0)
    {
        return;
    }
    m_DelayedAmount = 0;
    Refresh();
}

void cGemsDisplay::OnBalanceReport(cCurrencyDealer::EventType type, std::int32_t value)
{
    // m_ReportedBalance starts at -1, so an opening balance of 0 still gets through.
    if (value == m_ReportedBalance)
    {
        return;
    }
    const std::int64_t change = static_cast<std::int64_t>(value) - m_ReportedBalance;
    m_ReportedBalance = value;
    if (type == cCurrencyDealer::EventType::OPENING_BALANCE)
    {
        Refresh();
    }
    else if (change != m_LastDelayedChange)
    {
        StartRoutine(RefreshNextFrame());
    }
    // A held-back amount matches at most one changed balance; the next change of the same size
    // starts a refresh.
    m_LastDelayedChange = 0;
}

Routine cGemsDisplay::RefreshNextFrame()
{
    co_await NextFrame{};
    Refresh();
    if (m_bScaleWhenChanged)
    {
        m_fScaleTimeCounter = m_fScaleTime;
        WakeFrameSteps();
    }
}
