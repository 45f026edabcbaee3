#pragma once
// The device behind the Java bridge on a desktop: the activity, the system services and Android's
// user-interface thread, simulated faithfully enough that the game's own platform code runs as on a
// phone. Device facts come from settings read when the bridge is made (main thread):
//   "device.safe_area"              "0,0,0,0"   cut-out insets top,bottom,left,right in pixels
//   "device.window_size"            "1080x1920" the activity window (decor view)
//   "device.screen_size"            the window  the engine's screen size
//   "device.dpi"                    "420"       screen density
//   "device.sdk_int"                "33"        Android API level
//   "device.installed_apps"         ""          comma list of package names with a launch intent
//   "device.notifications_enabled"  "1"         the OS notification switch for this app
//   "device.has_vibrator"           "0"
//   "device.app_icon"               "cakeshop:mipmap/app_icon"
//   "device.alert_answer"           "0"         answer of alerts nobody scripted (see below)
//   "device.alert_delay_ms"         "250"       how long a dialog stays up before it is answered
//   "device.java_fail"              ""          comma list of operation names that throw JavaException
//
// Addresses (OpenUrl) are journalled; with the setting "device.open_urls" at "1" (the window's
// default) an http or https address is also handed to the desktop's opener (xdg-open, started
// without a shell); any other address, and every address in a headless run, is only recorded.
//
// Alerts: RunOnUiThread steps run in order on one worker thread standing for Android's UI thread. A
// dialog shown there is logged, stays "on screen" for the delay, then one of its buttons is pressed:
// the button whose answer text is the scripted answer (SetNextAlertAnswer, the headless driver's
// `alert-answer 0|1`; each scripted answer applies to one dialog, in the order given, so two alerts
// queued back to back take two answers; then the default returns), else the
// positive button, else the first. The default answer is 0: the dismissing button that every alert
// has, so an unscripted run never wanders into the store or the OS settings. A one-button alert
// answers with its only button whatever is scripted, as a person can press nothing else.
// In the window without a script the person at the desktop answers: the dialog shows as an SDL
// message box (SetWindowPresenter), unless an answer was scripted for it.
// The answer goes out with World::SendMessage from the UI thread; the engine delivers it on the main
// thread at the start of a later frame.
//
// The share sheet writes what would be shared to Paths::Persistent() + "/shared/": "share.json" (title,
// subject, address and the image's path or null) and "share.png" (the decoded image).
//
// Every call is journalled (source "bridge"), with the operation's name as the call.

#include "native/JavaBridge.h"
#include "native/Journal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class DesktopBridge : public JavaBridge
{
public:
    // A dialog that has been shown, and its answer once given.
    struct ShownAlert
    {
        AlertDialog m_Dialog;
        std::optional<std::string> m_sAnswer;
        bool m_bOpen = true;
    };

    DesktopBridge();
    ~DesktopBridge() override;
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    int SdkInt() override;
    void ActivityAwake() override;
    void RemoveSplash() override;
    void ShowShareSheet(const std::string& title, const std::string& subject,
                        const std::optional<std::string>& imageBase64, const std::string& url) override;
    PixelSize DecorViewSize() override;
    void StartActivity(const Intent& intent) override;
    void OpenUrl(const std::string& url) override;
    void RunOnUiThread(std::function<void()> step) override;
    void ShowAlertDialog(const AlertDialog& dialog) override;
    bool HasLaunchIntentForPackage(const std::string& packageName) override;
    std::string ApplicationIconResourceName() override;
    bool AreNotificationsEnabled() override;
    std::string DefaultTimeZoneId() override;
    bool HasVibrator() override;
    void Vibrate(int milliseconds) override;
    void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) override;
    bool HasNotch() override;
    SafeInsets CutoutSafeInsets() override;
    bool RegisterDisplayListener(std::function<void(int)> onChanged) override;
    void UnregisterDisplayListener() override;
    float ScreenDpi() override;
    PixelSize ScreenSize() override;

    // Desktop controls (main thread unless noted).

    // The answer of the next dialog to be answered that has none scripted yet (one dialog each).
    void SetNextAlertAnswer(int answer);
    void SetDefaultAlertAnswer(int answer);
    void SetAlertDelay(std::chrono::milliseconds delay);
    // Whether http and https addresses go to the desktop's opener (see above).
    void SetOpenUrlsWithDesktop(bool open) { m_bOpenUrls = open; }
    // Whether unscripted dialogs are put to the person at the desktop as SDL message boxes.
    void SetWindowPresenter(bool present) { m_bWindowPresenter = present; }
    // Waits until no UI-thread step is queued or running; false when the limit passed first.
    bool WaitUntilIdle(std::chrono::milliseconds limit);
    // Headless runs hold the answers the UI thread gives and send them when the main thread releases
    // them (at the start of a frame, after waiting for the UI thread), so that an answer reaches the
    // game at the same frame on every run, however fast the UI thread was.
    void SetHoldAnswers(bool hold);
    void ReleaseAnswers();
    // Dialogs shown so far, oldest first (any thread).
    std::vector<ShownAlert> ShownAlerts() const;

    // Changes the cut-out insets and tells the display listener, on the calling thread, as a
    // rotation or a display change would.
    void SetCutoutSafeInsets(const SafeInsets& insets);
    void SetNotificationsEnabled(bool enabled) { m_bNotificationsEnabled = enabled; }
    void SetInstalledApps(std::set<std::string> packages) { m_InstalledApps = std::move(packages); }
    // Makes an operation (by name, as journalled) throw JavaException; fail false clears it.
    void FailCall(const std::string& operation, bool fail = true);

    Journal& GetJournal() { return m_Journal; }
    const Journal& GetJournal() const { return m_Journal; }

private:
    struct Step
    {
        std::function<void()> m_Run;
        std::string m_sTime; // the device time when it was posted
    };

    void Enter(const char* operation, nlohmann::json args = nlohmann::json::object());
    void UiThreadLoop();
    std::string ChooseAnswer(const AlertDialog& dialog, std::string& pressed);
    // Puts the dialog to the person at the desktop; the pressed button's answer, none when the box
    // could not be shown.
    static std::optional<std::string> PresentInWindow(const AlertDialog& dialog, std::string& pressed);

    Journal m_Journal{"bridge"};

    // Device facts (main thread).
    SafeInsets m_Insets;
    PixelSize m_WindowSize{1080, 1920};
    PixelSize m_ScreenSize{1080, 1920};
    float m_fDpi = 420.0f;
    int m_iSdkInt = 33;
    std::set<std::string> m_InstalledApps;
    bool m_bNotificationsEnabled = true;
    bool m_bHasVibrator = true;
    bool m_bOpenUrls = false;
    std::atomic<bool> m_bWindowPresenter = false;
    std::string m_sAppIcon;
    std::set<std::string> m_FailingCalls;
    std::function<void(int)> m_DisplayListener;

    // Shared with the UI thread.
    mutable std::mutex m_Mutex;
    struct HeldAnswer
    {
        std::string m_sObject;
        std::string m_sMethod;
        std::string m_sAnswer;
    };
    bool m_bHoldAnswers = false;           // guarded by m_Mutex
    std::vector<HeldAnswer> m_HeldAnswers; // guarded by m_Mutex
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Step> m_Steps;
    bool m_bBusy = false;
    bool m_bStopping = false;
    // Copies of "nothing queued or running (or stopping)" and "answers are held", written with
    // m_Mutex held, so that the frame's WaitUntilIdle and ReleaseAnswers take no lock when there is
    // nothing to wait for or to hand on.
    std::atomic<bool> m_bIdleNow = true;
    std::atomic<bool> m_bAnswersHeld = false;
    void NoteIdle()
    {
        m_bIdleNow.store(m_bStopping || (m_Steps.empty() && !m_bBusy), std::memory_order_release);
    }
    std::deque<int> m_NextAnswers;
    int m_iDefaultAnswer = 0;
    std::chrono::milliseconds m_Delay{250};
    std::vector<ShownAlert> m_Alerts;
    std::string m_sStepTime; // time of the step running on the UI thread
    std::thread m_UiThread;
};
