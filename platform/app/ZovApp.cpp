#include "platform/app/ZovApp.h"

#include "core/remotedata/cRemoteDataManager.h"
#include "core/utils/cLocalization.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlintharManager.h"

#include <charconv>

namespace
{
std::string Text(const char* term)
{
    return std::string(cLocalization::GetTranslation(term));
}

void ShowDialog(const std::string& title, const std::string& message, const std::string& cancelButton,
                const std::string* otherButton)
{
    AlertDialog dialog;
    dialog.m_sTitle = title;
    dialog.m_sMessage = message;
    if (otherButton != nullptr)
    {
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_NEGATIVE, cancelButton, "0"});
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_POSITIVE, *otherButton, "1"});
    }
    else
    {
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_NEGATIVE, cancelButton, "0"});
    }
    dialog.m_sCancelAnswer = "0";
    JavaBridge& bridge = NativeServices::Bridge();
    // Android builds dialogs on its own interface thread.
    bridge.RunOnUiThread([&bridge, dialog] { bridge.ShowAlertDialog(dialog); });
}
} // namespace

void ZovApp::Awake()
{
    Main::ZovApp = this;
    RegisterMessage("onNativeAlertCallback",
                    [this](const std::string& answer) { OnNativeAlertCallback(answer); });
    cRemoteDataManager::VersionUpdateIndicated.Add(this, &ZovApp::OnVersionUpdateIndicated);
}

void ZovApp::OnDestroy()
{
    cRemoteDataManager::VersionUpdateIndicated.Remove(this, &ZovApp::OnVersionUpdateIndicated);
    if (Main::ZovApp == this)
    {
        Main::ZovApp = nullptr;
    }
}

void ZovApp::ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                             const std::string& cancelButton)
{
    m_LastMessageType = type;
    m_bNativeMessageShowing = true;
    ShowDialog(title, message, cancelButton, nullptr);
}

void ZovApp::ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                             const std::string& cancelButton, const std::string& otherButton)
{
    m_LastMessageType = type;
    m_bNativeMessageShowing = true;
    ShowDialog(title, message, cancelButton, &otherButton);
}

void ZovApp::ShowVersionUpdate()
{
    if (m_bNativeMessageShowing &&
        m_LastMessageType == eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION)
    {
        return;
    }
    ShowNativeAlert(eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION,
                    Text("System/SYS_NEW_VERSION_01"), Text("System/SYS_NEW_VERSION_03"),
                    Text("System/SYS_NOTNOW_01"), Text("System/SYS_OK_01"));
}

void ZovApp::ShowVersionForceUpdate()
{
    if (m_bNativeMessageShowing &&
        m_LastMessageType == eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION)
    {
        return;
    }
    ShowNativeAlert(eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION,
                    Text("System/SYS_NEW_VERSION_01"), Text("System/SYS_NEW_VERSION_02"),
                    Text("System/SYS_OK_01"));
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

void ZovApp::OnNativeAlertCallback(const std::string& answer)
{
    int pressed = 0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), pressed);
    if (error != std::errc() || end != answer.data() + answer.size())
    {
        Log::Info("Can't determine the button press");
    }
    else
    {
        Log::Info("Button pressed = {}", pressed);
        const bool openStore =
            m_LastMessageType == eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION ||
            (m_LastMessageType == eNativeMessageType::NATIVE_MESSAGE_SUGGEST_UPDATE_VERSION && pressed == 1);
        if (openStore)
        {
            NativeServices::Bridge().OpenUrl("market://details?id=" +
                                             Plinthar::Base::Runtime::PlintharManager::AppIdentifier());
        }
    }
    m_bNativeMessageShowing = false;
}
