/*
 * Loads the notification settings, turns them into device notifications when the app is paused,
 * and runs the in-game permission prompt. Awake reads the data file, passes the gift thresholds to
 * the rules component, clears pending notifications and registers the channels; the pause pass
 * then builds its notifications from that data. Built notifications go through
 * ScheduleNotification, which checks the stored permission once more before the device call. The
 * answer lives both in m_PermissionsGranted and in a preference, and the preference wins at each
 * refresh. An accepted prompt goes on in a coroutine that reads the device's own switch a frame
 * later.
 */
#include "platform/prompts/cUserNotificationManager.h"

#include "core/savedata/cSaveDataPlayer.h"
#include "devtools/DebugExtensions.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/pages/cPopupManager.h"
#include "platform/app/ZovApp.h"
#include "services/analytics/AbstractAnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using Plinthar::LocalNotifications::Notification;
using Plinthar::LocalNotifications::NotificationTimer;
using Trevalk::NotificationTerms;
using ePermissionStatus = cUserNotificationManager::ePermissionStatus;

constexpr const char* APP_NAME_TERM = "App_Name";
constexpr const char* GENERAL_SUBTITLE_TERM = "Notification/NotificationSubtitles/General";
constexpr const char* UPGRADE_COMPLETE_TERM = "Notification/UpgradeComplete";
constexpr const char* SPINNER_TERM = "UI/Spinner/Notification";

// Drops the fraction and clamps to the 32-bit range before the cast, because casting a double that
// does not fit is undefined. So 90.7 becomes 90, -3.5 becomes 0 and 1e12 becomes 2147483647.
std::int32_t WholeSeconds(double seconds)
{
    constexpr double top = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), 0.0, top));
}

// Only 0 and 1 are answers. The stored -1 and unknown numbers such as 7 all count as not yet
// asked.
ePermissionStatus StatusFrom(std::int32_t value)
{
    switch (value)
    {
    case 0:
        return ePermissionStatus::DENIED;
    case 1:
        return ePermissionStatus::GRANTED;
    default:
        return ePermissionStatus::NOT_REQUESTED;
    }
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value)
{
    // The search goes on behind the inserted value, so a value that itself contains the token is
    // not expanded again and the loop ends. With a value of 4 characters put in at 0, the next
    // search starts at 4.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    {
        text.replace(at, token.size(), value);
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Data

void cUserNotificationManager::LoadData()
{
    Json::LoadDataFile(DATA_FILE, *this);
}

void cUserNotificationManager::ValidateDataFile(std::vector<std::string>& problems)
{
    // The collector is created before the load so that it is in place for the warnings the load
    // gives.
    Json::WarningCollector collector;
    cUserNotificationManager values;
    const bool loaded = Json::LoadDataFile(DATA_FILE, values);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // The warnings are already copied. Checking the defaults after a failed load would only add
    // follow-on problems, such as both required channels missing.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : values.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}

std::vector<std::string> cUserNotificationManager::CheckValues() const
{
    std::vector<std::string> problems;
    const auto checkTerm = [&](const std::string& path, const std::string& term)
    {
        if (NotificationTerms::Resolve(term).empty())
        {
            problems.push_back(path + ": the term \"" + term +
                               "\" has no English text (the notification would be dropped)");
        }
    };
    for (std::size_t i = 0; i < m_LocalNotificationChannels.size(); ++i)
    {
        const auto& channel = m_LocalNotificationChannels[i];
        const std::string path = "m_LocalNotificationChannels[" + std::to_string(i) + "]";
        checkTerm(path + ".ChannelName", channel.ChannelName);
        checkTerm(path + ".ChannelDescription", channel.ChannelDescription);
        // The number comes from the data file, so the enum can hold a value with no enumerator; it
        // is compared as an int.
        const auto importance = static_cast<int>(channel.Importance);
        if (importance < 0 || importance > 2)
        {
            problems.push_back(path + ".Importance: must be 0 (HIGH), 1 (DEFAULT) or 2 (LOW)");
        }
    }
    // The code itself posts to these two: upgrade notices use Upgrades and the prize wheel uses
    // General, whatever the schedules choose.
    for (const char* id : {"General", "Upgrades"})
    {
        const bool found = std::any_of(m_LocalNotificationChannels.begin(), m_LocalNotificationChannels.end(),
                                       [&](const cLocalNotificationChannel& c) { return c.Id() == id; });
        if (!found)
        {
            problems.push_back(std::string("m_LocalNotificationChannels: no channel ") + id +
                               " (its notifications would not be posted)");
        }
    }
    if (m_LocalNotificationSchedule.empty())
    {
        problems.push_back(
            "m_LocalNotificationSchedule: needs at least one schedule (its first gives the badge flag)");
    }
    for (std::size_t i = 0; i < m_LocalNotificationSchedule.size(); ++i)
    {
        const auto& schedule = m_LocalNotificationSchedule[i];
        const std::string path = "m_LocalNotificationSchedule[" + std::to_string(i) + "]";
        if (schedule.BaseDelaySeconds() <= 0 ||
            schedule.BaseDelaySeconds() > std::numeric_limits<std::int32_t>::max())
        {
            problems.push_back(path + ": the delay must be above 0 s and fit 32 bits");
        }
        for (std::size_t r = 0; r < schedule.m_Rules.size(); ++r)
        {
            const auto& rule = schedule.m_Rules[r];
            // Times are seconds after midnight in steps of 1800. 5400 (01:30) passes; 5000 fails
            // because it leaves 1400, and 86400 fails because the last slot is 84600, or 23:30.
            if (rule.m_Time < 0 || rule.m_Time > 84600 || rule.m_Time % 1800 != 0)
            {
                problems.push_back(path + ".m_Rules[" + std::to_string(r) +
                                   "].m_Time: must be a half hour from 0 (_0000) to 84600 (_2330)");
            }
        }
        for (const std::string& group : schedule.m_ChooseFromGroups)
        {
            // The nothing group is accepted by name, as it stands for sending nothing and needs no
            // notification behind it.
            const bool known = group == Trevalk::cLocalNotificationSchedule::NOTHING_GROUP ||
                               std::any_of(m_LocalNotifications.begin(), m_LocalNotifications.end(),
                                           [&](const auto& n) { return n.m_NotificationGroupName == group; });
            if (!known)
            {
                problems.push_back(path + ".m_ChooseFromGroups: no notification is in the group \"" + group +
                                   "\"");
            }
        }
    }
    for (std::size_t i = 0; i < m_LocalNotifications.size(); ++i)
    {
        const auto& notification = m_LocalNotifications[i];
        const std::string path = "m_LocalNotifications[" + std::to_string(i) + "]";
        if (notification.m_TextOptions.empty())
        {
            problems.push_back(path + ".m_TextOptions: needs at least one option");
        }
        for (std::size_t t = 0; t < notification.m_TextOptions.size(); ++t)
        {
            const auto& option = notification.m_TextOptions[t];
            const std::string optionPath = path + ".m_TextOptions[" + std::to_string(t) + "]";
            checkTerm(optionPath + ".m_NotificationTitle", option.m_NotificationTitle);
            checkTerm(optionPath + ".m_NotificationSubtitle", option.m_NotificationSubtitle);
            checkTerm(optionPath + ".m_NotificationBody", option.m_NotificationBody);
        }
    }
    // These terms are named in code, not in the data file, so they have no path there.
    for (const char* term : {APP_NAME_TERM, GENERAL_SUBTITLE_TERM, UPGRADE_COMPLETE_TERM, SPINNER_TERM})
    {
        checkTerm("(fixed texts)", term);
    }
    if (m_TestSpeedUpDisplayFactor != 0)
    {
        problems.push_back("m_TestSpeedUpDisplayFactor: a developer aid; ships as 0");
    }
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void cUserNotificationManager::Awake()
{
    Main::UserNotificationManager = this;
    // The load comes first: the gift thresholds, the cancel switch and the channel list used below
    // are all read from the file.
    LoadData();
    m_NotifVars = cNotificationVariables::Load();
    // The component is looked up by its base type and cast to the concrete rules, the type that
    // has the gift list. The cast gives null for other rules and for a missing component, and the
    // hand-over is then skipped.
    if (auto* rules = dynamic_cast<Trevalk::cLocalNotificationRules*>(
            GetGameObject()->GetComponent<Trevalk::cLocalNotificationManagerRules>()))
    {
        rules->m_GiftsBetweenRequests = m_GiftsBetweenRequests;
    }
    m_Rules = GetGameObject()->GetComponent<Trevalk::cLocalNotificationManagerRules>();
    CancelAllNotifications();
    std::vector<const Plinthar::LocalNotifications::IChannel*> channels;
    for (const cLocalNotificationChannel& channel : m_LocalNotificationChannels)
    {
        // The pointers refer into m_LocalNotificationChannels, so that vector must not change
        // while InitialiseChannels uses them.
        channels.push_back(&channel);
    }
    try
    {
        Notification::InitialiseChannels(channels);
    }
    catch (const std::out_of_range& e)
    {
        Log::Error("Notifications: {}; the later channels are not registered", e.what());
    }
}

void cUserNotificationManager::Start()
{
    if (Prefs::HasKey(LAST_ASKED_PREF))
    {
        m_TimeLastAsked = Prefs::GetInt(LAST_ASKED_PREF, 0);
    }
    else
    {
        // 0 means never asked; GetTimeSinceLastAsked then returns the full Unix time, a very long
        // wait.
        m_TimeLastAsked = 0;
        Prefs::SetInt(LAST_ASKED_PREF, 0);
    }
    if (!m_RequestPermissionsBeforeShowing)
    {
        // With no in-game prompt configured, the device is asked at once; false keeps this out of
        // analytics and suppresses the settings alert.
        StartRoutine(RequestAuthorization(false));
    }
    else
    {
        RefreshPermissionStatus();
    }
}

// Each pause schedules from scratch and each return cancels, so a new set is not stacked on the
// previous one while the cancel switch is on.
void cUserNotificationManager::OnApplicationPause(bool paused)
{
    if (paused)
    {
        ScheduleAllOnPause();
    }
    else
    {
        CancelAllNotifications();
    }
}

void cUserNotificationManager::OnDestroy()
{
    // Clears the global only when it points to this object, so destroying an old manager does not
    // unregister a newer one.
    if (Main::UserNotificationManager == this)
    {
        Main::UserNotificationManager = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Permission

void cUserNotificationManager::RefreshPermissionStatus()
{
    if (!Prefs::HasKey(PERMISSIONS_PREF))
    {
        m_PermissionsGranted = ePermissionStatus::NOT_REQUESTED;
        Prefs::SetInt(PERMISSIONS_PREF, static_cast<std::int32_t>(ePermissionStatus::NOT_REQUESTED));
        return;
    }
    m_PermissionsGranted = StatusFrom(Prefs::GetInt(PERMISSIONS_PREF, -1));
}

bool cUserNotificationManager::CanScheduleNotifications()
{
    // Refreshes first, so the decision follows the stored answer and not a stale member. With the
    // prompt requirement off, the answer does not matter.
    RefreshPermissionStatus();
    return !m_RequestPermissionsBeforeShowing || ArePermissionsGranted();
}

// ---------------------------------------------------------------------------------------------
// Sending

void cUserNotificationManager::ScheduleNotification(const Notification& notification)
{
    if (CanScheduleNotifications())
    {
        notification.ScheduleSelf();
    }
}

void cUserNotificationManager::AddNewNotification(const std::string& title, const std::string& subtitle,
                                                  const std::string& message, std::int32_t secondsFromNow,
                                                  NotificationChannels channel, bool addBadge)
{
    Notification notification;
    notification.Text = {title, subtitle, message};
    notification.ChannelId = cLocalNotificationChannel::ChannelIdName(channel);
    if (addBadge)
    {
        ++notification.ApplicationIconBadgeNumber;
    }
    // The 0 turns the speed-up off, so this path keeps the real delay even when the test factor is
    // set. The timer writes the fire time into the notification, so it must run before scheduling.
    NotificationTimer(notification, 0).FromNow(secondsFromNow);
    ScheduleNotification(notification);
}

void cUserNotificationManager::CancelAllNotifications()
{
    // Despite its name, the switch also governs the return from the background; with it off,
    // pending notifications stay in both cases.
    if (m_CancelAllScheduledNotificationsOnGameStart)
    {
        Notification::CancelAll();
    }
}

void cUserNotificationManager::ScheduleAllOnPause()
{
    RefreshPermissionStatus();
    // Ends the pass early, before texts and random picks are worked out; ScheduleNotification
    // would drop each result anyway.
    if (m_RequestPermissionsBeforeShowing && !ArePermissionsGranted())
    {
        DebugExtensions::LogNotification("Can't schedule notifications as permissions have not been set");
        return;
    }
    if (m_TestSpeedUpDisplayFactor > 0)
    {
        DebugExtensions::LogNotification("warning, speed up active, may not show accurate results");
    }
    ScheduleDesignerNotifications();
    // A missing upgrade manager skips only this part; the prize wheel is still handled.
    if (Main::UpgradeManager == nullptr)
    {
        DebugExtensions::LogNotification(
            "Can't schedule upgrade notifications as UpgradeManager is not yet loaded");
    }
    else
    {
        std::vector<sUnlockingUpgrade> unlocking;
        for (const cUpgradeManager::sUnlockingLevel& level : Main::UpgradeManager->GetUnlockingLevels())
        {
            unlocking.push_back({level.m_sName, level.m_dSecondsLeft});
        }
        ScheduleUpgradeNotifications(unlocking);
    }
    SchedulePrizeWheelNotification();
}

// For each schedule, builds a candidate from every notification in its groups whose rules pass and
// whose texts are complete, then sends at most one of them, picked at random.
void cUserNotificationManager::ScheduleDesignerNotifications()
{
    Trevalk::NotificationTextSubstitutions substitutions;
    substitutions.AppName = NotificationTerms::Resolve(APP_NAME_TERM);
    Random& random = Random::Shared();
    for (const Trevalk::cLocalNotificationSchedule& schedule : m_LocalNotificationSchedule)
    {
        const std::optional<std::int32_t> delay = schedule.Delay(Clock::Now(), random);
        if (!delay)
        {
            continue;
        }
        const auto inGroups = [&](const std::string& group)
        {
            return std::find(schedule.m_ChooseFromGroups.begin(), schedule.m_ChooseFromGroups.end(), group) !=
                   schedule.m_ChooseFromGroups.end();
        };
        std::vector<Notification> candidates;
        for (const Trevalk::cLocalNotification& possible : m_LocalNotifications)
        {
            if (!inGroups(possible.m_NotificationGroupName))
            {
                continue;
            }
            Notification notification;
            // The substitutions object is shared by all candidates, so the names are emptied
            // before each one to keep an earlier one's names out of its texts.
            substitutions.PlayerName.clear();
            substitutions.FriendName.clear();
            // An empty rule list passes, as all_of is true for no elements. An empty option list
            // fails, since a text is indexed below.
            const bool qualifies =
                !possible.m_TextOptions.empty() &&
                std::all_of(possible.m_Rules.begin(), possible.m_Rules.end(),
                            [](const Trevalk::cNotificationRule& rule) { return rule.Passes(); });
            if (!qualifies)
            {
                continue;
            }
            const NotificationTimer timer(notification, m_TestSpeedUpDisplayFactor);
            if (schedule.m_bUseFixedTime)
            {
                timer.FromTimeOfDay(schedule.m_iFixedTimeHoursNextDay, schedule.m_iFixedTimeMinutesNextDay,
                                    *delay);
            }
            else
            {
                timer.FromNow(*delay);
            }
            // The fire time is known only after the timer has run, and the texts are filled in
            // from these substitutions, so the steps keep this order.
            substitutions.SetFireTime(notification.FireTime);
            // A single option takes index 0 without drawing a random number.
            const std::size_t pick = possible.m_TextOptions.size() > 1
                                         ? static_cast<std::size_t>(random.Range(
                                               0, static_cast<int>(possible.m_TextOptions.size())))
                                         : 0;
            const Trevalk::cLocalNotificationContents& texts = possible.m_TextOptions[pick];
            notification.Text.Title =
                substitutions.Apply(NotificationTerms::Resolve(texts.m_NotificationTitle));
            notification.Text.Subtitle =
                substitutions.Apply(NotificationTerms::Resolve(texts.m_NotificationSubtitle));
            notification.Text.Body =
                substitutions.Apply(NotificationTerms::Resolve(texts.m_NotificationBody));
            // An incomplete text takes the candidate out of the draw, so it does not use up a
            // share of the chance.
            if (notification.Text.AnyNullOrEmpty())
            {
                continue;
            }
            notification.ChannelId = cLocalNotificationChannel::ChannelIdName(schedule.m_Channel);
            notification.ApplicationIconBadgeNumber = schedule.m_SetBadgeNumber ? 1 : 0;
            if (m_CreatePossibleNotificationLogs)
            {
                DebugExtensions::LogNotification("POSSIBLE: " + notification.DebugLogText());
            }
            candidates.push_back(std::move(notification));
        }
        // The "[Nothing]" choice counts as one more candidate that sends nothing.
        const bool nothingIsChoice = inGroups(Trevalk::cLocalNotificationSchedule::NOTHING_GROUP);
        // With 2 candidates and the nothing group, choices is 3. Picks 0 and 1 send a candidate;
        // pick 2 is not below the candidate count, so nothing goes out. Without the group, one of
        // the candidates is always picked.
        const int choices = static_cast<int>(candidates.size()) + (nothingIsChoice ? 1 : 0);
        if (choices == 0)
        {
            continue;
        }
        const int pick = choices == 1 ? 0 : random.Range(0, choices);
        if (pick < static_cast<int>(candidates.size()))
        {
            ScheduleNotification(candidates[static_cast<std::size_t>(pick)]);
        }
    }
}

void cUserNotificationManager::ScheduleUpgradeNotifications(const std::vector<sUnlockingUpgrade>& unlocking)
{
    for (const sUnlockingUpgrade& upgrade : unlocking)
    {
        Notification notification;
        std::string body = NotificationTerms::Resolve(UPGRADE_COMPLETE_TERM);
        ReplaceAll(body, "{upgrade}", upgrade.m_sName);
        notification.Text = {NotificationTerms::Resolve(APP_NAME_TERM),
                             NotificationTerms::Resolve(GENERAL_SUBTITLE_TERM), body};
        notification.ChannelId = cLocalNotificationChannel::ChannelIdName(NotificationChannels::Upgrades);
        notification.ApplicationIconBadgeNumber = FirstScheduleSetsBadge() ? 1 : 0;
        // An unlock time that has already run out gives 0 seconds, because WholeSeconds clamps
        // below.
        NotificationTimer(notification, m_TestSpeedUpDisplayFactor)
            .FromNow(WholeSeconds(upgrade.m_dSecondsLeft));
        ScheduleNotification(notification);
    }
}

void cUserNotificationManager::SchedulePrizeWheelNotification()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr || player->GetSpinnerSpinsSinceLastRefresh() <= 0)
    {
        return;
    }
    const DateTime refresh = DateTime::FromBinary(player->GetSpinnerNextRefreshDate());
    // Both sides are in universal time, so the device's time zone does not shift the difference.
    const double secondsLeft = refresh.ToUniversal().SecondsSince(Clock::UtcNow());
    // The negated form also rejects NaN, which fails every ordered comparison; a refresh already
    // due is skipped too.
    if (!(secondsLeft > 0.0))
    {
        return;
    }
    Notification notification;
    notification.Text = {NotificationTerms::Resolve(APP_NAME_TERM),
                         NotificationTerms::Resolve(GENERAL_SUBTITLE_TERM),
                         NotificationTerms::Resolve(SPINNER_TERM)};
    notification.ChannelId = cLocalNotificationChannel::ChannelIdName(NotificationChannels::General);
    notification.ApplicationIconBadgeNumber = FirstScheduleSetsBadge() ? 1 : 0;
    NotificationTimer(notification, m_TestSpeedUpDisplayFactor).FromNow(WholeSeconds(secondsLeft));
    ScheduleNotification(notification);
}

bool cUserNotificationManager::FirstScheduleSetsBadge() const
{
    // The emptiness test must come first, as front() on an empty vector is undefined. No schedules
    // means no badge.
    return !m_LocalNotificationSchedule.empty() && m_LocalNotificationSchedule.front().m_SetBadgeNumber;
}

// ---------------------------------------------------------------------------------------------
// The permission prompt

bool cUserNotificationManager::ShowLocalNotificationRequestPopup()
{
    if (Main::UserNotificationManager == nullptr || m_Rules == nullptr)
    {
        return false;
    }
    RefreshPermissionStatus();
    if (!m_RequestPermissionsBeforeShowing || ArePermissionsGranted())
    {
        return false;
    }
    if (!CheckRules())
    {
        return false;
    }
    if (m_RequestPermissionAction)
    {
        m_RequestPermissionAction();
    }
    // Time and tier are stored when the prompt is requested, not when it is answered, so leaving
    // it unanswered still counts as a request.
    UpdateTimeAsked();
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->SetLastNotificationPermissionRequestTier(player->GetHighestMergeItemLevel());
    }
    if (Main::PopupManager != nullptr)
    {
        Main::PopupManager->TryShowPopup(cPopupManager::ePopup::ALLOW_NOTIFICATIONS_SCREEN, true, false);
    }
    return true;
}

// Analytics is left to RequestAuthorization, which learns the state of the device switch; a
// refusal has nothing to wait for and is reported at once.
void cUserNotificationManager::PlayerResponse_AllowNotifications()
{
    Log::Info("cUserNotificationManager.PlayerResponse_AllowNotifications: notifications allowed");
    SetPermissionGranted();
}

void cUserNotificationManager::PlayerResponse_DenyNotifications()
{
    Log::Info("cUserNotificationManager.PlayerResponse_DenyNotifications: notifications refused");
    SetPermissionDenied();
    if (Plinthar::Analytics::AbstractAnalyticsManager* analytics =
            Plinthar::Analytics::AbstractAnalyticsManager::Instance)
    {
        analytics->LogNotificationsAllowed(false, false);
    }
}

void cUserNotificationManager::SetPermissionGranted()
{
    // Compared before the assignment below, which would otherwise hide the change. A repeated
    // grant starts no second request and no second report.
    if (m_PermissionsGranted != ePermissionStatus::GRANTED)
    {
        StartRoutine(RequestAuthorization(true));
    }
    m_PermissionsGranted = ePermissionStatus::GRANTED;
    Prefs::SetInt(PERMISSIONS_PREF, static_cast<std::int32_t>(ePermissionStatus::GRANTED));
}

void cUserNotificationManager::SetPermissionDenied()
{
    m_PermissionsGranted = ePermissionStatus::DENIED;
    Prefs::SetInt(PERMISSIONS_PREF, static_cast<std::int32_t>(ePermissionStatus::DENIED));
}

bool cUserNotificationManager::CheckRules()
{
    if (m_Rules == nullptr)
    {
        return false;
    }
    // A refused player falls under the re-request rules, an unasked one under the first-request
    // rules; a granted permission leaves nothing to ask.
    switch (m_PermissionsGranted)
    {
    case ePermissionStatus::DENIED:
        return m_Rules->PassRulesForReRequest();
    case ePermissionStatus::NOT_REQUESTED:
        return m_Rules->PassRulesForFirstRequest();
    case ePermissionStatus::GRANTED:
    default:
        return false;
    }
}

std::int32_t cUserNotificationManager::GetTimeSinceLastAsked() const
{
    return static_cast<std::int32_t>(Clock::UnixSeconds() - m_TimeLastAsked);
}

void cUserNotificationManager::UpdateTimeAsked()
{
    m_TimeLastAsked = static_cast<std::int32_t>(Clock::UnixSeconds());
    Prefs::SetInt(LAST_ASKED_PREF, m_TimeLastAsked);
}

Trevalk::cLocalNotificationManagerRules* cUserNotificationManager::GetLocalNotificationRules() const
{
    // Reads the global, so the rules are withheld once the registered manager is gone, even if
    // this object still has its pointer.
    return Main::UserNotificationManager != nullptr ? m_Rules : nullptr;
}

Routine cUserNotificationManager::RequestAuthorization(bool report)
{
    if (Main::ZovApp == nullptr)
    {
        DebugExtensions::LogNotification(
            "Can not find ZovApp Game object! Ensure it is loaded as part of the loading "
            "scene and that it has a high script execution order");
    }
    Notification::RequestAuthorization();
    co_await NextFrame{};
    const bool enabled = Notification::AlertsEnabled();
    // 1 is on and 0 is off; the initial -1 stays until the first check gets here.
    m_iLastOsCheck = enabled ? 1 : 0;
    if (report)
    {
        // The player allowed them; whether the OS lets them through is the follow-through.
        if (Plinthar::Analytics::AbstractAnalyticsManager* analytics =
                Plinthar::Analytics::AbstractAnalyticsManager::Instance)
        {
            analytics->LogNotificationsAllowed(true, enabled);
        }
    }
    // Only a player who said yes in the prompt while the device switch is off gets the alert; the
    // request from Start passes false.
    if (report && !enabled && Main::ZovApp != nullptr)
    {
        // The alert that offers the OS notification settings.
        Main::ZovApp->RespondToNotificationsNotAuthorized();
    }
}
