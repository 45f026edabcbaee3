// `press BUTTON_NAME`: presses the visible cButton of that eButton id through the real input path:
// the button's rectangle is found on the screen and the first finger goes down and up at its centre
// (a frame after each), so the press reaches the button only if the player could press it there.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"

#include "interface/pages/cButton.h"

#include <optional>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

std::string Press(ScriptRunner::Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "press BUTTON_NAME"); !e.empty())
    {
        return e;
    }
    const std::optional<cButton::eButton> id = cButton::ParseButton(a[0]);
    if (!id)
    {
        return "press needs a button id such as STORE_ENTER, not '" + a[0] + "'";
    }
    if (!run)
    {
        return {};
    }
    const std::optional<Vec2> centre = ScreenPoints::VisibleButton(*id);
    if (!centre)
    {
        return "no visible button " + a[0] + " to press";
    }
    Touches::Tap(c.m_RunFrame, *centre);
    return {};
}
} // namespace

void RegisterInterfaceCommands()
{
    ScriptRunner::RegisterCommand("press", Press);
}
