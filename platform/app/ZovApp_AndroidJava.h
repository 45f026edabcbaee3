#pragma once
// Android's side of the native alerts: each request (title, message, cancel text, other text or
// none) joins a first-in first-out queue guarded by its own lock, and one build step per request is
// posted to Android's user-interface thread, where the oldest request is taken and built as an
// AlertDialog that cannot be dismissed. A two-button alert puts cancel in the negative position
// (answer "0") and other in the positive one ("1"); a one-button alert puts its only button in the
// positive position, answering "0". Every answer comes back as "onNativeAlertCallback" to "ZovApp".

#include <cstddef>
#include <optional>
#include <string>

namespace ZovApp_AndroidJava
{
// Caller's thread (the main thread in this game).
void ShowNativeAlert(const std::string& title, const std::string& message, const std::string& cancelButton,
                     const std::optional<std::string>& otherButton);
// Requests queued and not yet built.
std::size_t QueuedAlerts();
// Drops requests a stopped device never built (a restart begins with an empty queue).
void ResetForTests();
} // namespace ZovApp_AndroidJava
