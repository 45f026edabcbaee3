#pragma once
// The app's own Android activity, outside the program: the three of its methods the game calls by
// name, each a thin call through the Java bridge on the main thread. None returns a value the game
// uses, and a Java failure never stops the game: it is logged (the share sheet's is not, since the
// player sees at once whether the sheet came up) and play goes on.

#include <optional>
#include <string>
#include <string_view>

class AppActivity
{
public:
    // The activity's method names.
    static constexpr std::string_view AWAKE = "awake";
    static constexpr std::string_view SHOW_SHARE_SHEET = "showShareSheet";
    static constexpr std::string_view REMOVE_SPLASH = "removeTrevalkSplash";

    // "awake": the game has woken (called by the base manager when it is created).
    static void Awake();
    // "removeTrevalkSplash": the native splash view goes (called by the loading scene once it has
    // started loading the game scene).
    static void RemoveSplash();
    // "showShareSheet": the system's share sheet with these contents; the image is the Base64 text of
    // PNG bytes, or none.
    static void ShowShareSheet(const std::string& title, const std::string& subject,
                               const std::optional<std::string>& imageBase64, const std::string& url);
};
