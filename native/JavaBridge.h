#pragma once
// The Java bridge: every call the game makes to the Android activity and the system services around
// it. On a phone each operation is a Java call through the engine's interop layer; on the desktop
// DesktopBridge plays the device. The game's platform classes hold the logic (which inset wins, what
// an alert's answer means); this interface only carries the calls and their answers.
//
// Rules:
// - Every operation is called on the main thread, except ShowAlertDialog: Android builds dialogs only
//   on its user-interface thread, so the caller posts a step with RunOnUiThread and shows the dialog
//   from inside it. The step runs later, on that other thread.
// - A dialog's answer comes back as a message by name (World::SendMessage) to the object the dialog
//   names, carrying the pressed button's answer text; the engine delivers it on the main thread.
// - A failure on the Java side is thrown as JavaException. Each caller decides, as the game does on
//   the device, whether it logs, ignores or passes it on; nothing here catches for the caller.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A failure raised on the Java side (a missing class or method, an exception in the activity).
class JavaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Insets of the display cut-out, in pixels.
struct SafeInsets
{
    int m_iTop = 0;
    int m_iBottom = 0;
    int m_iLeft = 0;
    int m_iRight = 0;

    bool operator==(const SafeInsets& other) const = default;
};

struct PixelSize
{
    int m_iWidth = 0;
    int m_iHeight = 0;

    bool operator==(const PixelSize& other) const = default;
};

// One button of an alert dialog.
struct AlertButton
{
    // Android's button positions (DialogInterface.BUTTON_*).
    static constexpr int BUTTON_POSITIVE = -1;
    static constexpr int BUTTON_NEGATIVE = -2;
    static constexpr int BUTTON_NEUTRAL = -3;

    int m_iWhich = BUTTON_POSITIVE;
    std::string m_sText;
    // Sent as the message argument when the button is pressed (the click proxy's code, "0" or "1").
    std::string m_sAnswer;
};

// An alert dialog as AlertDialog.Builder makes it, with the address its answers go to.
struct AlertDialog
{
    std::string m_sTitle;
    std::string m_sMessage;
    std::vector<AlertButton> m_Buttons;
    // Whether the back key or a touch outside dismisses it.
    bool m_bCancelable = true;
    // Sent when the dialog is dismissed without a button (the cancel proxy's code); none: nothing sent.
    std::optional<std::string> m_sCancelAnswer;
    // Where answers go: World::SendMessage(m_sAnswerObject, m_sAnswerMethod, answer).
    std::string m_sAnswerObject = "ZovApp";
    std::string m_sAnswerMethod = "onNativeAlertCallback";
};

// An Android intent: an action and an optional data address.
struct Intent
{
    static constexpr const char* ACTION_SETTINGS = "android.settings.SETTINGS";
    static constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";

    std::string m_sAction;
    std::string m_sData;
};

class JavaBridge
{
public:
    virtual ~JavaBridge() = default;

    // android.os.Build$VERSION.SDK_INT.
    virtual int SdkInt() = 0;

    // The app's own activity: "awake", "removeTrevalkSplash", "showShareSheet" (title, subject, Base64
    // PNG or none, address).
    virtual void ActivityAwake() = 0;
    virtual void RemoveSplash() = 0;
    virtual void ShowShareSheet(const std::string& title, const std::string& subject,
                                const std::optional<std::string>& imageBase64, const std::string& url) = 0;

    // The activity's window decor view size ("getWindow", "getDecorView", "getWidth"/"getHeight").
    virtual PixelSize DecorViewSize() = 0;
    // The activity's "startActivity" with an intent (the OS settings: Intent::ACTION_SETTINGS).
    virtual void StartActivity(const Intent& intent) = 0;
    // Opens an address with the system (store pages, web links).
    virtual void OpenUrl(const std::string& url) = 0;

    // The activity's "runOnUiThread": the step runs later on Android's user-interface thread.
    virtual void RunOnUiThread(std::function<void()> step) = 0;
    // Builds and shows an alert dialog; only from a RunOnUiThread step (else JavaException).
    virtual void ShowAlertDialog(const AlertDialog& dialog) = 0;

    // Package manager: whether "getLaunchIntentForPackage" gives an intent for the package.
    virtual bool HasLaunchIntentForPackage(const std::string& packageName) = 0;
    // The resource name of the app's launcher icon ("getApplicationInfo().icon", "getResourceName").
    virtual std::string ApplicationIconResourceName() = 0;

    // The "notification" service's "areNotificationsEnabled".
    virtual bool AreNotificationsEnabled() = 0;
    // java.util.TimeZone.getDefault().getID().
    virtual std::string DefaultTimeZoneId() = 0;

    // The "vibrator" service.
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(int milliseconds) = 0;
    // A pattern of off/on durations in milliseconds; repeat is the index to repeat from, -1 for none.
    virtual void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) = 0;

    // The cut-out helper: "hasNotch" and the four "getSafeInset..." queries for the activity.
    virtual bool HasNotch() = 0;
    virtual SafeInsets CutoutSafeInsets() = 0;
    // The display manager's "registerDisplayListener": onChanged(display id) runs on a thread of the
    // system's choosing whenever the display changes. False when it could not be registered.
    virtual bool RegisterDisplayListener(std::function<void(int)> onChanged) = 0;
    virtual void UnregisterDisplayListener() = 0;

    // The engine's view of the screen: density in dots per inch and size in pixels.
    virtual float ScreenDpi() = 0;
    virtual PixelSize ScreenSize() = 0;
};
