#pragma once
// When the notification-permission prompt may appear. The rules live in their own component beside
// the notification manager (Main.UserNotificationManager); their thresholds are the manager's
// cNotificationVariables. A free-gift counter can queue the prompt so that the next first-request
// test passes once; nothing in this game reports free gifts, so the counter stays idle.

#include "engine/Component.h"
#include "platform/prompts/cNotificationVariables.h"

#include <cstdint>
#include <vector>

namespace Trevalk
{
// The rules' interface, as the manager finds it on its object.
class cLocalNotificationManagerRules : public Component
{
public:
    virtual void SetupRules() = 0;
    virtual bool PassRulesForFirstRequest() = 0;
    virtual bool PassRulesForReRequest() = 0;
};

// What the prompt rules look at, gathered from the player record and the manager.
struct sPromptFacts
{
    // Highest cake tier reached (index from 0) and the tier when the prompt was last asked.
    std::int32_t m_iHighestTier = 0;
    std::int32_t m_iLastPromptTier = 0;
    // Seconds since the first session began, and since the prompt last appeared.
    std::int64_t m_iSecondsSinceFirstSession = 0;
    std::int64_t m_iSecondsSinceLastAsked = 0;
};

class cLocalNotificationRules : public cLocalNotificationManagerRules
{
public:
    static constexpr const char* INDEX_PREF = "pref_notif_Index";
    static constexpr const char* GIFT_COUNTER_PREF = "pref_free_gift_counter";
    // Two days, less a second: the re-request waits longer than this.
    static constexpr std::int64_t REREQUEST_SECONDS = 172799;

    // Free gifts to count before the prompt is queued, one number per round (editor data).
    std::vector<std::int32_t> m_GiftsBetweenRequests;

    // The tests on given facts (queued: the free-gift queue is set; it is cleared when read).
    static bool FirstRequestPasses(const sPromptFacts& facts, const cNotificationVariables& vars,
                                   bool& queued);
    static bool ReRequestPasses(const sPromptFacts& facts, const cNotificationVariables& vars, bool& queued);

    void SetupRules() override;
    bool PassRulesForFirstRequest() override;
    bool PassRulesForReRequest() override;
    // A free gift was given: counts it, and queues the prompt when the round's count is reached.
    void SetFreeGiftGiven();

    bool IsPopupQueued() const { return m_QueuePopup; }

private:
    sPromptFacts GatherFacts() const;
    const cNotificationVariables& Variables() const;

    bool m_QueuePopup = false;
};
} // namespace Trevalk
