/*
 * Gates the rating request on a stored run count and an in-memory armed flag; the Pass tests ask a
 * const test first and then drop the flag.
 */
#include "platform/prompts/cRateMeRules.h"

#include "engine/Clock.h"
#include "engine/Prefs.h"

namespace Trevalk
{
void cRateMeRules::SetupRules()
{
    if (!Prefs::HasKey(FIRST_PLAYED_PREF))
    {
        Prefs::SetInt(FIRST_PLAYED_PREF, static_cast<std::int32_t>(Clock::UnixSeconds()));
    }
    const std::int32_t sessions = Prefs::HasKey(SESSIONS_PREF) ? Prefs::GetInt(SESSIONS_PREF, 0) : 0;
    // The count stops at INT32_MAX, since one more would overflow.
    Prefs::SetInt(SESSIONS_PREF, sessions < INT32_MAX ? sessions + 1 : sessions);
}

void cRateMeRules::OnVersionUpgraded()
{
    // Zero, not 1: a SetupRules call after this makes the current run number 1, which meets the
    // default minimum of 1.
    Prefs::SetInt(SESSIONS_PREF, 0);
    Prefs::SetInt(FIRST_PLAYED_PREF, static_cast<std::int32_t>(Clock::UnixSeconds()));
}

bool cRateMeRules::PassRulesForFirstRequest()
{
    // The result is taken before the flag is cleared, as the test reads it.
    const bool passed = HasPassedRulesForFirstRequest();
    m_PassedAdditionalConditions = false;
    return passed;
}

bool cRateMeRules::PassRulesForReRequest(std::int64_t secondsSinceLastAsked)
{
    if (secondsSinceLastAsked < m_TimeBetwenRequests)
    {
        return false;
    }
    return PassRulesForFirstRequest();
}

bool cRateMeRules::HasPassedRulesForFirstRequest() const
{
    return m_PassedAdditionalConditions && SessionsStarted() >= m_DontShowBeforePlaySessions;
}

bool cRateMeRules::HasPassedRulesForReRequest(std::int64_t secondsSinceLastAsked) const
{
    return secondsSinceLastAsked >= m_TimeBetwenRequests && HasPassedRulesForFirstRequest();
}

std::int32_t cRateMeRules::SessionsStarted() const
{
    return Prefs::GetInt(SESSIONS_PREF, 0);
}
} // namespace Trevalk
