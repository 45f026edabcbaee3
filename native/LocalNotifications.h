#pragma once
// The local notifications package with Android notification channels, on a desktop. The game's
// notification layer hands it channels and notifications as it would on a phone; the "device" keeps
// them in one file, Paths::Persistent() + "/notifications.json", replaced atomically after every
// change, so a test or a person can see what the phone would show and when:
//   {"next_id": n, "channels": [{"id", "name", "description", "importance"}],
//    "scheduled": [notification...], "displayed": [notification...]}
// A notification: {"id", "channel", "title", "text", "small_icon", "large_icon", "color": [r,g,b,a],
//   "auto_cancel", "fire_time" (local ISO), "fire_time_unix"}.
// Notifications move from "scheduled" to "displayed" when the device clock passes their fire time
// (Deliver, which NativeServices runs once a frame); cancel-all empties both lists.
// A notification for a channel that was never registered is not posted (Android drops it), with a
// log line. A file that cannot be read is moved aside to ".bad" and the device starts empty.
//
// Main thread only.

#include "engine/Clock.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

// A notification channel as the package registers it.
struct NotificationChannel
{
    std::string m_sId;
    std::string m_sName;
    std::string m_sDescription;
    // Android importance: 0 none ... 3 default, 4 high, 5 max.
    int m_iImportance = 3;
};

// A notification as the package posts it.
struct PostedNotification
{
    int m_iId = 0;
    std::string m_sChannelId;
    std::string m_sTitle;
    std::string m_sText;
    std::string m_sSmallIcon;
    std::string m_sLargeIcon;
    std::array<float, 4> m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bShouldAutoCancel = true;
    DateTime m_FireTime; // local
};

class LocalNotifications
{
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    static constexpr const char* SMALL_ICON = "notification_small";

    // Keeps its state in the file at this path (read now; empty: memory only).
    explicit LocalNotifications(std::string path);

    // The package's calls.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules a notification on a registered channel; its id, or -1 when it was not posted.
    int SendNotification(PostedNotification notification, const std::string& channelId);
    void CancelAllNotifications();
    void CancelAllScheduledNotifications();
    void CancelAllDisplayedNotifications();

    // The device showing what is due: scheduled notifications whose fire time is at or before now
    // move to the displayed list. Returns how many moved.
    int Deliver(const DateTime& nowUtc);

    const std::vector<NotificationChannel>& Channels() const { return m_Channels; }
    const std::vector<PostedNotification>& Scheduled() const { return m_Scheduled; }
    const std::vector<PostedNotification>& Displayed() const { return m_Displayed; }
    nlohmann::json ToJson() const;

private:
    void Load();
    void Save() const;

    std::string m_sPath;
    int m_iNextId = 1;
    std::vector<NotificationChannel> m_Channels;
    std::vector<PostedNotification> m_Scheduled;
    std::vector<PostedNotification> m_Displayed;
};
