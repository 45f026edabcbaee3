/*
 * Holds the safe-area state and passes the other device requests on to the Java bridge or the file
 * helpers. Hard insets arrive through RefreshSafeArea and soft ones through UpdateSoftSafeArea;
 * both paths store the new values first and then raise SafeAreaChanged with the combined result. A
 * display change comes back as a posted message, whose handler in the base manager calls
 * RefreshSafeArea. Asset reads pass a check of the name and a check of the resolved path before
 * the file is opened.
 */
#include "platform/runtime/PlatformUtils.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlintharManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

PlatformUtils::Insets PlatformUtils::s_Hard;
PlatformUtils::Insets PlatformUtils::s_Soft;
bool PlatformUtils::s_bListenerRegistered = false;

namespace
{
// True when a "/"- or "\"-separated segment of the name is "..".
bool LeavesFolder(std::string_view name)
{
    std::size_t start = 0;
    // The bound includes size() so that the last segment is tested too; after a trailing separator
    // it is empty and does no harm. Moving start past the end is what stops the loop.
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..")
        {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// True when the path, its links followed, lies inside the folder (its links followed too).
bool ResolvesInside(const std::string& folder, const std::string& path)
{
    std::error_code ec;
    // canonical needs an existing path and reports failure through the error code, so a path that
    // cannot be resolved counts as outside.
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec)
    {
        return false;
    }
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec)
    {
        return false;
    }
    // Path iterators step by component, not by character: with the root /data/app, the target
    // /data/apple/x differs at the second name and is outside. The target is inside when the root
    // runs out first.
    auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end();
}

bool IsBlank(std::string_view text)
{
    // An empty text counts as blank, because all_of is true for no characters. The cast is needed
    // since isspace is undefined for negative char values.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string Base64(const Bytes& bytes)
{
    // Four characters stand for every three bytes begun: 5 bytes give 4 * (7 / 3) = 8 characters.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}
} // namespace

int PlatformUtils::AndroidSdkInt()
{
    return NativeServices::Bridge().SdkInt();
}

bool PlatformUtils::DisplayHasCutout()
{
    return NativeServices::Bridge().HasNotch();
}

void PlatformUtils::RefreshSafeArea()
{
    JavaBridge& bridge = NativeServices::Bridge();
    const SafeInsets insets = bridge.CutoutSafeInsets();
    int top = insets.m_iTop;
    // A top inset of 0 stays 0, so a device without one gets no made-up margin. In a window 2400
    // high, a reported 80 becomes 120, while 150 stays.
    if (top > 0)
    {
        top = std::max(top, bridge.DecorViewSize().m_iHeight / 20);
    }
    UpdateSafeArea(top, insets.m_iBottom, insets.m_iLeft, insets.m_iRight);
}

void PlatformUtils::UpdateSafeArea(int top, int bottom, int left, int right)
{
    // With a soft inset of 50, a hard change from 40 to 30 stays hidden below it and is not
    // reported; a change from 40 to 60 is. The old value counts as well, because a shrinking hard
    // inset can also move the edge. An unchanged hard inset above the soft one is reported again,
    // so handlers must bear repeats.
    const auto moves = [](int soft, int newHard, int oldHard) { return soft < newHard || soft < oldHard; };
    const bool report =
        moves(s_Soft.m_iTop, top, s_Hard.m_iTop) || moves(s_Soft.m_iBottom, bottom, s_Hard.m_iBottom) ||
        moves(s_Soft.m_iLeft, left, s_Hard.m_iLeft) || moves(s_Soft.m_iRight, right, s_Hard.m_iRight);
    // Stored after the comparison, which needs the old values, and before the event, so that
    // SafeArea() gives the new result.
    s_Hard = Insets{top, bottom, left, right};
    if (report)
    {
        SafeAreaChanged.Raise(SafeArea());
    }
}

void PlatformUtils::UpdateSoftSafeArea(std::optional<int> top, std::optional<int> bottom,
                                       std::optional<int> left, std::optional<int> right)
{
    bool report = false;
    const auto update = [&report](int& soft, int hard, std::optional<int> value)
    {
        if (!value)
        {
            return;
        }
        // Must run before the assignment, as it compares with the old soft inset. With a hard
        // inset of 40, lowering the soft one from 60 to 0 moves the edge from 60 to 40 and is
        // reported; raising it from 10 to 30 is not.
        report = report || hard < *value || hard < soft;
        soft = *value;
    };
    update(s_Soft.m_iTop, s_Hard.m_iTop, top);
    update(s_Soft.m_iBottom, s_Hard.m_iBottom, bottom);
    update(s_Soft.m_iLeft, s_Hard.m_iLeft, left);
    update(s_Soft.m_iRight, s_Hard.m_iRight, right);
    // Raised once after the four edges are stored, so that handlers never see a half-updated area.
    if (report)
    {
        SafeAreaChanged.Raise(SafeArea());
    }
}

PlatformUtils::SafeAreaInsets PlatformUtils::SafeArea()
{
    return SafeAreaInsets{static_cast<float>(std::max(s_Hard.m_iTop, s_Soft.m_iTop)),
                          static_cast<float>(std::max(s_Hard.m_iBottom, s_Soft.m_iBottom)),
                          static_cast<float>(std::max(s_Hard.m_iLeft, s_Soft.m_iLeft)),
                          static_cast<float>(std::max(s_Hard.m_iRight, s_Soft.m_iRight))};
}

float PlatformUtils::EffectiveDPI()
{
    JavaBridge& bridge = NativeServices::Bridge();
    const float dpi = bridge.ScreenDpi();
    const float screenWidth = static_cast<float>(bridge.ScreenSize().m_iWidth);
    const float decorWidth = static_cast<float>(bridge.DecorViewSize().m_iWidth);
    if (decorWidth <= 0.0f)
    {
        // A window not laid out yet has no width: the density stands as the device reports it.
        return dpi;
    }
    // A density of 400 with a screen width of 1080 and a window width of 1440 gives 300.
    return dpi * screenWidth / decorWidth;
}

std::string PlatformUtils::GetAppURL(const char* format, std::string_view appIdentifier)
{
    if (IsBlank(appIdentifier))
    {
        return IndeterminateURL;
    }
    std::string url = format;
    // The format must contain "{0}": without it, find returns npos and replace throws
    // std::out_of_range. Both address formats of the class have it.
    const std::size_t at = url.find("{0}");
    url.replace(at, 3, appIdentifier);
    return url;
}

std::string PlatformUtils::AppInStoreURL()
{
    return GetAppURL(AppStoreURLFormat, Plinthar::Base::Runtime::PlintharManager::AppIdentifier());
}

std::string PlatformUtils::ShareAppURL()
{
    return GetAppURL(AppWebURLFormat, Plinthar::Base::Runtime::PlintharManager::AppIdentifier());
}

std::string PlatformUtils::GetAppInStoreURL(std::string_view appIdentifier)
{
    return GetAppURL(AppStoreURLFormat, appIdentifier);
}

void PlatformUtils::ShowShareSheet(const std::string& title, const std::string& subject,
                                   const Bytes& imageData, const std::string& url)
{
    std::optional<std::string> image;
    // The optional stays unset for an empty image, so that the bridge is told "no image" instead
    // of receiving an empty text.
    if (!imageData.empty())
    {
        image = Base64(imageData);
    }
    try
    {
        NativeServices::Bridge().ShowShareSheet(title, subject, image, url);
    }
    catch (const JavaException&)
    {
    }
}

bool PlatformUtils::IsAppInstalled(const std::string& identifier)
{
    try
    {
        return NativeServices::Bridge().HasLaunchIntentForPackage(identifier);
    }
    catch (const JavaException& e)
    {
        Log::Error("The installed-app test for {} failed: {}", identifier, e.what());
        return false;
    }
}

std::optional<Bytes> PlatformUtils::ReadStreamingAssetBytes(std::string_view fileName)
{
    if (LeavesFolder(fileName))
    {
        Log::Warning("Read-only data file name \"{}\" leaves the data folder; not read", fileName);
        return std::nullopt;
    }
    const std::string path = Paths::Join(Paths::ReadOnly(), fileName);
    // The name check cannot see links, so an existing file is also tested by its resolved path. A
    // missing file skips this test, since it could not be resolved and would be logged as leading
    // outside.
    if (Files::Exists(path) && !ResolvesInside(Paths::ReadOnly(), path))
    {
        Log::Warning("Read-only data file \"{}\" leads out of the data folder; not read", fileName);
        return std::nullopt;
    }
    return Files::ReadBytes(path, MAX_STREAMING_ASSET_BYTES);
}

void PlatformUtils::TimestampLog(std::string_view text)
{
    Log::Info("Plinthar: {}", text);
}

// The flag takes the bridge's answer, so after a refusal or a Java failure it stays false and a
// later call tries again.
void PlatformUtils::SafeAreaDisplayListener::Register()
{
    if (s_bListenerRegistered)
    {
        return;
    }
    try
    {
        // Posted, never run here: the device calls on a thread of its own.
        s_bListenerRegistered = NativeServices::Bridge().RegisterDisplayListener(
            [](int display) {
                World::Get().SendMessage(DISPLAY_MESSAGE_OBJECT, DISPLAY_CHANGED_MESSAGE,
                                         std::to_string(display));
            });
    }
    catch (const JavaException& e)
    {
        Log::Error("The display listener could not be registered: {}", e.what());
    }
}

void PlatformUtils::SafeAreaDisplayListener::Unregister()
{
    if (!s_bListenerRegistered)
    {
        return;
    }
    // Cleared before the bridge call, so that a Java failure still leaves the listener counted as
    // gone and Register can be used again.
    s_bListenerRegistered = false;
    try
    {
        NativeServices::Bridge().UnregisterDisplayListener();
    }
    catch (const JavaException&)
    {
    }
}

bool PlatformUtils::SafeAreaDisplayListener::IsRegistered()
{
    return s_bListenerRegistered;
}

// Resets the state held here without calling the bridge; a listener registered there is not taken
// off by this.
void PlatformUtils::ResetForTests()
{
    s_Hard = {};
    s_Soft = {};
    s_bListenerRegistered = false;
    SafeAreaChanged.Clear();
}
