// Script commands of the chef and the tutorial finger: test fixtures that make them speak and point
// without a tutorial running (the tutorial itself drives them through the same calls).
//   `chef say [tap] TEXT...`   the chef says TEXT (a standard message, normal bubble, happy chef);
//                              with `tap` the message waits for a tap on the chef page
//   `chef hide`                hides the chef
//   `finger TYPE [BUTTON]`     shows the tutorial finger of that type (NONE, BOX, MERGE,
//                              DRAG_TO_PLATE, BOOSTS, RECALL, LIKE, TAPPING), or for BUTTON the
//                              finger on that tutorial button (QUICK_BUY, SHOP_BUTTON, ...)
// Each fails the run when the chef or the tutorial overlay does not exist.

#include "app/ScriptRunner.h"

#include "core/Main.h"
#include "features/chef/cChefManager.h"
#include "features/tutorial/cFTUEScreen.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using Args = std::vector<std::string>;
using eFTUEButton = cFTUEManager::eFTUEButton;

constexpr std::array<std::string_view, 11> BUTTON_NAMES = {"NONE",
                                                           "QUICK_BUY",
                                                           "UPGRADE_SPEND_GEMS",
                                                           "MISSIONS_BUTTON",
                                                           "DAILY_MISSIONS_TAB",
                                                           "SHOP_BUTTON",
                                                           "BOOSTS_TAB",
                                                           "MISSION_COLLECT_BUTTON",
                                                           "STORE_CAKE_BUTTON",
                                                           "UPGRADE_CTA_BUTTON",
                                                           "UPGRADE_SHOP_BUTTON"};

std::optional<std::int32_t> FingerTypeOf(std::string_view name)
{
    for (std::int32_t type = 0; type <= static_cast<std::int32_t>(cFTUEScreen::eFingerType::TAPPING); ++type)
    {
        if (name == cFTUEScreen::FingerTypeName(type))
            return type;
    }
    return std::nullopt;
}

std::optional<eFTUEButton> ButtonOf(std::string_view name)
{
    for (std::size_t i = 0; i < BUTTON_NAMES.size(); ++i)
    {
        if (name == BUTTON_NAMES[i])
            return static_cast<eFTUEButton>(i);
    }
    return std::nullopt;
}

std::string Chef(ScriptRunner::Context&, const Args& a, bool run)
{
    const std::string usage = "chef say [tap] TEXT... | chef hide";
    const bool say = !a.empty() && a[0] == "say";
    const bool tap = say && a.size() > 1 && a[1] == "tap";
    const std::size_t first = tap ? 2 : 1;
    if (a.empty() || (!say && !(a[0] == "hide" && a.size() == 1)) || (say && a.size() <= first))
        return "usage: " + usage;
    if (!run)
        return {};
    cChefManager* chef = Main::ChefManager;
    if (chef == nullptr)
        return "chef: there is no chef";
    if (!say)
    {
        chef->HideChef();
        return {};
    }
    std::string text;
    for (std::size_t i = first; i < a.size(); ++i)
        text += (i > first ? " " : "") + a[i];
    using C = cChefManager;
    chef->ShowMessage(text, tap, false, false, C::eGradientColour::STANDARD, C::eMessageType::STANDARD_TEXT,
                      C::eMessageSize::NORMAL, C::eChefAnims::HAPPY);
    return {};
}

std::string Finger(ScriptRunner::Context&, const Args& a, bool run)
{
    const std::optional<std::int32_t> type = a.empty() ? std::nullopt : FingerTypeOf(a[0]);
    const bool button = type && *type == static_cast<std::int32_t>(cFTUEScreen::eFingerType::BUTTON);
    const std::optional<eFTUEButton> target = button && a.size() == 2 ? ButtonOf(a[1]) : std::nullopt;
    if (!type || (button ? !target : a.size() != 1))
        return "usage: finger TYPE (NONE, BOX, MERGE, DRAG_TO_PLATE, BOOSTS, RECALL, LIKE, TAPPING) | finger "
               "BUTTON "
               "NAME (QUICK_BUY, SHOP_BUTTON, ...)";
    if (!run)
        return {};
    cFTUEScreen* screen = Main::FTUEScreen;
    if (screen == nullptr)
        return "finger: there is no tutorial overlay";
    if (button)
        screen->ShowButtonFinger(*target, true);
    else
        screen->SetFinger(*type);
    return {};
}
} // namespace

void RegisterChefCommands()
{
    ScriptRunner::RegisterCommand("chef", Chef);
    ScriptRunner::RegisterCommand("finger", Finger);
}
