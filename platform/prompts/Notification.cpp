/*
 * Turns Notification records and channel descriptions into the records of the device's
 * notification package and passes them on through NativeServices. A NotificationTimer writes the
 * fire time into the Notification it refers to, and ScheduleSelf later converts that time to local
 * time and sends it with the texts and icons. Both ways of setting the time go through SpedUp,
 * which applies the speed-up factor and keeps the delay within 32 bits.
 */
#include "platform/prompts/Notification.h"

#include "engine/Log.h"
#include "native/NativeServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Plinthar::LocalNotifications
{
namespace
{
// From this Android API level the notification shows its subtitle as the title.
constexpr int SUBTITLE_AS_TITLE_ABOVE_SDK = 23;
constexpr std::array<float, 4> NOTIFICATION_COLOUR = {0.2f, 0.71f, 0.9f, 1.0f};

// The delay divided by a speed-up factor of 2 or more; sums that leave 32 bits are held at its ends.
std::int32_t SpedUp(std::int64_t seconds, std::int32_t speedUpFactor)
{
    // Factors below 2, zero and negatives included, leave the delay as it is, so there is no
    // division by zero. 86400 s with factor 10 gives 8640 s; the limits apply after the division.
    const std::int64_t delay = speedUpFactor >= 2 ? seconds / speedUpFactor : seconds;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(delay, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string FormatFireTime(const DateTime& time)
{
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(),
                       time.Hour(), time.Minute(), time.Second());
}
} // namespace

std::string Notification::NotificationText::ShortDebugLogText() const
{
    return "Title: " + Title + "\nBody: " + Body + "\n";
}

Notification& Notification::Nothing()
{
    // One object for the whole process: IsNothing compares addresses, so a copy of it is not
    // Nothing.
    static Notification nothing;
    return nothing;
}

void Notification::ScheduleSelf() const
{
    PostedNotification posted;
    // The comparison is strict: level 23 still shows Title, and 24 is the first to show Subtitle.
    posted.m_sTitle =
        NativeServices::Bridge().SdkInt() > SUBTITLE_AS_TITLE_ABOVE_SDK ? Text.Subtitle : Text.Title;
    posted.m_sText = Text.Body;
    posted.m_Color = NOTIFICATION_COLOUR;
    posted.m_sSmallIcon = ::LocalNotifications::SMALL_ICON;
    posted.m_sLargeIcon = ApplicationIconName();
    posted.m_FireTime = FireTime.ToLocal();
    posted.m_bShouldAutoCancel = true;
    NativeServices::Notifications().SendNotification(std::move(posted), ChannelId);
}

std::string Notification::DebugLogText() const
{
    // Prints the time as it is held, without the conversion to local time that ScheduleSelf makes.
    return Text.ShortDebugLogText() + "FireTime: " + FormatFireTime(FireTime) + "\n";
}

void Notification::InitialiseChannels(std::span<const IChannel* const> channels)
{
    for (const IChannel* channel : channels)
    {
        // An enum with a fixed underlying type can hold any 32-bit value, so a channel may return
        // one outside the named three.
        const auto importance = static_cast<std::int32_t>(channel->GetImportance());
        if (importance < 0 || importance > 2)
        {
            throw std::out_of_range(
                fmt::format("Notification channel importance {} is not HIGH, DEFAULT or LOW", importance));
        }
        NotificationChannel record;
        record.m_sId = channel->Id();
        record.m_sName = channel->Name();
        record.m_sDescription = channel->Description();
        // Android counts the other way: HIGH 0 becomes 4, DEFAULT 1 becomes 3 and LOW 2 becomes 2.
        record.m_iImportance = 4 - importance;
        NativeServices::Notifications().RegisterNotificationChannel(record);
    }
}

void Notification::CancelAll()
{
    NativeServices::Notifications().CancelAllNotifications();
}

bool Notification::AlertsEnabled()
{
    try
    {
        return NativeServices::Bridge().AreNotificationsEnabled();
    }
    catch (const JavaException& e)
    {
        Log::Warning("Notifications: the device could not say whether notifications are on ({})", e.what());
        return false;
    }
}

const std::string& Notification::ApplicationIconName()
{
    // If the lookup throws, the static stays uninitialised and the next call tries again.
    static const std::string name = NativeServices::Bridge().ApplicationIconResourceName();
    return name;
}

// Keeps a reference, so the notification must outlive the timer. The clock is read once, and every
// fire time from this timer counts from that moment.
NotificationTimer::NotificationTimer(Notification& notification, std::int32_t speedUpFactor)
    : _notification(notification), _localTime(Clock::Now()), _speedUpFactor(speedUpFactor)
{
}

void NotificationTimer::FromNow(std::int32_t scheduledTimeInSeconds) const
{
    _notification.FireTime = _localTime.AddSeconds(SpedUp(scheduledTimeInSeconds, _speedUpFactor));
}

void NotificationTimer::FromTimeOfDay(std::int32_t hourOfDay, std::int32_t minuteOfHour,
                                      std::int32_t scheduledTimeInSeconds) const
{
    const double timeOfDay = _localTime.SecondsSince(_localTime.Date());
    const double target = static_cast<double>(hourOfDay) * 3600.0 + static_cast<double>(minuteOfHour) * 60.0;
    // At 15:30:00 with a target of 10:00 this is 36000 - 55800 = -19800; added to 86400 it gives
    // 66600 s, which is 10:00 the next day. Truncation drops a fraction of a second.
    const auto correction = static_cast<std::int32_t>(std::trunc(target - timeOfDay));
    // Summed in 64 bits so that a large delay plus the correction cannot overflow. The factor
    // divides the corrected sum, so with a speed-up the result no longer falls on the requested
    // time of day.
    const std::int32_t delay = SpedUp(std::int64_t{scheduledTimeInSeconds} + correction, _speedUpFactor);
    _notification.FireTime = _localTime.AddSeconds(delay);
}
} // namespace Plinthar::LocalNotifications
