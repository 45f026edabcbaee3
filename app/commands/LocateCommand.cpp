// `locate slot I | table T | button NAME | bin | quick-buy`: prints where that element is drawn, as one JSON
// line {"locate": "slot 3", "x": X, "y": Y} in reference pixels (x and y null when it is not on the
// screen). It touches nothing: a program driving the real window (the pointer tests) asks where to
// press, then presses there with the system's own pointer.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cBinManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cButton.h"
#include "interface/screens/cTitleScreen.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

std::optional<Vec2> Bin()
{
    const cBinItem* bin = Main::BinManager != nullptr ? Main::BinManager->m_Bin : nullptr;
    return bin != nullptr ? std::optional<Vec2>(BoardSpace::WorldToScreen(bin->GetPosition())) : std::nullopt;
}

// The main view's quick-buy button, which is no numbered button of its own.
std::optional<Vec2> QuickBuy()
{
    const GameObject* button = Main::TitleScreen != nullptr ? Main::TitleScreen->m_QuickBuyButton : nullptr;
    return button != nullptr ? ScreenPoints::VisibleObject(*button) : std::nullopt;
}

std::optional<Vec2> Table(long long index)
{
    const cEarningSlotManager* tables = Main::EarningSlotManager;
    const cSlot* table = tables != nullptr ? tables->GetSlotByIndex(static_cast<int>(index)) : nullptr;
    return table != nullptr ? ScreenPoints::Table(*table) : std::nullopt;
}

std::string Locate(ScriptRunner::Context&, const Args& a, bool run)
{
    constexpr const char* USAGE = "locate slot I | table T | button NAME | bin | quick-buy";
    if (auto e = ScriptArgs::Count(a, 1, 2, USAGE); !e.empty())
    {
        return e;
    }
    long long index = 0;
    std::optional<cButton::eButton> button;
    const std::string& what = a[0];
    bool valid = false;
    if (what == "bin" || what == "quick-buy")
    {
        valid = a.size() == 1;
    }
    else if (what == "button")
    {
        valid = a.size() == 2 && (button = cButton::ParseButton(a[1])).has_value();
    }
    else if (what == "slot" || what == "table")
    {
        valid = a.size() == 2 && ScriptArgs::WholeNumber(a[1], index) && index >= 0 && index <= 1000;
    }
    if (!valid)
    {
        return std::string("usage: ") + USAGE;
    }
    if (!run)
    {
        return {};
    }
    std::optional<Vec2> point = what == "bin"         ? Bin()
                                : what == "quick-buy" ? QuickBuy()
                                : what == "button"    ? ScreenPoints::VisibleButton(*button)
                                : what == "table"     ? Table(index)
                                                      : ScreenPoints::BoardSlot(static_cast<int>(index));
    if (point && !ScreenPoints::OnScreen(*point))
    {
        point.reset();
    }
    nlohmann::ordered_json line;
    line["locate"] = a.size() == 2 ? what + " " + a[1] : what;
    line["x"] = point ? nlohmann::json(point->x) : nlohmann::json(nullptr);
    line["y"] = point ? nlohmann::json(point->y) : nlohmann::json(nullptr);
    std::cout << line.dump() << "\n";
    return {};
}
} // namespace

void RegisterLocateCommand()
{
    ScriptRunner::RegisterCommand("locate", Locate);
}
