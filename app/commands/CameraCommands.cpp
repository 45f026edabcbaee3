// `banner top|bottom HEIGHT` and `banner close`: the advert library's banner report, as the advert
// manager raises it for a banner message (AdFrameworkManager::BannerAdvertOpened), then a frame.
// `safe-area TOP BOTTOM LEFT RIGHT`: the platform reports new safe-area insets (pixels), then a frame.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include "interface/presentation/cUIManagerSafeArea.h"
#include "services/adverts/AdFrameworkManager.h"

#include <vector>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;

// Banners and insets beyond this many pixels are typing mistakes, not devices.
constexpr double MAX_PIXELS = 10000;

std::string Banner(Context& c, const Args& a, bool run)
{
    if (a.size() == 1 && a[0] == "close")
    {
        if (run)
        {
            AdFrameworkManager::BannerAdvertOpened.Raise(false, false, 0);
            c.m_RunFrame();
        }
        return {};
    }
    if (a.size() != 2 || (a[0] != "top" && a[0] != "bottom"))
    {
        return "usage: banner top|bottom HEIGHT, or banner close";
    }
    long long height = 0;
    if (!ScriptArgs::WholeNumber(a[1], height) || height < 0 || height > MAX_PIXELS)
    {
        return "banner needs a height of 0 to 10000 pixels, not '" + a[1] + "'";
    }
    if (run)
    {
        AdFrameworkManager::BannerAdvertOpened.Raise(true, a[0] == "top", static_cast<int>(height));
        c.m_RunFrame();
    }
    return {};
}

std::string SafeArea(Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 4, 4, "safe-area TOP BOTTOM LEFT RIGHT"); !e.empty())
    {
        return e;
    }
    double insets[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (!ScriptArgs::Number(a[i], insets[i]) || insets[i] < 0 || insets[i] > MAX_PIXELS)
        {
            return "safe-area needs insets of 0 to 10000 pixels, not '" + a[i] + "'";
        }
    }
    if (!run)
    {
        return {};
    }
    cUIManagerSafeArea* area = cUIManagerSafeArea::Get();
    if (area == nullptr)
    {
        return "safe-area: the interface has no safe area yet";
    }
    area->OnSafeAreaChanged({static_cast<float>(insets[0]), static_cast<float>(insets[1]),
                             static_cast<float>(insets[2]), static_cast<float>(insets[3])});
    c.m_RunFrame();
    return {};
}
} // namespace

void RegisterCameraCommands()
{
    ScriptRunner::RegisterCommand("banner", Banner);
    ScriptRunner::RegisterCommand("safe-area", SafeArea);
}
