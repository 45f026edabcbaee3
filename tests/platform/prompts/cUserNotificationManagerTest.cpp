// The notification scheduler and its permission prompt: what a pause writes into the device's
// notifications.json, what a resume cancels, when the prompt may appear and how its answers are kept.

#include "platform/prompts/cUserNotificationManager.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "native/NativeServices.h"
#include "platform/app/ZovApp.h"
#include "platform/prompts/PromptsScene.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using ePermission = cUserNotificationManager::ePermissionStatus;
using Trevalk::cLocalNotificationRules;
using Trevalk::sPromptFacts;

// Fixture that loads the app and its prompts at a fixed time. Expected fire times in these tests
// are counted from noon on 1 January 2026, UTC.
class UserNotifications : public PlatformTest::Fixture
{
protected:
    void SetUp() override
    {
        PlatformTest::Fixture::SetUp();
        Clock::SetTimeZone("UTC");
        // Set before the scene loads, so the components start with this time and not with the real
        // one.
        Clock::Set(DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTime::eKind::UTC).ToUnixSeconds());
        Load(
            [](Scene& scene)
            {
                scene.CreateObject("ZovApp")->AddComponent<ZovApp>();
                AddPlayerPrompts(scene);
            });
        Frames(1);
        m_Manager = Main::UserNotificationManager;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_Manager without checking it.
        ASSERT_NE(m_Manager, nullptr);
    }

    // The device's file as the game left it.
    nlohmann::json File() const
    {
        // Read from disk on each call, so a copy taken earlier does not follow later changes. The
        // check below is not fatal because googletest allows fatal ones only in functions that
        // return void.
        nlohmann::json file;
        std::string error;
        const auto text = Files::ReadText(Paths::Join(Paths::Persistent(), "notifications.json"));
        EXPECT_TRUE(text && Json::Parse(*text, file, error)) << error;
        return file;
    }

    // Not owned: it points to the component in the loaded scene.
    cUserNotificationManager* m_Manager = nullptr;
};

TEST_F(UserNotifications, WithoutPermissionAPauseWritesNothing)
{
    // -1 is the stored form of "not requested". The fallback of 99 would show up if the key were
    // missing.
    EXPECT_EQ(Prefs::GetInt("LocalNotificationPermissions", 99), -1);
    // Channels are registered at start, without waiting for permission; only the scheduling
    // depends on it.
    EXPECT_EQ(File()["channels"].size(), 2u);
    for (ePermission refused : {ePermission::NOT_REQUESTED, ePermission::DENIED})
    {
        Prefs::SetInt("LocalNotificationPermissions", static_cast<int>(refused));
        World::Get().Pause(true);
        EXPECT_EQ(File()["scheduled"].size(), 0u);
        // Resumed inside the loop, so the second status is tested by a pause of its own.
        World::Get().Pause(false);
    }
}

TEST_F(UserNotifications, WithPermissionAPauseWritesTheSchedulesInsideTheirWindowsAndResumeCancelsThem)
{
    m_Manager->PlayerResponse_AllowNotifications();
    World::Get().Pause(true);
    // Copied while the game is paused, because the resume further down empties the list in the
    // file.
    const nlohmann::json scheduled = File()["scheduled"];
    ASSERT_EQ(scheduled.size(), 3u);
    const double now = Clock::UnixSecondsPrecise();
    // Tomorrow 10:00-21:00, in three days 11:00-20:00, a week away at 10:30 (data/config/notifications.json).
    const double day = 86400.0;
    // Counted from noon: 10:00 tomorrow is 22 hours away, a day less two hours, and 21:00 is 33
    // hours away, a day plus nine.
    const double tomorrow = scheduled[0]["fire_time_unix"].get<double>() - now;
    EXPECT_GE(tomorrow, day - 2 * 3600.0);
    EXPECT_LE(tomorrow, day + 9 * 3600.0);
    const double inThreeDays = scheduled[1]["fire_time_unix"].get<double>() - now;
    // 11:00 in three days is one hour short of three full days, and 20:00 is eight hours past
    // them.
    EXPECT_GE(inThreeDays, 3 * day - 3600.0);
    EXPECT_LE(inThreeDays, 3 * day + 8 * 3600.0);
    // This schedule has a fixed time and no window, so the exact value can be compared.
    EXPECT_EQ(scheduled[2]["fire_time"], "2026-01-08T10:30:00");
    for (const auto& notification : scheduled)
    {
        EXPECT_EQ(notification["channel"], "General");
        EXPECT_FALSE(notification["title"].get<std::string>().empty());
        EXPECT_FALSE(notification["text"].get<std::string>().empty());
    }
    World::Get().Pause(false);
    EXPECT_EQ(File()["scheduled"].size(), 0u);
}

TEST_F(UserNotifications, EachUnlockingUpgradeGetsItsOwnNotificationOnTheUpgradesChannel)
{
    m_Manager->PlayerResponse_AllowNotifications();
    // Writes to the device directly, with no pause needed. The order of the list is kept in the
    // file.
    m_Manager->ScheduleUpgradeNotifications({{"Jukebox", 600.5}, {"Counters", 7200.0}});
    const nlohmann::json scheduled = File()["scheduled"];
    ASSERT_EQ(scheduled.size(), 2u);
    const double now = Clock::UnixSecondsPrecise();
    EXPECT_EQ(scheduled[0]["channel"], "Upgrades");
    EXPECT_NE(scheduled[0]["text"].get<std::string>().find("Jukebox"), std::string::npos);
    // The fraction of a second is dropped: 600.5 becomes 600. The exact comparison relies on the
    // clock not moving between scheduling and this reading.
    EXPECT_DOUBLE_EQ(scheduled[0]["fire_time_unix"].get<double>() - now, 600.0);
    EXPECT_EQ(scheduled[1]["channel"], "Upgrades");
    EXPECT_DOUBLE_EQ(scheduled[1]["fire_time_unix"].get<double>() - now, 7200.0);
}

// One row for the two prompt tests. m_bReRequest selects which of them is run.
struct PromptCase
{
    const char* m_sName;
    bool m_bReRequest; // declined before
    // In order, as the rows use them: the current tier, the tier when last asked, the seconds
    // since the player started and the seconds since the last request.
    sPromptFacts m_Facts;
    bool m_bPasses;
};

TEST(NotificationPromptRules, ThePromptAppearsOnlyWhenItsRulesAllow)
{
    constexpr std::int64_t DAY = 86400;
    // The first test needs tier 4, or tier 3 and a full day of play. After a refusal the player
    // must be five tiers further on, so 6 needs 11 and 8 needs 13, or two days must have passed,
    // 172800 seconds. The first test still applies then: tier 2 fails even after two days.
    const PromptCase cases[] = {
        {"tier index 3 in the first day", false, {3, 0, DAY - 1, 0}, false},
        {"tier index 3 after a day", false, {3, 0, DAY, 0}, true},
        {"tier index 4 at once", false, {4, 0, 0, 0}, true},
        {"declined at 6, now 10, a day later", true, {10, 6, 0, DAY}, false},
        {"declined at 6, now 11", true, {11, 6, 0, DAY}, true},
        {"declined at 6, two days later", true, {6, 6, 0, 172800}, true},
        {"declined at 6, a second short of two days", true, {6, 6, 0, 172799}, false},
        {"two days later but the first test fails", true, {2, 2, 0, 172800}, false},
        {"a rate-me request at tier 8 moves the bar to 13", true, {12, 8, 0, DAY}, false},
        {"... and 13 passes", true, {13, 8, 0, DAY}, true},
    };
    // Default values, so the limits in the table are tied to the defaults of this type.
    const cNotificationVariables vars;
    for (const PromptCase& c : cases)
    {
        // Reset for each row, so that no row passes because of a queued prompt.
        bool queued = false;
        const bool passes = c.m_bReRequest
                                ? cLocalNotificationRules::ReRequestPasses(c.m_Facts, vars, queued)
                                : cLocalNotificationRules::FirstRequestPasses(c.m_Facts, vars, queued);
        EXPECT_EQ(passes, c.m_bPasses) << c.m_sName;
    }
    // A queued prompt passes the first test once.
    bool queued = true;
    // These facts fail the tier test by themselves, so only the queue lets them pass. The last
    // check repeats them without it.
    EXPECT_TRUE(cLocalNotificationRules::FirstRequestPasses({0, 0, 0, 0}, vars, queued));
    EXPECT_FALSE(queued);
    EXPECT_FALSE(cLocalNotificationRules::FirstRequestPasses({0, 0, 0, 0}, vars, queued));
}

TEST_F(UserNotifications, ThePromptAsksOnlyBeforeAnAllowAndKeepsBothAnswers)
{
    // A new player at tier 0 in the first minute: not asked.
    EXPECT_FALSE(m_Manager->ShowLocalNotificationRequestPopup());
    // A refused check leaves the time of asking untouched, so it does not delay a later prompt.
    EXPECT_EQ(m_Manager->GetTimeLastAsked(), 0);
    // Three free gifts queue it once (m_GiftsBetweenRequests 3, 5, 8).
    auto* rules = dynamic_cast<cLocalNotificationRules*>(m_Manager->GetLocalNotificationRules());
    // The manager hands out its rules as a more general type, and the gift counter is reached only
    // through this cast.
    ASSERT_NE(rules, nullptr);
    for (int gift = 0; gift < 3; ++gift)
    {
        rules->SetFreeGiftGiven();
    }
    EXPECT_TRUE(rules->IsPopupQueued());
    EXPECT_TRUE(m_Manager->ShowLocalNotificationRequestPopup());
    // The time is stored when the prompt is shown and not when it is answered. The manager's value
    // and the stored one have to agree.
    EXPECT_EQ(m_Manager->GetTimeLastAsked(), static_cast<std::int32_t>(Clock::UnixSeconds()));
    EXPECT_EQ(Prefs::GetInt("LocalNotificationLastAsked", 0), m_Manager->GetTimeLastAsked());
    // The index has moved past the first gift limit, 3, so the next one to reach is 5.
    EXPECT_EQ(Prefs::GetInt("pref_notif_Index", -1), 1);

    m_Manager->PlayerResponse_DenyNotifications();
    EXPECT_EQ(Prefs::GetInt("LocalNotificationPermissions", 99), 0);
    m_Manager->PlayerResponse_AllowNotifications();
    // The second answer overwrites the first: 0 is denied and 1 is allowed.
    EXPECT_EQ(Prefs::GetInt("LocalNotificationPermissions", 99), 1);
    // Once allowed the prompt never shows again, whatever the rules say.
    for (int gift = 0; gift < 5; ++gift)
    {
        // Five gifts are enough to reach the next limit, so the refusal below comes from the
        // stored permission and not from a missing queue entry.
        rules->SetFreeGiftGiven();
    }
    EXPECT_FALSE(m_Manager->ShowLocalNotificationRequestPopup());
}

TEST_F(UserNotifications, AllowingWhileTheSwitchIsOffOffersTheSettingsOnce)
{
    // The player allows notifications in the game while the device's own switch is off, so
    // permission alone would show nothing.
    NativeServices::Device().SetNotificationsEnabled(false);
    m_Manager->PlayerResponse_AllowNotifications();
    m_Manager->PlayerResponse_AllowNotifications(); // already allowed: no second check
    EXPECT_EQ(m_Manager->LastOsCheck(), -1);        // the check waits a frame
    Frames(1);
    // -1 meant not checked yet; 0 means checked and found off.
    EXPECT_EQ(m_Manager->LastOsCheck(), 0);
    // The alert is handled on the device's side, so the test waits for that work to finish and
    // then gives the game two frames before counting.
    NativeServices::Device().WaitUntilIdle(std::chrono::seconds(5));
    Frames(2);
    const auto alerts = NativeServices::Device().ShownAlerts();
    // Two allow calls lead to a single dialog. The check is fatal because the next line reads the
    // first entry.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].m_Dialog.m_sTitle, "Notifications");
    EXPECT_EQ(Main::ZovApp->m_LastNativeMessageType, ZovApp::eNativeMessageType::NATIVE_MESSAGE_GO_TO_SETTINGS);
}
} // namespace
