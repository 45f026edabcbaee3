#pragma once
// The base library's local-notification layer: a thin, stateless wrapper over the device's local
// notifications package (Android notification channels). The game's scheduler
// (cUserNotificationManager) builds Notification records, computes their fire times with a
// NotificationTimer and hands them over with ScheduleSelf; channels are registered once at start.
// Nothing is kept between calls except the launcher icon's resource name, looked up once.
//
// Main thread only.

#include "engine/Clock.h"

#include <cstdint>
#include <span>
#include <string>

namespace Plinthar::LocalNotifications
{
enum class Importance : std::int32_t
{
    HIGH = 0,
    DEFAULT = 1,
    LOW = 2,
};

// A notification channel as the game describes it.
class IChannel
{
public:
    virtual ~IChannel() = default;
    virtual std::string Id() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string Description() const = 0;
    virtual Importance GetImportance() const = 0;
};

class Notification
{
public:
    struct NotificationText
    {
        std::string Title;
        std::string Subtitle;
        std::string Body;

        // True when any of the three texts is empty.
        bool AnyNullOrEmpty() const { return Title.empty() || Subtitle.empty() || Body.empty(); }
        // "Title: ...\nBody: ...\n", for log lines.
        std::string ShortDebugLogText() const;
    };

    // Stands for "no fire time set yet".
    static DateTime UnsetFireTime() { return DateTime::FromParts(2001, 1, 1, 0, 0, 0, DateTime::eKind::UTC); }

    NotificationText Text;
    DateTime FireTime = UnsetFireTime();
    std::string ChannelId;
    // Carried with the notification; the Android package has no badge field.
    std::int32_t ApplicationIconBadgeNumber = 0;

    // The shared "schedule nothing" choice of candidate lists.
    static Notification& Nothing();
    bool IsNothing() const { return this == &Nothing(); }

    // Hands the notification to the package on its channel. No checks: the scheduler has already
    // dropped notifications with an empty text.
    void ScheduleSelf() const;
    // The texts and "FireTime: yyyy-MM-dd HH:mm:ss\n", for log lines.
    std::string DebugLogText() const;

    // Registers every channel in order. A channel whose importance is outside HIGH..LOW stops the
    // registration there (std::out_of_range); those before it stay registered.
    static void InitialiseChannels(std::span<const IChannel* const> channels);
    // Cancels every notification of this app, scheduled or shown.
    static void CancelAll();
    // Whether the device lets this app post notifications; false when the device cannot say.
    static bool AlertsEnabled();
    // On Android there is nothing to wait for: the caller resumes on the next frame.
    static void RequestAuthorization() {}
    // The launcher icon's resource name, looked up on the first call and kept for the process.
    static const std::string& ApplicationIconName();
};

// Computes a notification's fire time from the device's local time when the timer is made. A
// speed-up factor of 2 or more divides every delay by it (a developer aid); 0 or 1 means none.
class NotificationTimer
{
public:
    NotificationTimer(Notification& notification, std::int32_t speedUpFactor);

    // Fire time = now + seconds.
    void FromNow(std::int32_t scheduledTimeInSeconds) const;
    // Fire time = now + seconds + (hour:minute of today - now's time of day): 86400 s with 10:00
    // gives 10:00 of the next day whatever the time now.
    void FromTimeOfDay(std::int32_t hourOfDay, std::int32_t minuteOfHour,
                       std::int32_t scheduledTimeInSeconds) const;

    const DateTime& LocalTime() const { return _localTime; }

private:
    Notification& _notification;
    DateTime _localTime;
    std::int32_t _speedUpFactor;
};
} // namespace Plinthar::LocalNotifications
