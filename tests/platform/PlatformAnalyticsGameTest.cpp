// The platform's answers reaching analytics in the real game: the tracking-permission answer once
// per install in both services, and the player's notification choices.

#include "core/Main.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "native/AnalyticsRecorder.h"
#include "native/NativeServices.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlatformAnalyticsGame : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(StartSession());
        m_Recorder = dynamic_cast<AnalyticsRecorder*>(&NativeServices::Analytics());
        ASSERT_NE(m_Recorder, nullptr);
    }

    // The names of the design events sent that begin with the prefix, oldest first.
    std::vector<std::string> DesignEvents(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& line : m_Recorder->LinesOf("NewDesignEvent"))
        {
            const std::string name = line.value("name", "");
            if (name.rfind(prefix, 0) == 0 && !line.contains("dropped"))
            {
                names.push_back(name);
            }
        }
        return names;
    }

    std::vector<std::string> TrackingChoices() const
    {
        std::vector<std::string> choices;
        for (const auto& line : m_Recorder->LinesOf("LogEvent"))
        {
            if (line.value("name", "") == "att_tracking")
            {
                choices.push_back(line["parameters"].value("s_choice", ""));
            }
        }
        return choices;
    }

    static void PollEnded(const std::string& answer)
    {
        World::Get().SendMessage("PrivacyHelper", "OnTrackingAuthorizationPollEnded", answer);
    }

    AnalyticsRecorder* m_Recorder = nullptr;
};

TEST_F(PlatformAnalyticsGame, TheTrackingAnswerIsRecordedOncePerInstallInBothServices)
{
    // Texts that are not one known letter report nothing.
    for (const char* ignored : {"", "AD", "x", "a"})
    {
        PollEnded(ignored);
    }
    EXPECT_TRUE(DesignEvents("ATTracking:").empty());
    EXPECT_TRUE(TrackingChoices().empty());

    PollEnded("A");
    PollEnded("D"); // later answers are not recorded again
    Frames(2);
    EXPECT_EQ(DesignEvents("ATTracking:"), std::vector<std::string>{"ATTracking:Choice:Enabled"});
    EXPECT_EQ(TrackingChoices(), std::vector<std::string>{"enabled"});
    EXPECT_EQ(Prefs::GetInt("ATTRACKING_EVENT_ONCE", 0), 1);
    EXPECT_EQ(Prefs::GetInt("ATTRACKING_FIREBASE_EVENT_ONCE", 0), 1);

    ASSERT_TRUE(RestartSession());
    m_Recorder = dynamic_cast<AnalyticsRecorder*>(&NativeServices::Analytics());
    ASSERT_NE(m_Recorder, nullptr);
    PollEnded("r");
    Frames(2);
    EXPECT_TRUE(DesignEvents("ATTracking:").empty()) << "once per install, not per run";
}

TEST_F(PlatformAnalyticsGame, TheNotificationChoicesAreReported)
{
    cUserNotificationManager* notifications = Main::UserNotificationManager;
    ASSERT_NE(notifications, nullptr);
    notifications->PlayerResponse_DenyNotifications();
    EXPECT_EQ(DesignEvents("Notification:"), std::vector<std::string>{"Notification:Choice:Ignored"});

    // Allowed with the OS switch off: reported as disabled a frame later.
    NativeServices::Device().SetNotificationsEnabled(false);
    notifications->PlayerResponse_AllowNotifications();
    ASSERT_TRUE(RunUntil([&] { return DesignEvents("Notification:").size() == 2; }, 1.0f));
    EXPECT_EQ(DesignEvents("Notification:").back(), "Notification:Choice:Disabled");
    notifications->PlayerResponse_AllowNotifications(); // already allowed: no second report
    Frames(5);
    EXPECT_EQ(DesignEvents("Notification:").size(), 2u);

    // Declined, then allowed with the switch on.
    notifications->PlayerResponse_DenyNotifications();
    NativeServices::Device().SetNotificationsEnabled(true);
    notifications->PlayerResponse_AllowNotifications();
    ASSERT_TRUE(RunUntil([&] { return DesignEvents("Notification:").size() == 4; }, 1.0f));
    EXPECT_EQ(DesignEvents("Notification:"),
              (std::vector<std::string>{"Notification:Choice:Ignored", "Notification:Choice:Disabled",
                                        "Notification:Choice:Ignored", "Notification:Choice:Enabled"}));
}
} // namespace
