#pragma once
// The native app shell (Main.ZovApp). For now the screen-recording queries of the settings page's
// switch (this game's Android shell has no screen recording, so it is never available) and the
// one-button native alert the game manager shows; version prompts and the rest join this class with
// the app shell.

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
    };

    // Shows an OS alert with a title, a message and one button; the answer comes back as the
    // message "onNativeAlertCallback" to this object.
    void ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                         const std::string& cancelButton);
    eNativeMessageType m_LastMessageType = eNativeMessageType::NATIVE_MESSAGE_STANDARD;
    bool m_bNativeMessageShowing = false;

    bool IsReplayKitAvailable() const { return false; }
    bool IsReplayKitRecording() const { return false; }
    void ReplayKitStopRecording() { Log::Info("ZovApp.ReplayKitStopRecording (not built yet)"); }

    void Awake() override
    {
        Main::ZovApp = this;
        RegisterMessage("onNativeAlertCallback",
                        [this](const std::string&) { m_bNativeMessageShowing = false; });
    }
    void OnDestroy() override
    {
        if (Main::ZovApp == this)
        {
            Main::ZovApp = nullptr;
        }
    }
};
