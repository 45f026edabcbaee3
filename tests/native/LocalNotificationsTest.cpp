/*
 * Tests the store of local notifications, which keeps channels, scheduled and displayed entries in
 * a JSON file. A channel must be registered before SendNotification accepts an entry and returns
 * its id; Deliver then moves entries whose time has come from scheduled to displayed. The fixture
 * fixes the clock and the zone so that times can be compared exactly, and a second object on the
 * same path plays the part of a restart.
 */
#include "native/LocalNotifications.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class LocalNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::SetTimeZone("UTC");
        Clock::Set(1'767'268'800.0); // 2026-01-01 12:00:00 UTC
    }
    void TearDown() override
    {
        // The switch acts on the whole process. A test stopped between turning it on and off would
        // otherwise make later writes fail as well.
        Files::SetFailBeforeRenameForTests(false);
        Clock::UseSystem();
        Clock::SetTimeZone("");
    }

    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value. The
    // text is tested first, so a missing file is reported and never dereferenced.
    nlohmann::json ReadFile() const
    {
        nlohmann::json data;
        std::string error;
        auto text = Files::ReadText(m_sPath);
        EXPECT_TRUE(text && Json::Parse(*text, data, error)) << error;
        return data;
    }

    // The fire time counts from the clock at the moment of the call: 3600 at the fixture's
    // 12:00:00 gives 13:00:00.
    static PostedNotification Make(const std::string& title, double secondsFromNow)
    {
        PostedNotification n;
        n.m_sTitle = title;
        n.m_sText = "Your cakes are ready!";
        n.m_sSmallIcon = LocalNotifications::SMALL_ICON;
        n.m_sLargeIcon = "cakeshop:mipmap/app_icon";
        n.m_Color = {0.2f, 0.71f, 0.9f, 1.0f};
        n.m_FireTime = Clock::Now().AddSeconds(secondsFromNow);
        return n;
    }

    TempFolder m_Folder;
    // Built from m_Folder, so it must stay declared after it; members are initialised in order of
    // declaration.
    std::string m_sPath = m_Folder.File("notifications.json");
};

TEST_F(LocalNotificationsTest, SendKeepsTheNotificationInTheFileAndCancelAllEmptiesIt)
{
    {
        LocalNotifications notifications(m_sPath);
        notifications.RegisterNotificationChannel({"General", "General", "Shop news", 4});
        EXPECT_EQ(notifications.SendNotification(Make("Come back!", 3600), "General"), 1);
        EXPECT_EQ(notifications.SendNotification(Make("Upgrade done", 60), "General"), 2);
    }
    nlohmann::json data = ReadFile();
    ASSERT_EQ(data["scheduled"].size(), 2u);
    // Entries stay in the order they were sent, not by fire time: the first is due in an hour, the
    // second in a minute.
    EXPECT_EQ(data["scheduled"][0]["small_icon"], "notification_small");
    EXPECT_EQ(data["scheduled"][0]["fire_time"], "2026-01-01T13:00:00");
    EXPECT_EQ(data["channels"][0]["importance"], 4);
    // The file is written under a temporary name and then renamed, so nothing may be left of the
    // first step.
    EXPECT_FALSE(Files::Exists(m_sPath + ".tmp"));

    // A restart finds what the device kept.
    LocalNotifications again(m_sPath);
    ASSERT_EQ(again.Scheduled().size(), 2u);
    EXPECT_EQ(again.Scheduled()[1].m_sTitle, "Upgrade done");
    // Numbering goes on from the stored state. Starting again at 1 would give the id of an entry
    // still scheduled.
    EXPECT_EQ(again.SendNotification(Make("Third", 10), "General"), 3);
    again.CancelAllNotifications();
    data = ReadFile();
    EXPECT_TRUE(data["scheduled"].empty());
    EXPECT_TRUE(data["displayed"].empty());
    EXPECT_EQ(data["channels"].size(), 1u); // channels stay registered
}

TEST_F(LocalNotificationsTest, AWriteCutShortLeavesThePreviousFile)
{
    LocalNotifications notifications(m_sPath);
    notifications.RegisterNotificationChannel({"General", "General", "", 3});
    notifications.SendNotification(Make("Kept", 60), "General");
    const std::string before = *Files::ReadText(m_sPath);
    // From here a write stops just before the rename, as in a crash: the new text never takes the
    // place of the old.
    Files::SetFailBeforeRenameForTests(true);
    notifications.SendNotification(Make("Lost in the crash", 60), "General");
    Files::SetFailBeforeRenameForTests(false);
    EXPECT_EQ(*Files::ReadText(m_sPath), before);
}

TEST_F(LocalNotificationsTest, UnregisteredChannelIsNotPosted)
{
    LocalNotifications notifications(m_sPath);
    Log::Capture capture;
    // Refused with -1 and a log line, and nothing is scheduled.
    EXPECT_EQ(notifications.SendNotification(Make("Nowhere", 60), "Upgrades"), -1);
    EXPECT_TRUE(capture.Contains("no channel Upgrades"));
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownWhenTheClockPasses)
{
    LocalNotifications notifications(m_sPath);
    notifications.RegisterNotificationChannel({"General", "General", "", 3});
    notifications.SendNotification(Make("Soon", 60), "General");
    notifications.SendNotification(Make("Later", 7200), "General");
    // It is 12:00:00 and the entries are due at 12:01:00 and 14:00:00, so none is shown. One
    // minute later the first is due to the second, and the other stays scheduled.
    EXPECT_EQ(notifications.Deliver(Clock::UtcNow()), 0);
    Clock::Advance(60);
    EXPECT_EQ(notifications.Deliver(Clock::UtcNow()), 1); // at its fire time exactly
    ASSERT_EQ(notifications.Displayed().size(), 1u);
    EXPECT_EQ(notifications.Displayed()[0].m_sTitle, "Soon");
    // Delivery itself updates the file; the object is still alive here.
    EXPECT_EQ(ReadFile()["displayed"].size(), 1u);
}

TEST_F(LocalNotificationsTest, UnreadableFileIsMovedAsideAndTheDeviceStartsEmpty)
{
    const struct
    {
        const char* m_sText;
        bool m_bMovedAside; // well-formed JSON with odd values is read (the odd parts skipped), not moved
    } cases[] = {{"{ not json", true},
                 {"[1,2,3]", true},
                 {R"({"next_id": "x", "channels": [5, {"id": 3}], "scheduled": [{"title": 1}]})", false}};
    for (const auto& c : cases)
    {
        // Without this the third case would find the .bad file of the second. Removing a file that
        // is not there is no error, so the first pass works too.
        std::filesystem::remove(m_sPath + ".bad");
        ASSERT_TRUE(Files::WriteAtomic(m_sPath, std::string(c.m_sText)));
        LocalNotifications notifications(m_sPath);
        EXPECT_EQ(Files::Exists(m_sPath + ".bad"), c.m_bMovedAside) << c.m_sText;
        EXPECT_TRUE(notifications.Channels().empty()) << c.m_sText;
        EXPECT_TRUE(notifications.Scheduled().empty()) << c.m_sText;
        notifications.RegisterNotificationChannel({"General", "General", "", 3});
        // Id 1 in the third case shows that the text "x" stored as next_id is ignored and
        // numbering starts afresh.
        EXPECT_EQ(notifications.SendNotification(Make("Fresh", 60), "General"), 1) << c.m_sText;
    }
}
} // namespace
