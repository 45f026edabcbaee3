#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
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
// Where a button sits in the loaded scenes, as a key that sorts in hierarchy order: the scene's
// index, the root's, each object's below it, then the component's on its object.
struct TreePlace
{
    const cButton* m_Button = nullptr;
    std::vector<std::size_t> m_Path;
};

// None for a button outside the loaded scenes (a template, or a scene being unloaded).
std::optional<TreePlace> PlaceInWorld(const cButton& button)
{
    const GameObject* object = button.GetGameObject();
    TreePlace place;
    place.m_Button = &button;
    const auto& components = object->Components();
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        if (components[i].get() == &button)
        {
            place.m_Path.push_back(i);
        }
    }
    // Read backwards below: the object's components (after a 0, so that they come before its
    // children's, which count from 1), then each object's place among its siblings up to the root.
    place.m_Path.push_back(0);
    const GameObject* root = object;
    for (; root->Parent() != nullptr; root = root->Parent())
    {
        place.m_Path.push_back(1 + static_cast<std::size_t>(root->GetSiblingIndex()));
    }
    const auto& scenes = World::Get().Scenes();
    for (std::size_t s = 0; s < scenes.size(); ++s)
    {
        const Scene& scene = *scenes[s];
        if (&scene != root->GetScene() || scene.IsUnloading())
        {
            continue;
        }
        const auto& roots = scene.Roots();
        for (std::size_t r = 0; r < roots.size(); ++r)
        {
            if (roots[r].get() == root)
            {
                place.m_Path.push_back(r);
                place.m_Path.push_back(s);
                std::reverse(place.m_Path.begin(), place.m_Path.end());
                return place;
            }
        }
    }
    return std::nullopt;
}
} // namespace

namespace ScreenPoints
{
bool OnScreen(const Vec2& point)
{
    return point.x >= 0.0f && point.y >= 0.0f && point.x < Render::REFERENCE_WIDTH &&
           point.y < Render::REFERENCE_HEIGHT;
}

std::optional<Vec2> BoardSlot(int index)
{
    const cSlot* slot = Main::SlotManager != nullptr ? Main::SlotManager->GetSlot(index) : nullptr;
    if (slot == nullptr)
    {
        return std::nullopt;
    }
    return BoardSpace::WorldToScreen(slot->GetPosition());
}

std::optional<Vec2> Table(const cSlot& table)
{
    const Camera* camera = Camera::Main();
    if (camera == nullptr)
    {
        return std::nullopt;
    }
    const GameObject* object = table.GetGameObject();
    Vec3 centre = object->WorldPosition();
    if (const auto* collider = object->GetComponent<Collider>())
    {
        const Vec3 scale = object->WorldScale();
        centre += Vec3{collider->m_Center.x * scale.x, collider->m_Center.y * scale.y,
                       collider->m_Center.z * scale.z};
    }
    const Vec3 screen = camera->WorldToScreenPoint(centre);
    return Vec2{screen.x, screen.y};
}

std::optional<Vec2> VisibleButton(cButton::eButton id)
{
    // The buttons of that id on objects switched on in a scene that stays, in hierarchy order
    // (scenes, roots, children, then components in order): the first one uncovered is pressed.
    std::vector<TreePlace> candidates;
    for (cButton* button : cButton::Instances())
    {
        const GameObject* object = button->GetGameObject();
        if (button->m_Button != id || object == nullptr || object->GetComponent<RectTransform>() == nullptr ||
            !object->ActiveInHierarchy())
        {
            continue;
        }
        if (std::optional<TreePlace> place = PlaceInWorld(*button))
        {
            candidates.push_back(std::move(*place));
        }
    }
    if (candidates.size() > 1)
    {
        std::sort(candidates.begin(), candidates.end(),
                  [](const TreePlace& a, const TreePlace& b) { return a.m_Path < b.m_Path; });
    }
    std::vector<RaycastResult> hits;
    for (const TreePlace& candidate : candidates)
    {
        const GameObject* object = candidate.m_Button->GetGameObject();
        const Vec2 centre = object->GetComponent<RectTransform>()->ScreenRect().Center();
        hits.clear();
        EventSystem::RaycastAll(centre, hits);
        if (!hits.empty() && IsAtOrBelow(hits.front().m_GameObject, object))
        {
            return centre;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> VisibleObject(const GameObject& object)
{
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr || !object.ActiveInHierarchy())
    {
        return std::nullopt;
    }
    const Vec2 centre = rect->ScreenRect().Center();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(centre, hits);
    if (!hits.empty() && IsAtOrBelow(hits.front().m_GameObject, &object))
    {
        return centre;
    }
    return std::nullopt;
}
} // namespace ScreenPoints
