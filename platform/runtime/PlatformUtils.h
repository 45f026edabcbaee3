#pragma once
// The base library's gateway to the device beyond files and the clock, through the Java bridge: the
// Android version, display cut-outs and the safe area, the effective screen density, store and share
// addresses, the share sheet, the installed-app test, reads from the read-only data folder and the
// system log.
//
// Safe area: per edge the larger of the "hard" inset the device reports for its cut-out
// (RefreshSafeArea: the four cut-out insets, the top raised to a twentieth of the window's height
// when the device reports one at all) and the "soft" inset the game may ask for. SafeAreaChanged is
// raised when a change can move an edge: for some edge the soft inset is below the new or the old
// hard inset (or, for a soft change, the hard inset below the new or old soft one).
//
// Cut-out tracking (SafeAreaDisplayListener): the device tells display changes on a thread of its
// own; the listener only posts a message to the base manager's object, so the refresh and
// SafeAreaChanged always run on the main thread.
//
// Main thread only, except the display listener's callback (which only posts).

#include "core/cEvent.h"
#include "engine/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PlatformUtils
{
public:
    struct SafeAreaInsets
    {
        float Top = 0.0f;
        float Bottom = 0.0f;
        float Left = 0.0f;
        float Right = 0.0f;

        bool operator==(const SafeAreaInsets& other) const = default;
    };

    // Largest file read from the read-only data folder.
    static constexpr std::size_t MAX_STREAMING_ASSET_BYTES = 64u << 20;
    static constexpr const char* AppStoreURLFormat = "market://details?id={0}";
    static constexpr const char* AppWebURLFormat = "https://play.google.com/store/apps/details?id={0}";
    static constexpr const char* IndeterminateURL = "https://www.cakeshop-games.example/";
    // Where the display listener posts its changes (the base manager's object), and the message.
    static constexpr const char* DISPLAY_MESSAGE_OBJECT = "PlintharManager";
    static constexpr const char* DISPLAY_CHANGED_MESSAGE = "onSafeAreaDisplayChanged";

    // android.os.Build$VERSION.SDK_INT.
    static int AndroidSdkInt();
    // The device reports a display cut-out (a Java failure is passed on).
    static bool DisplayHasCutout();
    // Re-reads the hard insets (a Java failure is passed on).
    static void RefreshSafeArea();
    static SafeAreaInsets SafeArea();
    // Sets the given soft insets; edges not given keep theirs.
    static void UpdateSoftSafeArea(std::optional<int> top = std::nullopt,
                                   std::optional<int> bottom = std::nullopt,
                                   std::optional<int> left = std::nullopt,
                                   std::optional<int> right = std::nullopt);
    static inline cEvent<SafeAreaInsets> SafeAreaChanged;

    // Screen density times the engine's screen width over the window's width (a Java failure is
    // passed on). The touch router scales its swipe lengths by it.
    static float EffectiveDPI();
    static bool TouchPressureSupported() { return false; }

    // Store and share addresses of this app (PlintharManager::AppIdentifier) or of another; a blank
    // identifier gives IndeterminateURL.
    static std::string AppInStoreURL();
    static std::string ShareAppURL();
    static std::string GetAppInStoreURL(std::string_view appIdentifier);

    // Opens the system share sheet; an empty image is shared as none. A Java failure is ignored.
    static void ShowShareSheet(const std::string& title, const std::string& subject, const Bytes& imageData,
                               const std::string& url);
    // The package manager has a launch intent for the package (false, logged, on a Java failure).
    static bool IsAppInstalled(const std::string& identifier);

    // The whole file of the read-only data folder at this relative name; none when it is missing,
    // cannot be read, is too large, or would lie outside the folder ("..", a link leading out).
    static std::optional<Bytes> ReadStreamingAssetBytes(std::string_view fileName);

    // Writes the text to the system log (information, tag "Plinthar").
    static void TimestampLog(std::string_view text);

    // Cut-out tracking: at most one display listener at a time.
    struct SafeAreaDisplayListener
    {
        static void Register();
        static void Unregister();
        static bool IsRegistered();
    };

    // Back to a new process's state (insets 0, no listener, no handlers).
    static void ResetForTests();

private:
    static void UpdateSafeArea(int top, int bottom, int left, int right);
    static std::string GetAppURL(const char* format, std::string_view appIdentifier);

    struct Insets
    {
        int m_iTop = 0;
        int m_iBottom = 0;
        int m_iLeft = 0;
        int m_iRight = 0;
    };
    static Insets s_Hard;
    static Insets s_Soft;
    static bool s_bListenerRegistered;
};
