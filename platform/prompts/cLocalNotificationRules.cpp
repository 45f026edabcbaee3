/*
 * Decides whether the notification-permission prompt is due. The two Pass methods collect facts
 * and thresholds afresh at each call and hand them to the static tests, which change nothing but
 * the queue flag passed to them by reference. SetFreeGiftGiven raises that flag when a round of
 * gifts is complete, and the next test lowers it. The round and the gift count are kept in Prefs,
 * the flag just in the object.
 */
#include "platform/prompts/cLocalNotificationRules.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "platform/prompts/cUserNotificationManager.h"

#include <algorithm>

namespace Trevalk
{
namespace
{
constexpr std::int64_t SECONDS_PER_DAY = 86400;
// Variables returns a reference, so the fallback has to outlive the call.
const cNotificationVariables DEFAULT_VARIABLES;
} // namespace

bool cLocalNotificationRules::FirstRequestPasses(const sPromptFacts& facts,
                                                 const cNotificationVariables& vars, bool& queued)
{
    // The queue outranks tier and time, and reading it uses it up: one queued prompt gives one
    // pass.
    if (queued)
    {
        queued = false;
        return true;
    }
    // Tiers count from 0 and the threshold from 1: with a minimum of 5, index 4 passes. The sum is
    // done in 64 bits so that it cannot overflow.
    if (std::int64_t{facts.m_iHighestTier} + 1 >= vars.m_nNotificationsMinimumCakeTier)
    {
        return true;
    }
    return facts.m_iSecondsSinceFirstSession >= SECONDS_PER_DAY;
}

bool cLocalNotificationRules::ReRequestPasses(const sPromptFacts& facts, const cNotificationVariables& vars,
                                              bool& queued)
{
    // This uses up the queue even when the wait and tier tests below then refuse.
    if (!FirstRequestPasses(facts, vars, queued))
    {
        return false;
    }
    if (facts.m_iSecondsSinceLastAsked > REREQUEST_SECONDS)
    {
        return true;
    }
    // With the last prompt at tier 3 and a difference of 5, tier 8 passes before the wait is over.
    return std::int64_t{facts.m_iHighestTier} >=
           std::int64_t{facts.m_iLastPromptTier} + vars.m_nNotificationsAskAgainCakeTierDifference;
}

void cLocalNotificationRules::SetupRules()
{
    if (!Prefs::HasKey(INDEX_PREF))
    {
        Prefs::SetInt(INDEX_PREF, 0);
        Prefs::SetInt(GIFT_COUNTER_PREF, 0);
    }
}

bool cLocalNotificationRules::PassRulesForFirstRequest()
{
    return FirstRequestPasses(GatherFacts(), Variables(), m_QueuePopup);
}

bool cLocalNotificationRules::PassRulesForReRequest()
{
    return ReRequestPasses(GatherFacts(), Variables(), m_QueuePopup);
}

void cLocalNotificationRules::SetFreeGiftGiven()
{
    if (m_GiftsBetweenRequests.empty())
    {
        return; // no rounds: gifts never queue the prompt
    }
    const auto last = static_cast<std::int32_t>(m_GiftsBetweenRequests.size()) - 1;
    // Finishing the last round stores an index one past the end, and this clamp turns it back, so
    // the last round repeats. With rounds {3, 5} the third gift queues the prompt, then every
    // fifth gift after it.
    const std::int32_t index = std::clamp(Prefs::GetInt(INDEX_PREF, 0), 0, last);
    std::int32_t counter = Prefs::GetInt(GIFT_COUNTER_PREF, 0) + 1;
    std::int32_t nextIndex = index;
    if (counter < m_GiftsBetweenRequests[static_cast<std::size_t>(index)])
    {
        m_QueuePopup = false;
    }
    else
    {
        m_QueuePopup = true;
        counter = 0;
        nextIndex = index + 1;
    }
    Prefs::SetInt(INDEX_PREF, nextIndex);
    Prefs::SetInt(GIFT_COUNTER_PREF, counter);
    Prefs::Save();
}

sPromptFacts cLocalNotificationRules::GatherFacts() const
{
    sPromptFacts facts;
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        facts.m_iHighestTier = player->GetHighestMergeItemLevel();
        facts.m_iLastPromptTier = player->GetLastNotificationsPermissionRequestTier();
        // The first-session stamp holds the local clock's ticks; 0 before the first session began.
        const std::int64_t first = player->GetFirstSessionTimeStamp();
        if (first != 0)
        {
            facts.m_iSecondsSinceFirstSession = (Clock::Now().m_iTicks - first) / DateTime::TICKS_PER_SECOND;
        }
    }
    if (const cUserNotificationManager* manager = Main::UserNotificationManager)
    {
        facts.m_iSecondsSinceLastAsked = manager->GetTimeSinceLastAsked();
    }
    return facts;
}

const cNotificationVariables& cLocalNotificationRules::Variables() const
{
    const cUserNotificationManager* manager = Main::UserNotificationManager;
    return manager != nullptr ? manager->m_NotifVars : DEFAULT_VARIABLES;
}
} // namespace Trevalk
