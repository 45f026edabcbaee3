// The designer's schedules: where a reminder lands inside its time window, the notification
// conditions, and the text tokens.

#include "platform/prompts/cLocalNotificationSchedule.h"

#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Trevalk::cLocalNotificationSchedule;
using Trevalk::cNotificationRule;
using Trevalk::cScheduleRules;
using eRule = cScheduleRules::eScheduleRule;

// Rule values and delays are both in seconds. In a rule the value can be a time of day counted
// from midnight, so 9 * HOUR means 09:00.
constexpr int HOUR = 3600;

// A local time on a fixed day, because the windows are compared with the player's wall clock.
DateTime LocalAt(int hour, int minute = 0)
{
    return DateTime::FromParts(2026, 3, 10, hour, minute, 0, DateTime::eKind::LOCAL);
}

cLocalNotificationSchedule Schedule(int days, int hours, std::vector<cScheduleRules> rules)
{
    cLocalNotificationSchedule schedule;
    schedule.m_Days = days;
    schedule.m_Hours = hours;
    schedule.m_Rules = std::move(rules);
    return schedule;
}

// One schedule, the hour at which the game is paused, and the outcome that has to hold whatever
// the random draw gives.
struct WindowCase
{
    const char* m_sName;
    cLocalNotificationSchedule m_Schedule;
    int m_iPausedAtHour;
    // The fire time must lie in [earliest, latest] seconds after the pause; none: nothing is sent.
    std::optional<std::pair<int, int>> m_Range;
};

TEST(NotificationSchedule, TheFireTimeLandsInsideItsWindowOrTheSlotIsSkipped)
{
    // The window opens 32400 seconds after midnight and closes at 75600.
    const std::vector<cScheduleRules> nineToNine = {{eRule::DONT_SHOW_BEFORE, 9 * HOUR},
                                                    {eRule::DONT_SHOW_AFTER, 21 * HOUR}};
    // A slot that falls after the window is dropped and not moved to the next day: 20:00 plus two
    // hours is 22:00, past 21:00. A slot before the window waits: 06:00 plus two hours is 08:00,
    // so the earliest time is 09:00, three hours after the pause. For DONT_SHOW_WITHIN the value
    // is a length of time: 12:00 plus 5 hours is still today, while 12:00 plus 13 hours passes
    // midnight and is skipped.
    const WindowCase cases[] = {
        {"a day at 15:00 moves into 09:00-21:00 tomorrow", Schedule(1, 0, nineToNine), 15,
         std::pair{18 * HOUR, 30 * HOUR}},
        {"two hours at 20:00 would be 22:00, after the window", Schedule(0, 2, nineToNine), 20, std::nullopt},
        {"two hours at 10:00 lands between 12:00 and 21:00", Schedule(0, 2, nineToNine), 10,
         std::pair{2 * HOUR, 11 * HOUR}},
        {"without an end the window closes at 23:59:59",
         Schedule(0, 2, {{eRule::DONT_SHOW_BEFORE, 9 * HOUR}}), 10, std::pair{2 * HOUR, 14 * HOUR - 1}},
        {"two hours at 06:00 waits for 09:00", Schedule(0, 2, nineToNine), 6, std::pair{3 * HOUR, 15 * HOUR}},
        {"a quiet time inside the day keeps the slot", Schedule(0, 0, {{eRule::DONT_SHOW_WITHIN, 5 * HOUR}}),
         12, std::pair{0, 12 * HOUR - 1}},
        {"a quiet time past the end of the day skips", Schedule(0, 0, {{eRule::DONT_SHOW_WITHIN, 13 * HOUR}}),
         12, std::nullopt},
    };
    for (const WindowCase& c : cases)
    {
        // The fire time is drawn at random inside the window, so one draw proves little. Each of
        // the twenty seeds must stay in range, and whether the slot is skipped must not depend on
        // the seed.
        for (std::uint32_t seed = 1; seed <= 20; ++seed)
        {
            // A new generator for each seed makes a failing draw repeatable.
            Random random(seed);
            const std::optional<std::int32_t> delay = c.m_Schedule.Delay(LocalAt(c.m_iPausedAtHour), random);
            // Must be fatal: the checks below read m_Range whenever there is a delay, and that is
            // valid only if both are present.
            ASSERT_EQ(delay.has_value(), c.m_Range.has_value()) << c.m_sName;
            if (delay)
            {
                EXPECT_GE(*delay, c.m_Range->first) << c.m_sName;
                EXPECT_LE(*delay, c.m_Range->second) << c.m_sName;
            }
        }
    }
}

TEST(NotificationSchedule, WithoutRulesTheDelayIsTheSumOfItsParts)
{
    cLocalNotificationSchedule schedule;
    schedule.m_Weeks = 1;
    schedule.m_Days = 2;
    schedule.m_Hours = 3;
    schedule.m_Minutes = 4;
    schedule.m_Seconds = 5;
    Random random(1);
    // Without rules there is no window to draw from, so the result is exact: 604800 + 172800 +
    // 10800 + 240 + 5 = 788645. An empty result would also fail this comparison.
    EXPECT_EQ(schedule.Delay(LocalAt(12), random), 604800 + 2 * 86400 + 3 * HOUR + 4 * 60 + 5);
}

TEST(NotificationSchedule, OnlyTheConditionsThatHoldWithoutSocialPlayPass)
{
    using eCondition = cNotificationRule::eNotificationRule;
    // Conditions that sound like opposites can both fail: being top of a leaderboard and not being
    // top are each refused. Having no friends on Facebook is refused too, although having no
    // friends in any service passes. A value outside the enum, such as 99, does not block the
    // notification.
    const std::pair<eCondition, bool> cases[] = {
        {eCondition::REQUIRE_NO_FACEBOOK_LOGIN, true},
        {eCondition::REQUIRE_FACEBOOK_LOGIN, false},
        {eCondition::REQUIRE_ANY_SOCIAL_LOGIN, false},
        {eCondition::REQUIRE_NO_SOCIAL_LOGIN, true},
        {eCondition::REQUIRE_WEEKLY_TOURNAMENT, false},
        {eCondition::REQUIRE_NO_FRIENDS_ON_FACEBOOK, false},
        {eCondition::REQUIRE_AT_LEAST_1_FACEBOOK_FRIEND, false},
        {eCondition::REQUIRE_NO_FRIENDS_AT_ALL_IN_ANY_SERVICE, true},
        {eCondition::REQUIRE_AT_LEAST_1_FRIEND_ON_ANY_SERVICE, false},
        {eCondition::REQUIRE_TOP_OF_FACEBOOK_LEADERBOARD, false},
        {eCondition::REQUIRE_NOT_TOP_OF_FACEBOOK_LEADERBOARD, false},
        {eCondition::REQUIRE_TOP_OF_LEADERBOARD, false},
        {eCondition::REQUIRE_NOT_TOP_OF_LEADERBOARD, false},
        {static_cast<eCondition>(99), true},
    };
    for (const auto& [condition, passes] : cases)
    {
        cNotificationRule rule;
        rule.m_Rules = condition;
        EXPECT_EQ(rule.Passes(), passes) << static_cast<int>(condition);
    }
}

TEST(NotificationSchedule, TokensAreReplacedAndMissingEarningsDropTheText)
{
    Trevalk::NotificationTextSubstitutions substitutions;
    substitutions.AppName = "Cake Shop";
    // A name that is not set leaves its token standing in the text, so [Player] and [Friend] come
    // through unchanged while [GAMENAME] is filled in.
    EXPECT_EQ(substitutions.Apply("[Player], [GAMENAME] misses [Friend]"),
              "[Player], Cake Shop misses [Friend]");
    substitutions.PlayerName = "Ann";
    substitutions.FriendName = "Bo";
    EXPECT_EQ(substitutions.Apply("[Player], [GAMENAME] misses [Friend]"), "Ann, Cake Shop misses Bo");
    // No currency manager: the predicted earnings cannot be worked out.
    EXPECT_EQ(substitutions.Apply("You earned {coins}!"), "");
    // An unknown term gives an empty text and not the term's key, so a key does not end up in
    // front of the player.
    EXPECT_EQ(Trevalk::NotificationTerms::Resolve("No/Such/Term"), "");
    // Compared with the live translation, so the wording can change without touching this test.
    EXPECT_EQ(Trevalk::NotificationTerms::Resolve("Notification/FreeGift"),
              std::string(cLocalization::GetTranslation("Notification/FreeGift")));
}
} // namespace
