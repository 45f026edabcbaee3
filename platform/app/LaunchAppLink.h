#pragma once
// The app link the game was opened with, as the social SDK's start-up hands it over: once that
// start-up has finished it connects to PlintharMain::AppLinkOutlet, and as soon as the outlet has a
// consumer it asks for the launch link and passes it on when it is not blank.
//
// FBInit connects once the SDK has started, which waits for the consent gate. On the desktop the
// SDK's stand-in answers the launch link from the setting "app.link" (`--app-link LINK`).

#include <string_view>

namespace LaunchAppLink
{
inline constexpr std::string_view SETTING = "app.link";

// Connects to the app-link outlet now: hands the link over at once when the outlet has a consumer,
// else when one arrives.
void Connect();
} // namespace LaunchAppLink
