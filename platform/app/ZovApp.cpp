/*
 * Turns requests for operating-system alerts into queued dialogs and acts on the answers, which
 * come back later as named messages. Typed and untyped alerts alike pass through Queue, which
 * files a record and the kind its answer is to be read with before handing the texts to
 * ZovApp_AndroidJava; OnNativeAlertCallback takes the oldest entry back out and opens the store
 * page or the settings. m_PendingAnswerTypes and m_PendingRecords run in step, so an entry must be
 * pushed to and popped from both. Awake has to run before messages and version updates can arrive
 * here, and OnDestroy ends the version-update subscription.
 */
#include "platform/app/ZovApp.h"

#include "core/remotedata/cRemoteDataManager.h"
#include "core/utils/cLocalization.h"
#include "engine/Render.h"
#include "native/NativeServices.h"
#include "platform/app/ZovApp_AndroidJava.h"
#include "platform/runtime/PlatformUtils.h"

#include <charconv>

namespace
{
using eType = ZovApp::eNativeMessageType;

// The pattern must not be empty: it would be found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with)
{
    // The search goes on behind the inserted text, so a name that itself contains the pattern is
    // not replaced again without end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    {
        text.replace(at, what.size(), with);
    }
}
} // namespace

const char* ZovApp::MessageTypeName(eNativeMessageType type)
{
    switch (type)
    {
    case eType::NATIVE_MESSAGE_STANDARD:
        return "NATIVE_MESSAGE_STANDARD";
    case eType::NATIVE_MESSAGE_GO_TO_SETTINGS:
        return "NATIVE_MESSAGE_GO_TO_SETTINGS";
    case eType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION:
        return "NATIVE_MESSAGE_FORCE_UPDATE_VERSION";
    case eType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION:
        return "NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can point out a kind added without a name.
    return "NATIVE_MESSAGE_STANDARD";
}

void ZovApp::Awake()
{
    Main::ZovApp = this;
    // Lets OnImageSaveFailed offer the settings button; while this is false it shows a plain
    // one-button alert.
    m_CanAccessOSSettings = true;
    RegisterMessage("onNativeAlertCallback",
                    [this](const std::string& answer) { OnNativeAlertCallback(answer); });
    RegisterMessage("onImageSaveSuccess", [](const std::string&) { Log::Info("Image Save Succeeded"); });
    RegisterMessage("onImageSaveFailed", [this](const std::string&) { OnImageSaveFailed(); });
    RegisterMessage("onReplayKitBecameAvailable",
                    [](const std::string&) { Log::Info("ReplayKit is available on this platform"); });
    RegisterMessage("onReplayKitBecameUnvailable",
                    [](const std::string&) { Log::Info("ReplayKit is not available right now"); });
    RegisterMessage("onReplayKitStoppedWithError",
                    [this](const std::string&)
                    {
                        Log::Info("ReplayKit has crashed...");
                        ShowReplayKitError();
                    });
    RegisterMessage("onReplayKitStarted",
                    [](const std::string&) { Log::Info("ReplayKit started recording"); });
    RegisterMessage("onReplayKitStartError",
                    [](const std::string&) { Log::Info("ReplayKit could not start recording"); });
    RegisterMessage("onReplayKitStopped",
                    [](const std::string&) { Log::Info("ReplayKit stopped recording"); });
    RegisterMessage("onReplayKitStopError",
                    [this](const std::string&)
                    {
                        Log::Info("ReplayKit could not stop recording");
                        ShowReplayKitError();
                    });
    RegisterMessage("onRateMeClosed",
                    [](const std::string&)
                    {
                        // OnRateMeClosed is public and static, so it can be replaced from outside;
                        // calling an empty std::function would throw std::bad_function_call.
                        if (OnRateMeClosed)
                        {
                            OnRateMeClosed();
                        }
                    });
    // Paired with the Remove in OnDestroy: the event is given this object's address, which must
    // not be called once the object is gone.
    cRemoteDataManager::VersionUpdateIndicated.Add(this, &ZovApp::OnVersionUpdateIndicated);
}

void ZovApp::OnDestroy()
{
    cRemoteDataManager::VersionUpdateIndicated.Remove(this, &ZovApp::OnVersionUpdateIndicated);
    // Another shell may have put itself here since; its pointer is left alone.
    if (Main::ZovApp == this)
    {
        Main::ZovApp = nullptr;
    }
}

// The flag alone picks the source: with translation on, the fallback is not consulted, whatever
// the lookup gives. The placeholder is filled in either way, so with translation off and the
// default name "Block all for [GameName]" becomes "Block all for Cake Shop".
std::string ZovApp::Text(const char* term, const char* fallback) const
{
    std::string text =
        m_UseTranslation ? std::string(cLocalization::GetTranslation(term)) : std::string(fallback);
    ReplaceAll(text, "[GameName]", GetAppName());
    return text;
}

const Bytes* ZovApp::TakeScreenshot(IRenderer& renderer)
{
    // The renderer writes its last frame as a PNG; the file lives only for the read.
    constexpr const char* CAPTURE_FILE = "zovapp_screenshot.png";
    // 32u << 20 is 33,554,432 bytes, the 32 MiB limit given to the read.
    constexpr std::size_t MAX_CAPTURE_BYTES = 32u << 20;
    const std::string path = Paths::Join(Paths::Persistent(), CAPTURE_FILE);
    Files::MakeFolders(Paths::Persistent());
    if (!renderer.Screenshot(path))
    {
        return nullptr;
    }
    std::optional<Bytes> image = Files::ReadBytes(path, MAX_CAPTURE_BYTES);
    // Removed before the result is checked, so a failed or empty read leaves no file behind
    // either.
    Files::Remove(path);
    if (!image || image->empty())
    {
        Log::Warning("ZovApp.TakeScreenshot: the capture could not be read back");
        return nullptr;
    }
    // Only a capture that was read back replaces the buffer; a failed one leaves the previous
    // image and the count as they were.
    m_ScreenshotTexture.assign(image->begin(), image->end());
    ++m_iScreenshotsTaken;
    return &m_ScreenshotTexture;
}

std::string ZovApp::GetAppName() const
{
    return m_UseTranslation ? std::string(cLocalization::GetTranslation("App_Name")) : m_GameName;
}

// readAs is fixed here for the life of the alert: one queued later may change
// m_LastNativeMessageType without changing how this one's answer is read.
void ZovApp::Queue(eNativeMessageType readAs, const std::string& title, const std::string& message,
                   const std::string& cancelButton, const std::optional<std::string>& otherButton)
{
    // Makes room before adding, so the list stays within MAX_ALERT_RECORDS; counting the dropped
    // records keeps the numbering of the others steady.
    if (m_AlertRecords.size() >= MAX_ALERT_RECORDS)
    {
        m_AlertRecords.pop_front();
        ++m_iDroppedRecords;
    }
    m_AlertRecords.push_back(sAlertRecord{readAs, title, message, std::nullopt, false});
    m_PendingAnswerTypes.push_back(readAs);
    // Numbers run from the first alert, which gets 0 + 1 - 1 = 0. The 101st drops one record first
    // and gets 1 + 100 - 1 = 100, a number that stays valid although the record's place in the
    // list moves as more are dropped.
    m_PendingRecords.push_back(m_iDroppedRecords + m_AlertRecords.size() - 1);
    // Comes last, so that the pending entries are in place before an answer to this alert can
    // arrive.
    ZovApp_AndroidJava::ShowNativeAlert(title, message, cancelButton, otherButton);
}

// The stored kind outlives the alert: untyped alerts queued later take it over, and the version
// prompts compare against it.
void ZovApp::ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                             const std::string& cancelButton)
{
    m_LastNativeMessageType = type;
    Queue(type, title, message, cancelButton, std::nullopt);
    m_ShowingNativeMessage = true;
}

void ZovApp::ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                             const std::string& cancelButton, const std::string& otherButton)
{
    m_LastNativeMessageType = type;
    Queue(type, title, message, cancelButton, otherButton);
    m_ShowingNativeMessage = true;
}

void ZovApp::_ShowNativeAlert(const std::string& title, const std::string& message,
                              const std::string& cancelButton)
{
    Queue(m_LastNativeMessageType, title, message, cancelButton, std::nullopt);
}

// Takes the stored kind at the moment of queuing: after a GO_TO_SETTINGS alert, "1" on this one
// opens the settings as well.
void ZovApp::_ShowNativeAlertTwoButtons(const std::string& title, const std::string& message,
                                        const std::string& cancelButton, const std::string& otherButton)
{
    Queue(m_LastNativeMessageType, title, message, cancelButton, otherButton);
}

void ZovApp::ShowVersionUpdate()
{
    // A repeated indication while the suggestion is still waiting adds nothing; once
    // m_ShowingNativeMessage is cleared, the prompt can appear again.
    if (m_ShowingNativeMessage && m_LastNativeMessageType == eType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION)
    {
        return;
    }
    ShowNativeAlert(eType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION,
                    Text("System/SYS_NEW_VERSION_01", "New Version"),
                    Text("System/SYS_NEW_VERSION_03", "A new version is available. Update now?"),
                    Text("System/SYS_NOTNOW_01", "Not Now"), Text("System/SYS_OK_01", "OK"));
}

void ZovApp::ShowVersionForceUpdate()
{
    if (m_ShowingNativeMessage && m_LastNativeMessageType == eType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION)
    {
        return;
    }
    // The single button answers "0", and the callback opens the store page for any readable
    // number, so this prompt offers no way to decline.
    ShowNativeAlert(eType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION,
                    Text("System/SYS_NEW_VERSION_01", "New Version"),
                    Text("System/SYS_NEW_VERSION_02", "A new version is available. Update now?"),
                    Text("System/SYS_OK_01", "OK"));
}

void ZovApp::RespondToNotificationsNotAuthorized()
{
    // The order of the button texts matters: the last one is the button that answers "1" and so
    // opens the settings, the one before it answers "0".
    ShowNativeAlert(eType::NATIVE_MESSAGE_GO_TO_SETTINGS, Text("System/SYS_NOTIF_01", "Notifications"),
                    Text("System/SYS_NOTIF_02_GP",
                         "To ensure you receive notifications, open Settings - Sound & notification - App "
                         "notifications and set Block all for [GameName] to the OFF position."),
                    Text("System/SYS_NOTNOW_01", "Not Now"), Text("System/SYS_SETTINGS_01", "Settings"));
}

void ZovApp::OnImageSaveFailed()
{
    Log::Info("Image Save Failed");
    const std::string title = Text("System/SYS_ERR_01", "Error");
    const std::string message =
        Text("System/SYS_WALL_SAVE_ERR_01",
             "The wallpaper could not be saved to your camera roll. Please check your settings to ensure "
             "[GameName] has permission to save to your photos and you have enough free space.");
    // The kind has to fit the buttons: the settings button works only with GO_TO_SETTINGS, while
    // STANDARD makes the lone OK do nothing.
    if (m_CanAccessOSSettings)
    {
        ShowNativeAlert(eType::NATIVE_MESSAGE_GO_TO_SETTINGS, title, message,
                        Text("System/SYS_CANCEL_01", "Cancel"), Text("System/SYS_SETTINGS_01", "Settings"));
    }
    else
    {
        ShowNativeAlert(eType::NATIVE_MESSAGE_STANDARD, title, message, Text("System/SYS_OK_01", "OK"));
    }
}

// Asks cLocalization directly, so m_UseTranslation has no say here and a [GameName] placeholder in
// the text would not be filled in.
void ZovApp::ShowReplayKitError()
{
    ShowNativeAlert(eType::NATIVE_MESSAGE_STANDARD, "ReplayKit",
                    std::string(cLocalization::GetTranslation("System/SYS_RK_ERR_02")),
                    std::string(cLocalization::GetTranslation("System/SYS_OK_01")));
}

void ZovApp::ShowReplayKitUnavailable()
{
    ShowNativeAlert(eType::NATIVE_MESSAGE_STANDARD, "ReplayKit",
                    std::string(cLocalization::GetTranslation("System/SYS_RK_ERR_01")),
                    std::string(cLocalization::GetTranslation("System/SYS_OK_01")));
}

void ZovApp::OnVersionUpdateIndicated(bool forced)
{
    if (forced)
    {
        ShowVersionForceUpdate();
    }
    else
    {
        ShowVersionUpdate();
    }
}

void ZovApp::_OpenSettings()
{
    // A JavaException ends here because the answer callback calls this and still has to update
    // m_ShowingNativeMessage afterwards.
    try
    {
        NativeServices::Bridge().StartActivity(Intent{Intent::ACTION_SETTINGS, {}});
    }
    catch (const JavaException& e)
    {
        Log::Error("{}: the system settings could not be opened: {}", DebugName(), e.what());
    }
}

void ZovApp::OpenStorePage()
{
    // As in _OpenSettings, the exception stops here so that the callback can finish; the alert is
    // not shown again.
    try
    {
        NativeServices::Bridge().OpenUrl(PlatformUtils::AppInStoreURL());
    }
    catch (const JavaException& e)
    {
        Log::Error("The store page could not be opened: {}", e.what());
    }
}

void ZovApp::OnNativeAlertCallback(const std::string& answer)
{
    // The answer belongs to the oldest alert still waiting for one: alerts are answered in the order
    // they were shown. An answer nobody waits for is read with the last kind shown.
    eNativeMessageType type = m_LastNativeMessageType;
    sAlertRecord* record = nullptr;
    // Both queues are popped even when the answer turns out to be unreadable, so that the next
    // answer meets the next alert.
    if (!m_PendingAnswerTypes.empty())
    {
        type = m_PendingAnswerTypes.front();
        m_PendingAnswerTypes.pop_front();
        const std::size_t number = m_PendingRecords.front();
        m_PendingRecords.pop_front();
        // Turns the run-wide number back into a list position: with one record dropped, number 100
        // is at index 99, while number 0 has left the list. Such an answer is still acted on, only
        // no record takes it. The first test also keeps the unsigned subtraction from wrapping.
        if (number >= m_iDroppedRecords && number - m_iDroppedRecords < m_AlertRecords.size())
        {
            record = &m_AlertRecords[number - m_iDroppedRecords];
        }
    }

    int pressed = 0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), pressed);
    // The whole text has to be a number in the range of int: an empty text, " 1" or "1x" fails one
    // of the two tests, and then no page is opened, whatever the kind.
    if (error != std::errc() || end != answer.data() + answer.size())
    {
        Log::Info("Can't determine the button press");
        if (record != nullptr)
        {
            record->m_bAnswerUnreadable = true;
        }
    }
    else
    {
        Log::Info("Button pressed = {} {}", pressed, MessageTypeName(type));
        if (record != nullptr)
        {
            record->m_iAnswer = pressed;
        }
        // Goes by the kind queued with the alert: if a settings alert was queued behind an update
        // suggestion, the first "1" still opens the store page.
        switch (type)
        {
        case eType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION:
            if (pressed == 1)
            {
                OpenStorePage();
            }
            break;
        case eType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION:
            OpenStorePage();
            break;
        case eType::NATIVE_MESSAGE_GO_TO_SETTINGS:
            if (pressed == 1)
            {
                _OpenSettings();
            }
            break;
        case eType::NATIVE_MESSAGE_STANDARD:
            break;
        }
    }
    // With two alerts waiting, the first answer leaves the flag set and the second clears it.
    m_ShowingNativeMessage = !m_PendingAnswerTypes.empty();
}
