// `tap-object NAME`: taps the screen point of a world object (a like on the floor, a request bubble)
// through the real input path: the first active object named NAME that shows on the screen, else the
// first whose name begins with NAME, is found there (its collider's centre through the main camera,
// else its picture's or interface rectangle's centre) and the first finger goes down and up at that
// point, a frame after each. Fails the run when no such object shows on the screen.

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string_view>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

std::optional<Vec2> ScreenPointOf(const GameObject& object);

// The first active object (depth first) with that name, or whose name begins with it, that shows
// somewhere on the screen; with the point it shows at.
GameObject* FindActive(GameObject& object, const std::string& name, bool prefix, Vec2& point)
{
    if (!object.ActiveInHierarchy())
    {
        return nullptr;
    }
    const std::string& own = object.Name();
    if (prefix ? own.rfind(name, 0) == 0 : own == name)
    {
        if (const std::optional<Vec2> at = ScreenPointOf(object))
        {
            point = *at;
            return &object;
        }
    }
    for (const auto& child : object.Children())
    {
        if (GameObject* found = FindActive(*child, name, prefix, point))
        {
            return found;
        }
    }
    return nullptr;
}

GameObject* FindObject(const std::string& name, Vec2& point)
{
    for (bool prefix : {false, true})
    {
        for (const auto& scene : World::Get().Scenes())
        {
            if (scene->IsUnloading())
            {
                continue;
            }
            for (const auto& root : scene->Roots())
            {
                if (GameObject* found = FindActive(*root, name, prefix, point))
                {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

// Where the object shows on the screen (its collider through the main camera, its picture, its
// interface rectangle); none when it has none of them, or it lies outside the screen.
std::optional<Vec2> ScreenPointOf(const GameObject& object)
{
    std::optional<Vec2> point;
    const Camera* camera = Camera::Main();
    if (const auto* collider = object.GetComponentInChildren<Collider>())
    {
        if (camera != nullptr)
        {
            const GameObject* owner = collider->GetGameObject();
            const Vec3 scale = owner->WorldScale();
            const Vec3 centre =
                owner->WorldPosition() + Vec3{collider->m_Center.x * scale.x, collider->m_Center.y * scale.y,
                                              collider->m_Center.z * scale.z};
            const Vec3 screen = camera->WorldToScreenPoint(centre);
            point = Vec2{screen.x, screen.y};
        }
    }
    else if (const auto* renderer = object.GetComponentInChildren<SpriteRenderer>())
    {
        const Rect rect = renderer->ScreenRect();
        if (rect.w > 0.0f || rect.h > 0.0f)
        {
            point = rect.Center();
        }
    }
    else if (const auto* rect = object.GetComponent<RectTransform>())
    {
        point = rect->ScreenRect().Center();
    }
    if (point && !ScreenPoints::OnScreen(*point))
    {
        point.reset();
    }
    return point;
}

std::string TapObject(ScriptRunner::Context& c, const Args& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "tap-object NAME"); !e.empty())
    {
        return e;
    }
    if (!run)
    {
        return {};
    }
    Vec2 point;
    if (FindObject(a[0], point) == nullptr)
    {
        return "no active object " + a[0] + " on the screen to tap";
    }
    Touches::Tap(c.m_RunFrame, point);
    return {};
}
} // namespace

void RegisterPickupCommands()
{
    ScriptRunner::RegisterCommand("tap-object", TapObject);
}
