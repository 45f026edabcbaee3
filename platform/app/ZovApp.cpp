#include "platform/app/ZovApp.h"

#include "native/NativeServices.h"

void ZovApp::ShowNativeAlert(eNativeMessageType type, const std::string& title, const std::string& message,
                             const std::string& cancelButton)
{
    m_LastMessageType = type;
    m_bNativeMessageShowing = true;
    AlertDialog dialog;
    dialog.m_sTitle = title;
    dialog.m_sMessage = message;
    dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_NEGATIVE, cancelButton, "0"});
    dialog.m_sCancelAnswer = "0";
    JavaBridge& bridge = NativeServices::Bridge();
    // Android builds dialogs on its own interface thread.
    bridge.RunOnUiThread([&bridge, dialog] { bridge.ShowAlertDialog(dialog); });
}
