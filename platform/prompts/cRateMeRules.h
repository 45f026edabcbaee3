#pragma once
// When the rate-me prompt may be asked: enough runs of this build, and an "additional conditions"
// flag that the welcome-back and new-tier popups arm and the next first-request test spends. After
// a "later" answer a day must pass first. The run count and the first run's time are preferences.

#include <cstdint>

namespace Trevalk
{
class cRateMeRules
{
public:
    static constexpr const char* SESSIONS_PREF = "RateMe_SessionsStarted";
    static constexpr const char* FIRST_PLAYED_PREF = "RateMe_FirstPlayedTime";

    std::int32_t m_TimeBetwenRequests = 86400;
    std::int32_t m_DontShowBeforePlaySessions = 1;
    bool m_PassedAdditionalConditions = false;

    // Counts this run: the first run's time when missing, and one more run of this build.
    void SetupRules();
    // A new build: the run count starts again and the first run's time is now.
    void OnVersionUpgraded();

    // The tests that spend the armed flag (whatever their outcome).
    bool PassRulesForFirstRequest();
    // secondsSinceLastAsked: from the last granted request to now. The flag is kept while waiting.
    bool PassRulesForReRequest(std::int64_t secondsSinceLastAsked);
    bool PassRulesForNewVersionRequest() { return PassRulesForFirstRequest(); }

    // The same tests without spending the flag.
    bool HasPassedRulesForFirstRequest() const;
    bool HasPassedRulesForReRequest(std::int64_t secondsSinceLastAsked) const;
    bool HasPassedRulesForNewVersionRequest() const { return HasPassedRulesForFirstRequest(); }

    void SetHasPassedAdditionalConditions(bool passed) { m_PassedAdditionalConditions = passed; }
    bool HasPassedAdditionalconditions() const { return m_PassedAdditionalConditions; }
    // Runs of this build so far, this one included.
    std::int32_t SessionsStarted() const;
};
} // namespace Trevalk
