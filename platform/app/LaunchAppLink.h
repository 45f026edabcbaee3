#pragma once
// The app link the game was opened with, as the social SDK's start-up hands it over: once that
// start-up has finished it connects to PlintharMain::AppLinkOutlet, and as soon as the outlet has a
// consumer it asks for the launch link and passes it on when it is not blank.
//
// The desktop has no social SDK; the launch link is the setting "app.link" (the command line's
// `--app-link LINK`), and ConnectLater stands for the start-up finishing: it connects one frame
// after the base manager wakes (PlintharManager::DoLater), after every first frame of the game
// scene, as on a phone the SDK is up only after the consent gate has answered.

#include <string_view>

namespace LaunchAppLink
{
inline constexpr std::string_view SETTING = "app.link";

// Connects to the app-link outlet now: hands the link over at once when the outlet has a consumer,
// else when one arrives.
void Connect();
// Connects in a later frame (see above).
void ConnectLater();
} // namespace LaunchAppLink
