/*
 * Turns things in the game into screen points that a tap can use. Board slots and tables are
 * projected to the screen, while buttons and interface objects must also pass a ray test: the
 * point is given only when the first thing hit at the centre is the object itself or something
 * below it. Both button searches gather candidates with the same walk over active objects and then
 * share the ray test; the finder keeps its candidates between calls, tied to the world's hierarchy
 * version and each root's switch stamp.
 */
#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"

#include <algorithm>
#include <typeinfo>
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

bool Holds(const std::vector<const GameObject*>& list, const GameObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Where the buttons a ray can reach are: a ray only hits elements of the root canvases it asks, so
// a button it can reach is on such a canvas's object, under it, or above it.
struct CanvasPlaces
{
    std::vector<const GameObject*> m_Canvases;
    // An object may be listed twice when two canvases share an ancestor; only membership is asked,
    // so that does not matter.
    std::vector<const GameObject*> m_Above;
};

CanvasPlaces FindCanvasPlaces()
{
    CanvasPlaces places;
    for (const Canvas* canvas : Canvas::EnabledCanvases())
    {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
        {
            continue;
        }
        const GameObject* object = canvas->GetGameObject();
        places.m_Canvases.push_back(object);
        for (const GameObject* p = object->Parent(); p != nullptr; p = p->Parent())
        {
            places.m_Above.push_back(p);
        }
    }
    return places;
}

// A button has no subclasses, so its exact type says what it is; rectangles, graphics, canvases,
// groups and masks are never buttons.
cButton* AsButton(const GameObject& object, std::size_t i)
{
    if (object.ComponentKind(i) != Component::LOOKUP_NONE)
    {
        return nullptr;
    }
    Component* component = object.Components()[i].get();
    return typeid(*component) == typeid(cButton) ? static_cast<cButton*>(component) : nullptr;
}

// The first of the buttons whose centre a ray reaches with nothing else over it.
std::optional<Vec2> FirstUncovered(const std::vector<cButton*>& buttons)
{
    std::vector<RaycastResult> hits;
    for (const cButton* button : buttons)
    {
        const auto* rect = button->GetGameObject()->GetComponent<RectTransform>();
        if (rect == nullptr)
        {
            continue;
        }
        const Vec2 centre = rect->ScreenRect().Center();
        hits.clear();
        EventSystem::RaycastAll(centre, hits);
        // The front hit decides: a label or icon that is a child of the button still counts as the
        // button, whereas another element in front, or no hit at all, moves the search on to the
        // next candidate.
        if (!hits.empty() && IsAtOrBelow(hits.front().m_GameObject, button->GetGameObject()))
        {
            return centre;
        }
    }
    return std::nullopt;
}

// The buttons of that id (of every id without one) on active objects, in hierarchy order, leaving
// out the branches no ray reaches.
void CollectButtons(const GameObject& object, bool onCanvas, const CanvasPlaces& places,
                    std::optional<cButton::eButton> id, std::vector<cButton*>& out)
{
    // Checking the object's own switch is enough, since the walk starts at a root and does not go
    // below an inactive parent.
    if (!object.ActiveSelf())
    {
        return;
    }
    onCanvas = onCanvas || Holds(places.m_Canvases, &object);
    // With root A holding B and C, and a canvas only under B, both A and B are in m_Above and the
    // walk goes on, while C is dropped with all that is below it. From the canvas's object down,
    // onCanvas stays true for the whole branch.
    if (!onCanvas && !Holds(places.m_Above, &object))
    {
        return;
    }
    for (std::size_t i = 0; i < object.Components().size(); ++i)
    {
        cButton* button = AsButton(object, i);
        if (button != nullptr && (!id || button->m_Button == *id))
        {
            out.push_back(button);
        }
    }
    for (const auto& child : object.Children())
    {
        CollectButtons(*child, onCanvas, places, id, out);
    }
}
} // namespace

namespace ScreenPoints
{
bool OnScreen(const Vec2& point)
{
    // The far edges are outside: x equal to REFERENCE_WIDTH is already off the screen.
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
        // The collider's centre is a local offset, so it is scaled to world size first: an offset
        // of 2 at scale 0.5 moves the point by 1.
        centre += Vec3{collider->m_Center.x * scale.x, collider->m_Center.y * scale.y,
                       collider->m_Center.z * scale.z};
    }
    const Vec3 screen = camera->WorldToScreenPoint(centre);
    return Vec2{screen.x, screen.y};
}

std::optional<Vec2> VisibleButton(cButton::eButton id)
{
    std::vector<cButton*> buttons;
    const CanvasPlaces places = FindCanvasPlaces();
    for (const auto& scene : World::Get().Scenes())
    {
        if (scene->IsUnloading())
        {
            continue;
        }
        for (const auto& root : scene->Roots())
        {
            CollectButtons(*root, false, places, id, buttons);
        }
    }
    return FirstUncovered(buttons);
}

std::optional<Vec2> ButtonFinder::VisibleButton(cButton::eButton id)
{
    const World& world = World::Get();
    // The lists hold raw pointers, so they are thrown away when the hierarchy version has moved,
    // before one of them is followed. New entries start with stamp -1 and no buttons, so that the
    // loop below lists them afresh.
    if (m_iHierarchyVersion != world.HierarchyVersion())
    {
        m_Roots.clear();
        for (const auto& scene : world.Scenes())
        {
            for (const auto& root : scene->Roots())
            {
                m_Roots.push_back({root.get(), scene.get(), -1, {}});
            }
        }
        m_iHierarchyVersion = world.HierarchyVersion();
    }
    // Where rays reach changes only with a canvas or an object above it switched, or the hierarchy.
    std::optional<CanvasPlaces> places;
    m_Shown.clear();
    for (RootButtons& root : m_Roots)
    {
        if (root.m_Scene->IsUnloading())
        {
            continue;
        }
        if (root.m_iSwitchStamp != root.m_Root->SwitchStamp())
        {
            // The canvases are looked up at most once per call, and not at all when no stamp
            // moved.
            if (!places)
            {
                places = FindCanvasPlaces();
            }
            root.m_Buttons.clear();
            // No id is passed, so the kept list also serves later calls for other buttons as long
            // as the stamp holds.
            CollectButtons(*root.m_Root, false, *places, std::nullopt, root.m_Buttons);
            root.m_iSwitchStamp = root.m_Root->SwitchStamp();
            ++m_iListings;
        }
        for (cButton* button : root.m_Buttons)
        {
            if (button->m_Button == id)
            {
                m_Shown.push_back(button);
            }
        }
    }
    return FirstUncovered(m_Shown);
}
std::optional<Vec2> VisibleObject(const GameObject& object)
{
    const auto* rect = object.GetComponent<RectTransform>();
    // Unlike in the walk from the roots, nothing has checked the parents here, so the whole chain
    // must be active.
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
