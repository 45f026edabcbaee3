#pragma once
// The game's local notifications (Main.UserNotificationManager). It registers the notification
// channels, cancels every pending notification when the game starts and when it comes back to the
// foreground, and schedules a fresh set each time the app goes to the background: the designer's
// reminder schedules, one notification per decor upgrade that is unlocking, and the prize wheel's
// refresh. Nothing is sent until the player has allowed notifications in the in-game prompt
// (ALLOW_NOTIFICATIONS_SCREEN); the answer is kept in the preference "LocalNotificationPermissions".
//
// The editor values (schedules, notifications, channels, switches and the prompt's thresholds) are
// read from "config/notifications.json". The rules of the prompt sit in cLocalNotificationRules on
// the same object.
//
// Main thread only.

#include "core/Main.h"
#include "devtools/cDebugMenu.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/prompts/cLocalNotificationRules.h"
#include "platform/prompts/cLocalNotificationSchedule.h"
#include "platform/prompts/cNotificationVariables.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cUserNotificationManager : public Component
{
public:
    using cLocalNotificationChannel = Trevalk::cLocalNotificationChannel;
    using NotificationChannels = cLocalNotificationChannel::NotificationChannels;
    using Notification = Plinthar::LocalNotifications::Notification;

    static constexpr const char* DATA_FILE = "config/notifications.json";
    static constexpr const char* PERMISSIONS_PREF = "LocalNotificationPermissions";
    static constexpr const char* LAST_ASKED_PREF = "LocalNotificationLastAsked";

    enum class ePermissionStatus : std::int32_t
    {
        NOT_REQUESTED = -1,
        DENIED = 0,
        GRANTED = 1,
    };

    // One decor upgrade level that is unlocking: its shown name and the seconds left of its unlock.
    struct sUnlockingUpgrade
    {
        std::string m_sName;
        double m_dSecondsLeft = 0.0;
    };

    // Editor values. The first four are developer switches marked for the debug menu (which has no
    // content in this build): the candidate log and the fire-time speed-up are read by the pause
    // scheduling; m_CreateLog and m_DebugScheduleAll are kept for the menu and read by nothing.
    bool m_CreateLog = false;
    bool m_CreatePossibleNotificationLogs = false;
    std::int32_t m_TestSpeedUpDisplayFactor = 0;
    bool m_DebugScheduleAll = false;
    static constexpr DebugMenuField m_CreateLog_Debug{"Notifications", "Create log"};
    static constexpr DebugMenuField m_CreatePossibleNotificationLogs_Debug{"Notifications",
                                                                           "Log possible notifications"};
    static constexpr DebugMenuField m_TestSpeedUpDisplayFactor_Debug{"Notifications", "Speed up factor"};
    static constexpr DebugMenuField m_DebugScheduleAll_Debug{"Notifications", "Schedule all"};
    bool m_CancelAllScheduledNotificationsOnGameStart = true;
    bool m_RequestPermissionsBeforeShowing = true;
    std::vector<Trevalk::cLocalNotificationSchedule> m_LocalNotificationSchedule;
    std::vector<Trevalk::cLocalNotification> m_LocalNotifications;
    std::vector<cLocalNotificationChannel> m_LocalNotificationChannels;
    // The prompt's thresholds (cNotificationVariables::DATA_FILE).
    cNotificationVariables m_NotifVars;
    std::vector<std::int32_t> m_GiftsBetweenRequests; // handed to the rules component

    template <class V> void Visit(V& v)
    {
        v("m_CreatePossibleNotificationLogs", m_CreatePossibleNotificationLogs);
        v("m_TestSpeedUpDisplayFactor", m_TestSpeedUpDisplayFactor);
        v("m_CancelAllScheduledNotificationsOnGameStart", m_CancelAllScheduledNotificationsOnGameStart);
        v("m_RequestPermissionsBeforeShowing", m_RequestPermissionsBeforeShowing);
        v("m_LocalNotificationSchedule", m_LocalNotificationSchedule);
        v("m_LocalNotifications", m_LocalNotifications);
        v("m_LocalNotificationChannels", m_LocalNotificationChannels);
        v("m_GiftsBetweenRequests", m_GiftsBetweenRequests);
    }

    // Reads the editor values from DATA_FILE (the defaults stay when it is missing).
    void LoadData();
    // The data file's problems, for --validate-data.
    static void ValidateDataFile(std::vector<std::string>& problems);
    // The problems of loaded values (terms without a translation, windows that can never fire).
    std::vector<std::string> CheckValues() const;

    // Run-time state.
    ePermissionStatus m_PermissionsGranted = ePermissionStatus::NOT_REQUESTED;
    std::int32_t m_TimeLastAsked = 0;
    // Run when the prompt is shown.
    std::function<void()> m_RequestPermissionAction;

    // ---- Permission ----
    void RefreshPermissionStatus();
    bool CanScheduleNotifications();
    bool ArePermissionsGranted() const { return m_PermissionsGranted == ePermissionStatus::GRANTED; }
    bool ArePermissionsDenied() const { return m_PermissionsGranted == ePermissionStatus::DENIED; }

    // ---- Sending ----
    // Sends the notification when notifications may be sent; drops it silently otherwise.
    void ScheduleNotification(const Notification& notification);
    void AddNewNotification(const std::string& title, const std::string& subtitle, const std::string& message,
                            std::int32_t secondsFromNow, NotificationChannels channel, bool addBadge);
    void CancelAllNotifications();
    void ScheduleDebugNotification() {}
    static constexpr DebugMenuMethod ScheduleDebugNotification_Debug{"Notifications",
                                                                     "Schedule debug notification"};
    // The whole pause pass: designer schedules, unlocking upgrades, the prize wheel.
    void ScheduleAllOnPause();
    // The designer schedules, in list order.
    void ScheduleDesignerNotifications();
    // One notification per unlocking decor upgrade, on the "Upgrades" channel.
    void ScheduleUpgradeNotifications(const std::vector<sUnlockingUpgrade>& unlocking);

    // ---- The permission prompt ----
    // Shows ALLOW_NOTIFICATIONS_SCREEN when the rules allow; true when it asked for the popup.
    bool ShowLocalNotificationRequestPopup();
    void PlayerResponse_AllowNotifications();
    void PlayerResponse_DenyNotifications();
    void SetPermissionGranted();
    void SetPermissionDenied();
    bool CheckRules();
    std::int32_t GetTimeSinceLastAsked() const;
    void UpdateTimeAsked();
    std::int32_t GetTimeLastAsked() const { return m_TimeLastAsked; }
    Trevalk::cLocalNotificationManagerRules* GetLocalNotificationRules() const;

    // Whether the OS switch was on at the last check after an answer (none before one).
    int LastOsCheck() const { return m_iLastOsCheck; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Waits a frame for the device, then reads its notification switch; with report on, a switch
    // that is off offers the OS settings.
    Routine RequestAuthorization(bool report);
    void SchedulePrizeWheelNotification();
    // Badge flag of the upgrade and prize-wheel notifications: the first schedule's.
    bool FirstScheduleSetsBadge() const;

    Trevalk::cLocalNotificationManagerRules* m_Rules = nullptr;
    int m_iLastOsCheck = -1;
};
