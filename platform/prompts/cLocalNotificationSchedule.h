#pragma once
// The designer's notification records (data/config/notifications.json): the channels, the reminder
// schedules filled at every pause with their time windows, and the possible notifications with
// their text options and conditions. Plain records with one field list each.

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Visit.h"
#include "platform/prompts/Notification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Trevalk
{
// A channel of the game's notifications.
class cLocalNotificationChannel : public Plinthar::LocalNotifications::IChannel
{
public:
    enum class NotificationChannels : std::int32_t
    {
        General = 0,
        Upgrades = 1,
    };

    NotificationChannels ChannelId = NotificationChannels::General;
    std::string ChannelName;        // term
    std::string ChannelDescription; // term
    Plinthar::LocalNotifications::Importance Importance = Plinthar::LocalNotifications::Importance::DEFAULT;

    template <class V> void Visit(V& v)
    {
        v("ChannelId", ChannelId);
        v("ChannelName", ChannelName);
        v("ChannelDescription", ChannelDescription);
        v("Importance", Importance);
    }

    // "General" or "Upgrades".
    static std::string ChannelIdName(NotificationChannels channel);

    std::string Id() const override { return ChannelIdName(ChannelId); }
    std::string Name() const override;
    std::string Description() const override;
    Plinthar::LocalNotifications::Importance GetImportance() const override { return Importance; }
};

// One time-window rule of a schedule.
class cScheduleRules
{
public:
    enum class eScheduleRule : std::int32_t
    {
        DONT_SHOW_BEFORE = 0,
        DONT_SHOW_AFTER = 1,
        DONT_SHOW_WITHIN = 2,
    };

    eScheduleRule m_Rule = eScheduleRule::DONT_SHOW_BEFORE;
    // A time of day in seconds after midnight on the half hour (_0000 = 0 ... _2330 = 84600); for
    // DONT_SHOW_WITHIN the same number is a duration in seconds.
    std::int32_t m_Time = 0;

    template <class V> void Visit(V& v)
    {
        v("m_Rule", m_Rule);
        v("m_Time", m_Time);
    }
};

// One reminder slot: which groups of notifications it draws from, when it fires and on which channel.
class cLocalNotificationSchedule
{
public:
    // The group entry that adds the choice to send nothing.
    static constexpr const char* NOTHING_GROUP = "[Nothing]";

    std::string m_ScheduleName;
    std::vector<std::string> m_ChooseFromGroups;
    cLocalNotificationChannel::NotificationChannels m_Channel =
        cLocalNotificationChannel::NotificationChannels::General;
    bool m_SetBadgeNumber = false;
    std::int32_t m_Weeks = 0;
    std::int32_t m_Days = 0;
    std::int32_t m_Hours = 0;
    std::int32_t m_Minutes = 0;
    std::int32_t m_Seconds = 0;
    bool m_bUseFixedTime = false;
    std::int32_t m_iFixedTimeHoursNextDay = 0;
    std::int32_t m_iFixedTimeMinutesNextDay = 0;
    std::vector<cScheduleRules> m_Rules;

    template <class V> void Visit(V& v)
    {
        v("m_ScheduleName", m_ScheduleName);
        v("m_ChooseFromGroups", m_ChooseFromGroups);
        v("m_Channel", m_Channel);
        v("m_SetBadgeNumber", m_SetBadgeNumber);
        v("m_Weeks", m_Weeks);
        v("m_Days", m_Days);
        v("m_Hours", m_Hours);
        v("m_Minutes", m_Minutes);
        v("m_Seconds", m_Seconds);
        v("m_bUseFixedTime", m_bUseFixedTime);
        v("m_iFixedTimeHoursNextDay", m_iFixedTimeHoursNextDay);
        v("m_iFixedTimeMinutesNextDay", m_iFixedTimeMinutesNextDay);
        v("m_Rules", m_Rules);
    }

    // The delay of the slot from the moment of pausing (local time now), in whole seconds, placed
    // inside its window rules with a random draw; none when the window leaves no valid time.
    std::optional<std::int32_t> Delay(const DateTime& nowLocal, Random& random) const;
    // The delay before any window: weeks, days, hours, minutes and seconds added up.
    std::int64_t BaseDelaySeconds() const;
};

// The three texts of one option, as terms.
class cLocalNotificationContents
{
public:
    std::string m_NotificationTitle;
    std::string m_NotificationSubtitle;
    std::string m_NotificationBody;

    template <class V> void Visit(V& v)
    {
        v("m_NotificationTitle", m_NotificationTitle);
        v("m_NotificationSubtitle", m_NotificationSubtitle);
        v("m_NotificationBody", m_NotificationBody);
    }
};

// One condition of a notification.
class cNotificationRule
{
public:
    enum class eNotificationRule : std::int32_t
    {
        REQUIRE_NO_FACEBOOK_LOGIN = 0,
        REQUIRE_FACEBOOK_LOGIN = 1,
        REQUIRE_ANY_SOCIAL_LOGIN = 2,
        REQUIRE_NO_SOCIAL_LOGIN = 3,
        REQUIRE_WEEKLY_TOURNAMENT = 4,
        REQUIRE_NO_FRIENDS_ON_FACEBOOK = 5,
        REQUIRE_AT_LEAST_1_FACEBOOK_FRIEND = 6,
        REQUIRE_NO_FRIENDS_AT_ALL_IN_ANY_SERVICE = 7,
        REQUIRE_AT_LEAST_1_FRIEND_ON_ANY_SERVICE = 8,
        REQUIRE_TOP_OF_FACEBOOK_LEADERBOARD = 9,
        REQUIRE_NOT_TOP_OF_FACEBOOK_LEADERBOARD = 10,
        REQUIRE_TOP_OF_LEADERBOARD = 11,
        REQUIRE_NOT_TOP_OF_LEADERBOARD = 12,
    };

    eNotificationRule m_Rules = eNotificationRule::REQUIRE_NO_FACEBOOK_LOGIN;

    template <class V> void Visit(V& v) { v("m_Rules", m_Rules); }

    // Whether the condition holds. The game has no social-play manager: no service is connected,
    // no friend is known and no leaderboard has a mode, so the social conditions read that way.
    bool Passes() const;
};

// One possible notification: its group, its text options and its conditions.
class cLocalNotification
{
public:
    std::string m_NotificationGroupName;
    std::vector<cLocalNotificationContents> m_TextOptions;
    std::vector<cNotificationRule> m_Rules;
    std::string m_RulesLeaderboardName = "Main";

    template <class V> void Visit(V& v)
    {
        v("m_NotificationGroupName", m_NotificationGroupName);
        v("m_TextOptions", m_TextOptions);
        v("m_Rules", m_Rules);
        v("m_RulesLeaderboardName", m_RulesLeaderboardName);
    }
};

// The tokens replaced in a notification's texts.
struct NotificationTextSubstitutions
{
    static constexpr const char* PlayerToken = "[Player]";
    static constexpr const char* AppNameToken = "[GAMENAME]";
    static constexpr const char* FriendToken = "[Friend]";
    static constexpr const char* PredictedEarningsToken = "{coins}";

    std::string PlayerName;
    std::string AppName;
    std::string FriendName;

    void SetFireTime(const DateTime& fireTime);
    // The text with its tokens replaced; empty when it asks for the predicted earnings and they
    // cannot be worked out (which drops the notification).
    std::string Apply(const std::string& text);

private:
    DateTime _fireTime;
    std::optional<std::string> _predictedEarningsText;
};

// The translation of a term, or an empty text when it has none.
struct NotificationTerms
{
    static std::string Resolve(const std::string& term);
};
} // namespace Trevalk
