#include "native/NativeServices.h"

#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Pairs each answer with the index of the frame that delivered it, so a test can check the timing
// as well as the text.
class AnswerLog : public Component
{
public:
    void Awake() override
    {
        RegisterMessage("onNativeAlertCallback", [this](const std::string& answer)
                        { m_Frames.emplace_back(World::Get().FrameIndex(), answer); });
    }
    std::vector<std::pair<long long, std::string>> m_Frames;
};

class NativeServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Settings::Clear();
        // Kept before the path is redirected, so that TearDown can put it back; otherwise later
        // tests would still point at this test's folder.
        m_sOldPersistent = Paths::Persistent();
        Paths::SetPersistent(m_Folder.Path());
    }
    void TearDown() override
    {
        NativeServices::Stop();
        World::Reset();
        Settings::Clear();
        Paths::SetPersistent(m_sOldPersistent);
    }

    TempFolder m_Folder;
    std::string m_sOldPersistent;
};

TEST_F(NativeServicesTest, HeadlessAlertIsAnsweredAtTheSameFrameEveryRun)
{
    NativeServices::Options options;
    options.m_bHeadless = true;
    NativeServices::Start(options);
    auto* log = World::Get().CreateScene("Test")->CreateObject("ZovApp")->AddComponent<AnswerLog>();

    World::Get().Frame(0.016f); // frame 1: the game queues an alert
    // Set before the dialog is queued, because the answer may be taken as soon as the alert shows.
    NativeServices::SetNextAlertAnswer(1);
    AlertDialog dialog;
    dialog.m_sTitle = "Notifications";
    dialog.m_Buttons = {{AlertButton::BUTTON_NEGATIVE, "Not Now", "0"},
                        {AlertButton::BUTTON_POSITIVE, "Settings", "1"}};
    JavaBridge& bridge = NativeServices::Bridge();
    // The lambda runs later on the UI thread, so it takes its own copy of the dialog.
    bridge.RunOnUiThread([&bridge, dialog] { bridge.ShowAlertDialog(dialog); });

    World::Get().Frame(0.016f); // frame 2 waits for the UI thread; the answer is sent
    World::Get().Frame(0.016f); // frame 3 delivers it
    ASSERT_EQ(log->m_Frames.size(), 1u);
    // Frame 1 has already passed when the alert is queued, frame 2 sends the answer and frame 3
    // delivers it, which gives the pair {3, "1"}.
    EXPECT_EQ(log->m_Frames[0], (std::pair<long long, std::string>{3, "1"}));
}

TEST_F(NativeServicesTest, StartsEveryStandInWithFilesInTheDataFolder)
{
    Settings::Set("native.journal", "1");
    NativeServices::Start();
    EXPECT_TRUE(NativeServices::IsRunning());
    EXPECT_TRUE(NativeServices::Adverts().IsLoaded());

    // One call per service, so that each has something to write before its file is looked for.
    NativeServices::Analytics().Initialize();
    NativeServices::Crashes().Log("started");
    NativeServices::Notifications().RegisterNotificationChannel({"General", "General", "", 3});
    NativeServices::Bridge().RemoveSplash();
    NativeServices::Adverts().PreInit("AdFrameworkManager");
    EXPECT_TRUE(Files::Exists(m_Folder.File("analytics.jsonl")));
    EXPECT_TRUE(Files::Exists(m_Folder.File("crashes.jsonl")));
    EXPECT_TRUE(Files::Exists(m_Folder.File("notifications.json")));
    EXPECT_TRUE(Files::Exists(m_Folder.File("native_journal.jsonl")));
    EXPECT_TRUE(Files::Exists(m_Folder.File("adsim_journal.jsonl")));

    const nlohmann::json dump = NativeServices::DumpState();
    EXPECT_EQ(dump["running"], true);
    EXPECT_EQ(dump["adverts"]["state"]["object"], "AdFrameworkManager");
    EXPECT_EQ(dump["notifications"]["channels"].size(), 1u);

    NativeServices::Stop();
    EXPECT_FALSE(NativeServices::IsRunning());
    // The dump can still be asked for after Stop and then reports that nothing runs.
    EXPECT_EQ(NativeServices::DumpState()["running"], false);
}

TEST_F(NativeServicesTest, GameRunsWithoutTheAdvertLibrary)
{
    Log::Capture capture;
    NativeServices::Options options;
    // A library that fails to load does not stop Start: one log line tells of it, and showing a
    // video just returns false.
    options.m_sAdLibrary = "libnosuchadverts.so";
    NativeServices::Start(options);
    EXPECT_TRUE(capture.Contains("runs without adverts"));
    EXPECT_FALSE(NativeServices::Adverts().IsLoaded());
    EXPECT_FALSE(NativeServices::Adverts().ShowRewardedVideo("Spinner", "Spinner"));
    World::Get().Frame(0.016f);
}

TEST_F(NativeServicesTest, UseBeforeStartIsLoggedAndStillWorks)
{
    Log::Capture capture;
    // No Start came first: asking for the bridge starts the services itself, as IsRunning shows
    // below.
    EXPECT_EQ(NativeServices::Bridge().SdkInt(), 33);
    EXPECT_TRUE(capture.Contains("used before NativeServices::Start"));
    EXPECT_TRUE(NativeServices::IsRunning());
}

TEST_F(NativeServicesTest, AdvertConfigurationSettingReachesTheLibrary)
{
    // Only rewarded adverts lose their fill. The interstitial can still be shown, which proves
    // that the setting was read and not that adverts are off as a whole.
    Settings::Set("adsim.config", R"({"rewarded": {"fill": false}})");
    NativeServices::Start();
    AdLibrary& adverts = NativeServices::Adverts();
    adverts.Init("AdFrameworkManager", "{}", "id");
    EXPECT_FALSE(adverts.CanShowRewardedVideo("Spinner"));
    EXPECT_TRUE(adverts.CanShowInterstitial("TestAd"));
}
} // namespace
