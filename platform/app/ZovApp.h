#pragma once
// The app shell towards the operating system (Main.ZovApp, on the object "ZovApp"): the OS's own
// alert dialogs and what their answers do, the version-update prompts that remote data asks for
// (cRemoteDataManager::VersionUpdateIndicated), the system settings, the game's display name, and the
// native side's messages by name. The other platform's services (screen recording, camera roll,
// search index, system review dialog) give fixed answers here: this game's Android shell has none.
//
// Alerts: a typed alert stores its kind and is queued (ZovApp_AndroidJava); its answer comes back as
// "onNativeAlertCallback" with "0" or "1". Alerts are shown and answered one after another, so each
// answer is read with the kind of the alert it belongs to, the oldest unanswered one, even when a
// second alert was queued before the first was answered. What each kind's answer does:
//   SUGGEST_UPDATE_VERSION  "1" opens the store page
//   FORCE_UPDATE_VERSION    any answer opens the store page
//   GO_TO_SETTINGS          "1" opens the system settings
//   STANDARD                nothing
// The version prompts are not stacked on one of their own kind that is still on screen.
//
// Main thread only: answers arrive through the engine's message delivery.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

class IRenderer;

class ZovApp : public Component
{
public:
    enum class eNativeMessageType
    {
        NATIVE_MESSAGE_STANDARD = 0,
        NATIVE_MESSAGE_GO_TO_SETTINGS = 1,
        NATIVE_MESSAGE_FORCE_UPDATE_VERSION = 2,
        NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION = 3,
    };

    // One alert as the shell showed it, and its answer once it came (the headless dump's "alerts").
    struct sAlertRecord
    {
        eNativeMessageType m_Type = eNativeMessageType::NATIVE_MESSAGE_STANDARD;
        std::string m_sTitle;
        std::string m_sMessage;
        std::optional<int> m_iAnswer;
        // The answer text could not be read as a whole number.
        bool m_bAnswerUnreadable = false;
    };
    static constexpr std::size_t MAX_ALERT_RECORDS = 100;

    // Shows an OS alert with a title, a message and one button (answers "0").
    void ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                         const std::string& cancelButton);
    // The same with two buttons: cancel answers "0", other answers "1".
    void ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                         const std::string& cancelButton, const std::string& otherButton);
    // Queue an alert without storing a kind; its answer is read with the last kind stored.
    void _ShowNativeAlert(const std::string& title, const std::string& message,
                          const std::string& cancelButton);
    void _ShowNativeAlertTwoButtons(const std::string& title, const std::string& message,
                                    const std::string& cancelButton, const std::string& otherButton);

    // The prepared alerts.
    void ShowVersionUpdate();
    void ShowVersionForceUpdate();
    void RespondToNotificationsNotAuthorized();
    void ShowReplayKitError();
    void ShowReplayKitUnavailable();

    // Opens the OS settings (a failure is logged and the game goes on).
    void _OpenSettings();

    bool IsShowingNativeMessage() const { return m_ShowingNativeMessage; }
    eNativeMessageType GetLastShownNativeMessage() const { return m_LastNativeMessageType; }
    // The translation of "App_Name", or m_GameName when translation is off.
    std::string GetAppName() const;

    // The current screen as a PNG image of the renderer's last frame, in one buffer the shell owns
    // and reuses for every capture (callers must not keep it past the next call); none where the
    // renderer shows nothing (headless) or the capture fails.
    const Bytes* TakeScreenshot(IRenderer& renderer);
    // Captures taken this run.
    int ScreenshotsTaken() const { return m_iScreenshotsTaken; }

    bool IsReplayKitAvailable() const { return false; }
    bool IsReplayKitRecording() const { return false; }
    // No system review dialog on this platform: the caller shows its own page.
    bool RequestNativeAppReview() const { return false; }
    bool IsOtherAudioPlaying() const { return false; }
    void EnableScreenEdgeProtection(bool) {}
    void SpotlightRegisterSearchTerms() {}
    void ToggleReplayKit(bool) {}
    void ReplayKitStartRecording(bool) {}
    void ReplayKitStopRecording() { Log::Info("ZovApp.ReplayKitStopRecording: nothing to do"); }

    // Alerts shown this run, oldest first (at most MAX_ALERT_RECORDS, the oldest dropped first).
    const std::deque<sAlertRecord>& AlertRecords() const { return m_AlertRecords; }
    static const char* MessageTypeName(eNativeMessageType type);

    bool m_UseTranslation = true;
    eNativeMessageType m_LastNativeMessageType = eNativeMessageType::NATIVE_MESSAGE_STANDARD;
    bool m_CanAccessOSSettings = false;
    std::string m_GameName = "Cake Shop";
    bool m_ShowingNativeMessage = false;
    // Run by the "onRateMeClosed" message.
    inline static std::function<void()> OnRateMeClosed = [] {};

    void Awake() override;
    void OnDestroy() override;

private:
    void Queue(eNativeMessageType readAs, const std::string& title, const std::string& message,
               const std::string& cancelButton, const std::optional<std::string>& otherButton);
    void OnVersionUpdateIndicated(bool forced);
    void OnNativeAlertCallback(const std::string& answer);
    void OnImageSaveFailed();
    void OpenStorePage();
    std::string Text(const char* term, const char* fallback) const;

    // The kinds of the alerts queued and not yet answered, oldest first.
    std::deque<eNativeMessageType> m_PendingAnswerTypes;
    // The record number of each of those alerts (counted from the first alert of the run).
    std::deque<std::size_t> m_PendingRecords;
    std::deque<sAlertRecord> m_AlertRecords;
    // The reused target of TakeScreenshot; empty until the first capture.
    Bytes m_ScreenshotTexture;
    int m_iScreenshotsTaken = 0;
    // Records dropped from the front of m_AlertRecords.
    std::size_t m_iDroppedRecords = 0;
};
