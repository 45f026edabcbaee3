#pragma once
// The native app shell (Main.ZovApp). For now the screen-recording queries of the settings page's
// switch (this game's Android shell has no screen recording, so it is never available), the native
// alerts the game shows, and the version-update prompts that remote data asks for
// (cRemoteDataManager::VersionUpdateIndicated): forced, one button that opens the store page; or
// suggested, "Not Now" or "OK" (the store page). A prompt is not stacked on one of its own kind that
// is still on screen.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <string>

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

    // Shows an OS alert with a title, a message and one button; the answer comes back as the
    // message "onNativeAlertCallback" to this object.
    void ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                         const std::string& cancelButton);
    // The same with two buttons: cancel answers "0", other answers "1".
    void ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                         const std::string& cancelButton, const std::string& otherButton);
    // The prepared version prompts.
    void ShowVersionUpdate();
    void ShowVersionForceUpdate();

    eNativeMessageType m_LastMessageType = eNativeMessageType::NATIVE_MESSAGE_STANDARD;
    bool m_bNativeMessageShowing = false;

    bool IsReplayKitAvailable() const { return false; }
    bool IsReplayKitRecording() const { return false; }
    void ReplayKitStopRecording() { Log::Info("ZovApp.ReplayKitStopRecording: nothing to do"); }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnVersionUpdateIndicated(bool forced);
    void OnNativeAlertCallback(const std::string& answer);
};
