/*
 * Exercises the desktop bridge that stands in for the device: alert dialogs, facts read from
 * settings, sharing, scripted Java failures, the time zone and cutout changes. An alert starts as
 * a step on the bridge's UI thread and its answer then waits for a World frame, which runs the
 * receiver's handler on the test thread. So the alert tests show a dialog, wait until the bridge
 * is idle, run a frame and only then look at the answers. World, Settings, Clock and Paths are
 * shared by the whole process, so the fixture resets them around each test, and settings go in
 * before the bridge is built.
 */
#include "native/desktop/DesktopBridge.h"

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Stands for the app shell: receives alert answers by name, noting the thread they arrive on.
class AlertReceiver : public Component
{
public:
    void Awake() override
    {
        RegisterMessage("onNativeAlertCallback",
                        [this](const std::string& answer)
                        {
                            // Neither vector has a lock: the handler is expected to run inside
                            // Frame, on the thread that later reads them. Both grow together, so
                            // the same index in each belongs to the same answer.
                            m_Answers.push_back(answer);
                            m_Threads.push_back(std::this_thread::get_id());
                        });
    }
    std::vector<std::string> m_Answers;
    std::vector<std::thread::id> m_Threads;
};

// Builds a dialog with two possible answers. The third value of each button is the text that comes
// back, so OK gives "1" and Not Now gives "0".
AlertDialog TwoButtons(const std::string& title)
{
    AlertDialog dialog;
    dialog.m_sTitle = title;
    dialog.m_sMessage = "A new version is available. Update now?";
    dialog.m_Buttons = {{AlertButton::BUTTON_NEGATIVE, "Not Now", "0"},
                        {AlertButton::BUTTON_POSITIVE, "OK", "1"}};
    dialog.m_bCancelable = false;
    // Same text as the Not Now button, so a "0" in a test means either that button or a dismissal.
    dialog.m_sCancelAnswer = "0";
    return dialog;
}

class DesktopBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Settings::Clear();
        // Saved before the next line replaces it; the other way round TearDown would restore the
        // temporary folder.
        m_sOldPersistent = Paths::Persistent();
        Paths::SetPersistent(m_Folder.Path());
    }
    // gtest runs this even when an ASSERT ends the test early, which is why the shared state is
    // put back here and not at the end of each test.
    void TearDown() override
    {
        World::Reset();
        Settings::Clear();
        Clock::SetTimeZone("");
        Paths::SetPersistent(m_sOldPersistent);
    }

    // Shows a dialog the way the game must: from a step on the UI thread.
    void Show(DesktopBridge& bridge, const AlertDialog& dialog)
    {
        // The dialog is captured by copy because callers pass temporaries that may be gone when
        // the step runs. The bridge is captured by reference and must outlive the step.
        bridge.RunOnUiThread([&bridge, dialog] { bridge.ShowAlertDialog(dialog); });
    }

    // The pointer is for use within one test, since TearDown resets the world that holds the
    // component.
    AlertReceiver* MakeReceiver()
    {
        return World::Get().CreateScene("Test")->CreateObject("ZovApp")->AddComponent<AlertReceiver>();
    }

    // A fixture object is built for each test, so each gets its own folder. As a member it
    // outlives TearDown, and the persistent path never points at a folder already removed.
    TempFolder m_Folder;
    std::string m_sOldPersistent;
};

TEST_F(DesktopBridgeTest, AlertAnswerArrivesAsMessageOnTheMainThreadAfterAFrame)
{
    AlertReceiver* receiver = MakeReceiver();
    DesktopBridge bridge;
    bridge.SetAlertDelay(0ms);
    bridge.SetNextAlertAnswer(1);
    Show(bridge, TwoButtons("New Version"));
    // The five seconds are an upper limit, not a pause. ASSERT stops the test here because the
    // checks below mean nothing while the UI thread is still working.
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    EXPECT_TRUE(receiver->m_Answers.empty()); // only the engine's frame delivers it
    World::Get().Frame(0.1f);
    ASSERT_EQ(receiver->m_Answers, (std::vector<std::string>{"1"}));
    // The dialog was shown on the UI thread, yet the handler ran on the thread that called Frame.
    EXPECT_EQ(receiver->m_Threads.front(), std::this_thread::get_id());

    // The scripted answer held for one dialog; the next gets the default, the dismissing "0".
    Show(bridge, TwoButtons("Again"));
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    World::Get().Frame(0.1f);
    EXPECT_EQ(receiver->m_Answers, (std::vector<std::string>{"1", "0"}));

    const auto alerts = bridge.ShownAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].m_Dialog.m_sTitle, "New Version");
    EXPECT_EQ(alerts[0].m_sAnswer, "1");
    EXPECT_FALSE(alerts[1].m_bOpen);
}

// Held answers wait for ReleaseAnswers (the headless frame's start), each handed on once; a step
// queued after the bridge was found idle is waited for again.
TEST_F(DesktopBridgeTest, HeldAnswersGoOutOnReleaseOnlyAndIdleWaitsForEveryNewStep)
{
    AlertReceiver* receiver = MakeReceiver();
    DesktopBridge bridge;
    bridge.SetAlertDelay(0ms);
    bridge.SetHoldAnswers(true);
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    // An early release is not saved up: the answer to the dialog shown further down is still held.
    bridge.ReleaseAnswers(); // nothing held yet
    World::Get().Frame(0.1f);
    EXPECT_TRUE(receiver->m_Answers.empty());

    // Atomic because the UI thread writes it and the test thread reads it.
    std::atomic<bool> ran = false;
    bridge.RunOnUiThread(
        [&ran]
        {
            // Keeps the step busy while the test is already waiting. A wait that trusted the
            // earlier idle result would return with ran still false.
            std::this_thread::sleep_for(50ms);
            ran = true;
        });
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    EXPECT_TRUE(ran);

    bridge.SetNextAlertAnswer(1);
    Show(bridge, TwoButtons("Held"));
    // A held answer does not count as unfinished work, so the bridge becomes idle with the answer
    // still inside.
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    World::Get().Frame(0.1f);
    EXPECT_TRUE(receiver->m_Answers.empty()); // held
    bridge.ReleaseAnswers();
    World::Get().Frame(0.1f);
    EXPECT_EQ(receiver->m_Answers, (std::vector<std::string>{"1"}));
    bridge.ReleaseAnswers();
    World::Get().Frame(0.1f);
    EXPECT_EQ(receiver->m_Answers, (std::vector<std::string>{"1"}));
}

// The script asks for 1, but the only button carries "0", and "0" is what arrives.
TEST_F(DesktopBridgeTest, OneButtonAlertAnswersWithItsOnlyButtonWhateverIsScripted)
{
    AlertReceiver* receiver = MakeReceiver();
    DesktopBridge bridge;
    bridge.SetAlertDelay(0ms);
    AlertDialog dialog;
    dialog.m_sTitle = "New Version";
    dialog.m_Buttons = {{AlertButton::BUTTON_POSITIVE, "OK", "0"}};
    bridge.SetNextAlertAnswer(1);
    Show(bridge, dialog);
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    World::Get().Frame(0.1f);
    EXPECT_EQ(receiver->m_Answers, (std::vector<std::string>{"0"}));
}

// Unlike SetNextAlertAnswer, which covers one dialog, the setting applies to both. The two answers
// are equal, so the order is read from the titles, and one frame is enough to deliver both.
TEST_F(DesktopBridgeTest, AlertsQueuedTogetherAreShownAndAnsweredInOrder)
{
    AlertReceiver* receiver = MakeReceiver();
    Settings::Set("device.alert_answer", "1"); // the default answer comes from the settings
    DesktopBridge bridge;
    bridge.SetAlertDelay(0ms);
    Show(bridge, TwoButtons("first"));
    Show(bridge, TwoButtons("second"));
    ASSERT_TRUE(bridge.WaitUntilIdle(5s));
    World::Get().Frame(0.1f);
    EXPECT_EQ(receiver->m_Answers, (std::vector<std::string>{"1", "1"}));
    const auto alerts = bridge.ShownAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].m_Dialog.m_sTitle, "first");
    EXPECT_EQ(alerts[1].m_Dialog.m_sTitle, "second");
}

// The call comes straight from the test thread. It throws before the dialog is recorded, so the
// list of shown alerts stays empty.
TEST_F(DesktopBridgeTest, DialogOffTheUiThreadIsAJavaFailure)
{
    DesktopBridge bridge;
    EXPECT_THROW(bridge.ShowAlertDialog(TwoButtons("wrong thread")), JavaException);
    EXPECT_TRUE(bridge.ShownAlerts().empty());
}

TEST_F(DesktopBridgeTest, StoppingWithADialogOnScreenSendsNoAnswer)
{
    // Created outside the inner block so that it is still there to receive an answer after the
    // bridge has been destroyed.
    AlertReceiver* receiver = MakeReceiver();
    {
        DesktopBridge bridge;
        // A minute's delay keeps the dialog open until the closing brace destroys the bridge.
        bridge.SetAlertDelay(std::chrono::milliseconds(60'000));
        Show(bridge, TwoButtons("left open"));
        // The dialog is up once the step started; the bridge then goes while it waits. The UI thread
        // gets there in its own time: the limit is one that only a hang reaches.
        const auto limit = std::chrono::steady_clock::now() + 30s;
        // Polls for the dialog to appear instead of waiting for idle, because the bridge has to be
        // caught while the answer is pending.
        while (bridge.ShownAlerts().empty() && std::chrono::steady_clock::now() < limit)
        {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(bridge.ShownAlerts().size(), 1u);
    }
    World::Get().Frame(0.1f);
    EXPECT_TRUE(receiver->m_Answers.empty());
}

TEST_F(DesktopBridgeTest, DeviceFactsComeFromSettings)
{
    Settings::Set("device.safe_area", "90,40,0,0");
    Settings::Set("device.window_size", "1440x3040");
    Settings::Set("device.dpi", "560");
    Settings::Set("device.installed_apps", "com.example.one, com.example.two");
    Settings::Set("device.notifications_enabled", "0");
    DesktopBridge bridge;
    // The four numbers fill SafeInsets in order, the first being m_iTop.
    EXPECT_EQ(bridge.CutoutSafeInsets(), (SafeInsets{90, 40, 0, 0}));
    EXPECT_TRUE(bridge.HasNotch());
    EXPECT_EQ(bridge.DecorViewSize(), (PixelSize{1440, 3040}));
    EXPECT_EQ(bridge.ScreenSize(), (PixelSize{1440, 3040})); // follows the window unless set
    EXPECT_FLOAT_EQ(bridge.ScreenDpi(), 560.0f);
    // This name follows a comma and a space in the setting, so finding it shows that the blank is
    // not taken as part of the name.
    EXPECT_TRUE(bridge.HasLaunchIntentForPackage("com.example.two"));
    EXPECT_FALSE(bridge.HasLaunchIntentForPackage("com.example.three"));
    EXPECT_FALSE(bridge.AreNotificationsEnabled());
}

// Covers too few numbers, text for numbers, a negative inset, a wrong separator and a zero width.
// Both values are checked in each case: a bad entry gives zero insets or 1080 by 1920, and the
// setting left unset has the same default.
TEST_F(DesktopBridgeTest, BadDeviceSettingsFallBackWithALogLine)
{
    const struct
    {
        const char* m_sKey;
        const char* m_sValue;
    } cases[] = {{"device.safe_area", "10,20,30"},
                 {"device.safe_area", "a,b,c,d"},
                 {"device.safe_area", "-5,0,0,0"},
                 {"device.window_size", "1080*1920"},
                 {"device.window_size", "0x1920"}};
    for (const auto& c : cases)
    {
        // Drops the key of the previous case, so that one bad value is tested at a time.
        Settings::Clear();
        Settings::Set(c.m_sKey, c.m_sValue);
        Log::Capture capture;
        DesktopBridge bridge;
        // "1080*1920" holds the same numbers as the fallback size, so for that case the log line
        // is what shows the value was refused.
        EXPECT_TRUE(capture.Contains(c.m_sKey)) << c.m_sValue;
        EXPECT_EQ(bridge.CutoutSafeInsets(), SafeInsets{}) << c.m_sValue;
        EXPECT_EQ(bridge.DecorViewSize(), (PixelSize{1080, 1920})) << c.m_sValue;
        EXPECT_FALSE(bridge.HasNotch());
    }
}

TEST_F(DesktopBridgeTest, ShareSheetWritesTextAndDecodedImage)
{
    DesktopBridge bridge;
    // "iVBORw0KGgo=" is the PNG signature's first eight bytes.
    bridge.ShowShareSheet("Look at my shop", "Cake shop", std::string("iVBORw0KGgo="),
                          "https://example.com/app");
    const std::string folder = m_Folder.Path() + "/shared";
    auto image = Files::ReadBytes(folder + "/share.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    nlohmann::json share;
    std::string error;
    ASSERT_TRUE(Json::Parse(*Files::ReadText(folder + "/share.json"), share, error)) << error;
    EXPECT_EQ(share["title"], "Look at my shop");
    EXPECT_EQ(share["subject"], "Cake shop");
    EXPECT_EQ(share["url"], "https://example.com/app");
    EXPECT_EQ(share["image"], folder + "/share.png");

    // No image (or a broken one): the text is shared alone and the old picture goes.
    Log::Capture capture;
    // The capture starts after the first share, so the message can only come from this call. The
    // space and "!" are outside the Base64 alphabet.
    bridge.ShowShareSheet("Again", "Cake shop", std::string("not base64!"), "https://example.com/app");
    EXPECT_TRUE(capture.Contains("not valid Base64"));
    EXPECT_FALSE(Files::Exists(folder + "/share.png"));
    ASSERT_TRUE(Json::Parse(*Files::ReadText(folder + "/share.json"), share, error));
    EXPECT_TRUE(share["image"].is_null());
    // The share with the broken image is counted too.
    EXPECT_EQ(bridge.GetJournal().Count("ShowShareSheet"), 2);
}

// A failure can be scripted in two ways: by the setting, in place before the bridge is built, or
// by FailCall at run time, which can also lift one that came from the setting.
TEST_F(DesktopBridgeTest, FailingCallThrowsJavaExceptionAndIsJournalled)
{
    Settings::Set("device.java_fail", "DefaultTimeZoneId");
    DesktopBridge bridge;
    EXPECT_THROW(bridge.DefaultTimeZoneId(), JavaException);
    bridge.FailCall("DefaultTimeZoneId", false);
    bridge.FailCall("AreNotificationsEnabled");
    EXPECT_NO_THROW(bridge.DefaultTimeZoneId());
    EXPECT_THROW(bridge.AreNotificationsEnabled(), JavaException);
    // The journal keeps a call that threw, marked as failed, so a test can tell it was attempted.
    auto last = bridge.GetJournal().Last("AreNotificationsEnabled");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_Args["failed"], true);
}

// The zone is set after the bridge is built, so it has to be read at each call and not once at
// construction. Without a set zone the id depends on the machine, hence the check only that there
// is one.
TEST_F(DesktopBridgeTest, TimeZoneFollowsTheDeviceClock)
{
    DesktopBridge bridge;
    Clock::SetTimeZone("Europe/Paris");
    EXPECT_EQ(bridge.DefaultTimeZoneId(), "Europe/Paris");
    Clock::SetTimeZone("");
    EXPECT_FALSE(bridge.DefaultTimeZoneId().empty());
}

TEST_F(DesktopBridgeTest, CutoutChangeReachesTheDisplayListener)
{
    DesktopBridge bridge;
    int changes = 0;
    ASSERT_TRUE(bridge.RegisterDisplayListener([&](int) { ++changes; }));
    bridge.SetCutoutSafeInsets(SafeInsets{120, 0, 0, 0});
    // Read straight after the setter with no wait or frame: the listener runs before
    // SetCutoutSafeInsets returns.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bridge.CutoutSafeInsets().m_iTop, 120);
    bridge.UnregisterDisplayListener();
    bridge.SetCutoutSafeInsets(SafeInsets{});
    EXPECT_EQ(changes, 1);
}
} // namespace
