/*
 * Passes alert requests from the calling thread to Android's user-interface thread through one
 * process-wide queue. ShowNativeAlert appends a request and posts a BuildOldest step, which takes
 * the request at the front, turns it into a dialog with Build and shows it through the bridge. A
 * step is not tied to the request it was posted for; taking the oldest each time is what keeps the
 * order.
 */
#include "platform/app/ZovApp_AndroidJava.h"

#include "engine/Log.h"
#include "native/NativeServices.h"

#include <deque>
#include <mutex>

namespace ZovApp_AndroidJava
{
namespace
{
struct AlertRequest
{
    std::string m_sTitle;
    std::string m_sMessage;
    std::string m_sCancelButton;
    std::optional<std::string> m_sOtherButton;
};

// The queue is shared by the main thread (appends) and the UI thread (takes); the lock guards it.
struct AlertQueue
{
    std::mutex m_Lock;
    std::deque<AlertRequest> m_Requests;
};

// Created on first use; C++ guarantees that this happens once even when two threads arrive
// together.
AlertQueue& Queue()
{
    static AlertQueue queue;
    return queue;
}

AlertDialog Build(const AlertRequest& request)
{
    AlertDialog dialog;
    dialog.m_sTitle = request.m_sTitle;
    dialog.m_sMessage = request.m_sMessage;
    if (request.m_sOtherButton)
    {
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_NEGATIVE, request.m_sCancelButton, "0"});
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_POSITIVE, *request.m_sOtherButton, "1"});
    }
    else
    {
        dialog.m_Buttons.push_back(AlertButton{AlertButton::BUTTON_POSITIVE, request.m_sCancelButton, "0"});
    }
    dialog.m_bCancelable = false;
    dialog.m_sCancelAnswer = "0";
    return dialog;
}

// The build step, on Android's user-interface thread.
void BuildOldest(JavaBridge& bridge)
{
    AlertRequest request;
    {
        // The lock is released before the dialog is built and shown, so the main thread can go on
        // appending meanwhile.
        std::lock_guard lock(Queue().m_Lock);
        // ResetForTests may have emptied the queue after this step was posted.
        if (Queue().m_Requests.empty())
        {
            return;
        }
        request = std::move(Queue().m_Requests.front());
        Queue().m_Requests.pop_front();
    }
    try
    {
        bridge.ShowAlertDialog(Build(request));
    }
    catch (const JavaException& e)
    {
        Log::Error("The alert \"{}\" could not be shown: {}", request.m_sTitle, e.what());
    }
}
} // namespace

void ShowNativeAlert(const std::string& title, const std::string& message, const std::string& cancelButton,
                     const std::optional<std::string>& otherButton)
{
    JavaBridge& bridge = NativeServices::Bridge();
    {
        std::lock_guard lock(Queue().m_Lock);
        Queue().m_Requests.push_back(AlertRequest{title, message, cancelButton, otherButton});
    }
    // Posted after the append: a step that ran earlier could find the queue empty and leave the
    // alert unbuilt. The lambda holds a reference, so the bridge must still exist when the step
    // runs.
    bridge.RunOnUiThread([&bridge] { BuildOldest(bridge); });
}

std::size_t QueuedAlerts()
{
    std::lock_guard lock(Queue().m_Lock);
    return Queue().m_Requests.size();
}

void ResetForTests()
{
    std::lock_guard lock(Queue().m_Lock);
    Queue().m_Requests.clear();
}
} // namespace ZovApp_AndroidJava
