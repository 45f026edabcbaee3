// `press BUTTON_NAME`: presses the visible cButton of that eButton id through the real input path:
// the button's rectangle is found on the screen and the first finger goes down and up at its centre
// (a frame after each), so the press reaches the button only if the player could press it there.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "interface/pages/cButton.h"

#include <optional>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

bool IsAtOrBelow(const GameObject* object, const GameObject* ancestor)
{
    for (const GameObject* o = object; o != nullptr; o = o->Parent())
    {
        if (o == ancestor)
        {
            return true;
        }
    }
    return false;
}

// The centre of the first active button of that id whose centre is not covered by another element.
std::optional<Vec2> FindVisibleButton(cButton::eButton id)
{
    std::vector<cButton*> buttons;
    for (const auto& scene : World::Get().Scenes())
    {
        if (scene->IsUnloading())
        {
            continue;
        }
        for (const auto& root : scene->Roots())
        {
            root->GetComponentsInChildren<cButton>(buttons, false);
        }
    }
    std::vector<RaycastResult> hits;
    for (const cButton* button : buttons)
    {
        const auto* rect = button->GetGameObject()->GetComponent<RectTransform>();
        if (button->m_Button != id || rect == nullptr)
        {
            continue;
        }
        const Vec2 centre = rect->ScreenRect().Center();
        hits.clear();
        EventSystem::RaycastAll(centre, hits);
        if (!hits.empty() && IsAtOrBelow(hits.front().m_GameObject, button->GetGameObject()))
        {
            return centre;
        }
    }
    return std::nullopt;
}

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
    const std::optional<Vec2> centre = FindVisibleButton(*id);
    if (!centre)
    {
        return "no visible button " + a[0] + " to press";
    }
    Input::Push(0, Input::ePhase::DOWN, *centre);
    c.m_RunFrame();
    Input::Push(0, Input::ePhase::UP, *centre);
    c.m_RunFrame();
    return {};
}
} // namespace

void RegisterInterfaceCommands()
{
    ScriptRunner::RegisterCommand("press", Press);
}
