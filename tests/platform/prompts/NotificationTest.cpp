// The local-notification layer: fire times, channel registration and what reaches the device's
// notifications package.

#include "platform/prompts/Notification.h"

#include "engine/Clock.h"
#include "engine/Settings.h"
#include "native/NativeServices.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
using Plinthar::LocalNotifications::IChannel;
using Plinthar::LocalNotifications::Importance;
using Plinthar::LocalNotifications::Notification;
using Plinthar::LocalNotifications::NotificationTimer;

// Fixture for the notification tests, with a helper that puts the clock at a chosen time of day so
// that delays can be worked out by hand.
class NotificationLayer : public PlatformTest::Fixture
{
protected:
    // Sets the device clock to a local time of 2026-03-10 (the zone is UTC).
    static void SetLocalTime(int hour, int minute)
    {
        // With the zone at UTC, local time and UTC agree, so the hour passed in is also the hour
        // the timer sees.
        Clock::SetTimeZone("UTC");
        Clock::Set(DateTime::FromParts(2026, 3, 10, hour, minute, 0, DateTime::eKind::UTC).ToUnixSeconds());
    }
};

// A channel whose name and description are built from its id, so a registered entry can be traced
// back to its source: "Low" becomes "Low name".
struct Channel : IChannel
{
    std::string m_sId;
    Importance m_Importance = Importance::DEFAULT;
    std::string Id() const override { return m_sId; }
    std::string Name() const override { return m_sId + " name"; }
    std::string Description() const override { return m_sId + " description"; }
    Importance GetImportance() const override { return m_Importance; }
};

struct TimerCase
{
    const char* m_sName;
    int m_iHour, m_iMinute; // when the timer is made
    bool m_bTimeOfDay;      // FromTimeOfDay(10, 0, seconds) rather than FromNow(seconds)
    int m_iSeconds;
    // Speed-up for testing: the delay is divided by it, and 0 leaves the delay as it is.
    int m_iFactor;
    double m_dExpectedDelay; // fire time minus the time the timer was made
};

TEST_F(NotificationLayer, FireTimesFollowTheDelayTheTimeOfDayAndTheSpeedUp)
{
    // Made at 15:00, a delay of 86400 lands at 15:00 tomorrow. Moving that to 10:00 takes off five
    // hours and leaves 19 * 3600. Made at 09:30, the move adds half an hour instead, giving 86400
    // + 1800. With factor 2 both parts are halved: 43200 - 9000 = 34200 seconds.
    const TimerCase cases[] = {
        {"an hour from now", 15, 0, false, 3600, 1, 3600},
        {"an hour sped up 60 times", 15, 0, false, 3600, 60, 60},
        {"factor 0 is no speed-up", 15, 0, false, 3600, 0, 3600},
        {"10:00 tomorrow, made at 15:00", 15, 0, true, 86400, 1, 19 * 3600},
        {"10:00 tomorrow, made at 09:30", 9, 30, true, 86400, 1, 86400 + 1800},
        {"factor 2 halves the correction too", 15, 0, true, 86400, 2, 19 * 3600 / 2},
    };
    for (const TimerCase& c : cases)
    {
        SetLocalTime(c.m_iHour, c.m_iMinute);
        Notification notification;
        // The timer writes the fire time into the notification it was given, which is why the
        // result is read from there.
        const NotificationTimer timer(notification, c.m_iFactor);
        if (c.m_bTimeOfDay)
        {
            timer.FromTimeOfDay(10, 0, c.m_iSeconds);
        }
        else
        {
            timer.FromNow(c.m_iSeconds);
        }
        // Measured from the timer's own creation time and not from a new clock reading, so time
        // passing during the test cannot shift the result.
        EXPECT_DOUBLE_EQ(notification.FireTime.SecondsSince(timer.LocalTime()), c.m_dExpectedDelay)
            << c.m_sName;
    }
}

TEST_F(NotificationLayer, ANewNotificationHasNoFireTimeAndNothingIsOneSharedObject)
{
    const Notification notification;
    // The first day of 2001 stands for "no fire time set", so code that tests for an unset time
    // has to compare with this date.
    EXPECT_EQ(notification.FireTime, DateTime::FromParts(2001, 1, 1, 0, 0, 0, DateTime::eKind::UTC));
    EXPECT_FALSE(notification.IsNothing());
    EXPECT_TRUE(Notification::Nothing().IsNothing());
    // rfind with position 0 is a prefix test: the text must begin this way, and whatever follows
    // is left open.
    EXPECT_EQ(notification.DebugLogText().rfind("Title: \nBody: \nFireTime: 2001-01-01 00:00:00\n", 0), 0u);
}

TEST_F(NotificationLayer, ChannelsRegisterWithAndroidImportancesAndABadOneStopsTheRest)
{
    Channel high, normal, low, bad, after;
    high.m_sId = "High";
    high.m_Importance = Importance::HIGH;
    normal.m_sId = "Default";
    low.m_sId = "Low";
    low.m_Importance = Importance::LOW;
    bad.m_sId = "Bad";
    // The enum's value 3 is refused although Android's 3 means default importance, so the two
    // numberings must not be mixed.
    bad.m_Importance = static_cast<Importance>(3);
    after.m_sId = "After";
    const std::vector<const IChannel*> channels = {&high, &normal, &low, &bad, &after};
    EXPECT_THROW(Notification::InitialiseChannels(channels), std::out_of_range);
    const auto& registered = NativeServices::Notifications().Channels();
    // Channels are registered in list order and not rolled back: the three before the bad one
    // stay, and "After" is not reached.
    ASSERT_EQ(registered.size(), 3u);
    // These are Android's own importance numbers: 4 for high, 3 for default and 2 for low.
    EXPECT_EQ(registered[0].m_iImportance, 4);
    EXPECT_EQ(registered[1].m_iImportance, 3);
    EXPECT_EQ(registered[2].m_iImportance, 2);
    EXPECT_EQ(registered[2].m_sName, "Low name");
}

TEST_F(NotificationLayer, ThePostedTitleIsTheSubtitleAboveApiLevel23)
{
    // The two levels sit on either side of the boundary: 23 still posts the title, 24 posts the
    // subtitle in its place.
    for (const auto& [sdk, title] : {std::pair{"23", "Title"}, std::pair{"24", "Subtitle"}})
    {
        NativeServices::Stop();
        // The level is set between stopping and starting the services, so each pass runs against a
        // device started with it. The channel is then registered again on the new device.
        Settings::Set("device.sdk_int", sdk);
        StartHeadlessStandIns();
        Channel general;
        general.m_sId = "General";
        const std::vector<const IChannel*> channels = {&general};
        Notification::InitialiseChannels(channels);
        Notification notification;
        notification.Text = {"Title", "Subtitle", "Body"};
        notification.ChannelId = "General";
        // This must come before ScheduleSelf, since it fills in the fire time. Factor 0 keeps the
        // full 60 seconds.
        NotificationTimer(notification, 0).FromNow(60);
        notification.ScheduleSelf();
        const auto& scheduled = NativeServices::Notifications().Scheduled();
        ASSERT_EQ(scheduled.size(), 1u) << sdk;
        EXPECT_EQ(scheduled[0].m_sTitle, title) << sdk;
        EXPECT_EQ(scheduled[0].m_sText, "Body");
        EXPECT_EQ(scheduled[0].m_sSmallIcon, "notification_small");
        EXPECT_FLOAT_EQ(scheduled[0].m_Color[1], 0.71f);
        // Clears this pass's notification, as the next pass again expects exactly one.
        Notification::CancelAll();
    }
}

TEST_F(NotificationLayer, TheSwitchReadsFalseWhenTheDeviceCannotSay)
{
    EXPECT_TRUE(Notification::AlertsEnabled());
    NativeServices::Device().SetNotificationsEnabled(false);
    EXPECT_FALSE(Notification::AlertsEnabled());
    NativeServices::Stop();
    // Here the query itself fails, unlike the switch being off above. Both read as false, so
    // callers cannot tell them apart.
    Settings::Set("device.java_fail", "AreNotificationsEnabled");
    StartHeadlessStandIns();
    EXPECT_FALSE(Notification::AlertsEnabled());
}
} // namespace
