/*
 * Turns the frame's touches into pointer events on interface objects, following one finger at a
 * time. Update drops references to dead objects, then hands each touch to ProcessTouch, which
 * leads to Press, Move or Release. These cast a ray for the topmost element and call handlers
 * found at or above it, or remembered from the press. The shared m_Data carries the pressed,
 * dragged and entered objects from one touch to the next, and m_EnterChain holds the entered
 * object with its parents.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <type_traits>

namespace
{
// Kept in the order the systems were last enabled, newest at the back. A disabled system stays
// listed until OnDestroy removes it.
std::vector<EventSystem*>& Systems()
{
    static std::vector<EventSystem*> systems;
    return systems;
}

// Reused by every ray cast so that casting allocates nothing once warm.
std::vector<Canvas*>& CanvasScratch()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Every pointer handler is a Selectable or a ScrollRect, and both mark the objects that hold one,
// so the search passes over other objects and components by their kind. The kind alone says that
// a Selectable takes presses and hovers and a ScrollRect drags; only the rest (a button's click, a
// slider's drag) need a type check.
constexpr std::uint8_t HANDLER_KINDS = Component::LOOKUP_SELECTABLE | Component::LOOKUP_SCROLL_RECT;

// The component at `index` as a handler of I, or none.
template <class I> I* AsHandler(const GameObject& object, std::size_t index)
{
    const std::uint8_t kind = object.ComponentKind(index);
    Component* c = object.Components()[index].get();
    if ((kind & Component::LOOKUP_SELECTABLE) != 0)
    {
        // When the base class itself implements I, the kind alone proves the cast, so no run-time
        // check is made. Otherwise the answer depends on the derived class and may be null.
        if constexpr (std::is_base_of_v<I, Selectable>)
        {
            return static_cast<Selectable*>(c);
        }
        return dynamic_cast<I*>(c);
    }
    if ((kind & Component::LOOKUP_SCROLL_RECT) != 0)
    {
        if constexpr (std::is_base_of_v<I, ScrollRect>)
        {
            return static_cast<ScrollRect*>(c);
        }
        return dynamic_cast<I*>(c);
    }
    return nullptr;
}

// The object at or above `from` with an active, enabled component that handles I.
template <class I> GameObject* FindHandler(GameObject* from)
{
    for (GameObject* o = from; o != nullptr; o = o->Parent())
    {
        if (!o->HoldsLookupKind(HANDLER_KINDS))
        {
            continue;
        }
        const auto& components = o->Components();
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            // An object whose handlers are all inactive or disabled does not end the walk, so a
            // parent can still take the event.
            if ((o->ComponentKind(i) & HANDLER_KINDS) != 0 && components[i]->IsActiveAndEnabled() &&
                AsHandler<I>(*o, i) != nullptr)
            {
                return o;
            }
        }
    }
    return nullptr;
}

// Calls fn on every active, enabled component of the object that handles I.
template <class I, class Fn> void Execute(GameObject* target, Fn&& fn)
{
    if (target == nullptr || !target->HoldsLookupKind(HANDLER_KINDS))
    {
        return;
    }
    const auto& components = target->Components();
    const std::size_t count = components.size();
    // A handler may change the component list while it runs. The starting count keeps components
    // appended meanwhile from being called, and the second test keeps the index inside a list that
    // has shrunk.
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        if ((target->ComponentKind(i) & HANDLER_KINDS) == 0 || !components[i]->IsActiveAndEnabled())
        {
            continue;
        }
        if (I* handler = AsHandler<I>(*target, i))
        {
            fn(*handler);
        }
    }
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Marks the tracked entries found alive in this branch. Tracked pointers are only compared, never
// followed, because they may point to freed objects. The loop does not stop at a match, since one
// object can be tracked several times, for example as both pressed and entered. An object marked
// destroyed but still in the tree counts as dead.
void MarkAlive(const GameObject& object, const std::vector<GameObject*>& tracked, std::vector<char>& alive)
{
    for (std::size_t i = 0; i < tracked.size(); ++i)
    {
        if (tracked[i] == &object && !object.IsDestroyed())
        {
            alive[i] = 1;
        }
    }
    for (const auto& child : object.Children())
    {
        MarkAlive(*child, tracked, alive);
    }
}
} // namespace

// Prefers the most recently enabled system that is still enabled. When none is, the last one
// listed is returned although it is disabled, so null means that the list is empty.
EventSystem* EventSystem::Current()
{
    auto& systems = Systems();
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
    {
        if ((*it)->Enabled())
        {
            return *it;
        }
    }
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::RaycastAll(const Vec2& point, std::vector<RaycastResult>& out, std::uint32_t layerMask)
{
    out.clear();
    auto& canvases = CanvasScratch();
    canvases.clear();
    for (Canvas* canvas : Canvas::EnabledCanvases())
    {
        // Nested canvases are left out because their root's draw list already holds their
        // elements.
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
        {
            canvases.push_back(canvas);
        }
    }
    // Topmost canvas first, the reverse of the draw order. Sort orders 0, 5, 0 with sequences 1,
    // 2, 3 are visited as 5, then the 0 with sequence 3, then the 0 with sequence 1. As each
    // canvas appends its own hits topmost first, the first hit overall is the topmost element.
    std::sort(canvases.begin(), canvases.end(),
              [](const Canvas* a, const Canvas* b)
              {
                  if (a->SortOrder() != b->SortOrder())
                  {
                      return a->SortOrder() > b->SortOrder();
                  }
                  return a->DrawSequence() > b->DrawSequence();
              });
    for (Canvas* canvas : canvases)
    {
        canvas->Raycast(point, out, layerMask);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& point)
{
    std::vector<RaycastResult> hits;
    RaycastAll(point, hits);
    return hits;
}

bool EventSystem::IsPointOverUI(const Vec2& point, std::uint32_t layerMask)
{
    // Static to keep its memory between calls; RaycastAll clears it before each use.
    static std::vector<RaycastResult> hits;
    RaycastAll(point, hits, layerMask);
    return !hits.empty();
}

void EventSystem::OnEnable()
{
    auto& systems = Systems();
    // Erasing first keeps the system listed once and moves a re-enabled one to the back, where
    // Current looks first.
    std::erase(systems, this);
    systems.push_back(this);
}

void EventSystem::OnDisable()
{
    // Ends a press in progress, so that its handlers are not left waiting for an up or an end of
    // drag.
    Cancel();
}

void EventSystem::OnDestroy()
{
    std::erase(Systems(), this);
}

void EventSystem::Update()
{
    ForgetDeadObjects();
    for (const Input::Touch& touch : Input::FrameTouches())
    {
        ProcessTouch(touch.m_iFinger, touch.m_Phase, touch.m_Position);
        if (!IsActiveAndEnabled())
        {
            break; // a handler switched the event system off
        }
    }
}

// While one finger is down, the events of any other finger are ignored. If finger 1 lands while
// finger 0 is held, its moves and up do nothing, even after finger 0 lifts; it must go down again
// to be followed.
void EventSystem::ProcessTouch(int finger, Input::ePhase phase, const Vec2& position)
{
    switch (phase)
    {
    case Input::ePhase::DOWN:
        if (!m_bPointerDown)
        {
            m_iFinger = finger;
            Press(position);
        }
        else if (finger == m_iFinger)
        {
            // A second down without an up: the up was lost; finish the old press first.
            Release(position);
            m_iFinger = finger;
            Press(position);
        }
        break;
    case Input::ePhase::MOVE:
        if (m_bPointerDown && finger == m_iFinger)
        {
            Move(position);
        }
        break;
    case Input::ePhase::UP:
        if (m_bPointerDown && finger == m_iFinger)
        {
            Release(position);
        }
        break;
    }
}

void EventSystem::RaycastTop(const Vec2& position)
{
    RaycastAll(position, m_Hits, m_uEventMask);
    m_Data.m_CurrentRaycast = m_Hits.empty() ? RaycastResult{} : m_Hits.front();
    // Set after the result is copied, so the position is right even when nothing was hit.
    m_Data.m_CurrentRaycast.m_ScreenPosition = position;
}

void EventSystem::Press(const Vec2& position)
{
    m_bPointerDown = true;
    m_Data.m_iFinger = m_iFinger;
    m_Data.m_Position = position;
    m_Data.m_PressPosition = position;
    m_Data.m_Delta = {};
    m_Data.m_bDragging = false;
    m_Data.m_bEligibleForClick = true;
    m_Data.m_bUseDragThreshold = true;
    RaycastTop(position);
    // Kept apart from the current ray cast, which later moves overwrite.
    m_Data.m_PressRaycast = m_Data.m_CurrentRaycast;
    GameObject* hit = m_Data.m_CurrentRaycast.m_GameObject;
    UpdateEnter(hit);

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    m_Data.m_PointerPress = press;
    Execute<IPointerDownHandler>(press, [this](IPointerDownHandler& h) { h.OnPointerDown(m_Data); });
    if (press == nullptr)
    {
        // Without a press handler, the click handler is remembered instead, so that Release can
        // still match it and send the click.
        m_Data.m_PointerPress = FindHandler<IPointerClickHandler>(hit);
    }
    // Searched for separately from the press, so the two can differ: touching a button inside a
    // scroll area can press the button while the scroll area stands ready to drag.
    m_Data.m_PointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IInitializePotentialDragHandler>(m_Data.m_PointerDrag, [this](IInitializePotentialDragHandler& h)
                                             { h.OnInitializePotentialDrag(m_Data); });
}

void EventSystem::Move(const Vec2& position)
{
    // Must be taken before m_Position is overwritten, as it is the step since the last event.
    m_Data.m_Delta = position - m_Data.m_Position;
    m_Data.m_Position = position;
    RaycastTop(position);
    UpdateEnter(m_Data.m_CurrentRaycast.m_GameObject);

    GameObject* drag = m_Data.m_PointerDrag;
    if (drag != nullptr && !m_Data.m_bDragging)
    {
        // Measured in a straight line from the press point, not along the path. With a threshold
        // of 10, a press at (100, 100) starts dragging at (106, 108), where the distance is
        // exactly 10.
        const float moved = (position - m_Data.m_PressPosition).Length();
        if (!m_Data.m_bUseDragThreshold || moved >= m_fDragThreshold)
        {
            Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(m_Data); });
            m_Data.m_bDragging = true;
            // A drag taken by another object ends the press without a click, so scrolling from a
            // button does not trigger it. When the same object handles both, the press stays and
            // can still click on release.
            if (m_Data.m_PointerPress != drag)
            {
                Execute<IPointerUpHandler>(m_Data.m_PointerPress,
                                           [this](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
                m_Data.m_bEligibleForClick = false;
                m_Data.m_PointerPress = nullptr;
            }
        }
    }
    // Not an else branch: the move that starts a drag also delivers its first OnDrag. The drag
    // object is read again from m_Data because Cancel clears it if a handler switched the system
    // off.
    if (m_Data.m_bDragging && m_Data.m_PointerDrag != nullptr)
    {
        Execute<IDragHandler>(m_Data.m_PointerDrag, [this](IDragHandler& h) { h.OnDrag(m_Data); });
    }
}

void EventSystem::Release(const Vec2& position)
{
    m_Data.m_Delta = position - m_Data.m_Position;
    m_Data.m_Position = position;
    RaycastTop(position);

    GameObject* press = m_Data.m_PointerPress;
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(m_Data.m_CurrentRaycast.m_GameObject);
    // A click needs the release to resolve to the pressed object, not to the same element.
    // Pressing a button's icon and releasing on its label still clicks, as both lead up to the
    // button.
    if (press != nullptr && press == clickHandler && m_Data.m_bEligibleForClick)
    {
        Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(m_Data); });
    }
    // Sent after the up and the click, while m_Data still describes the drag; the fields are reset
    // only below.
    if (m_Data.m_bDragging && m_Data.m_PointerDrag != nullptr)
    {
        Execute<IEndDragHandler>(m_Data.m_PointerDrag, [this](IEndDragHandler& h) { h.OnEndDrag(m_Data); });
    }
    m_Data.m_PointerPress = nullptr;
    m_Data.m_PointerDrag = nullptr;
    m_Data.m_bDragging = false;
    m_Data.m_bEligibleForClick = false;
    m_bPointerDown = false;
    m_iFinger = -1;
    UpdateEnter(nullptr); // the finger has left the screen
}

// Ends the gesture like Release but without a ray cast or a click. With no finger down it only
// resets the fields and sends any exits still due.
void EventSystem::Cancel()
{
    if (m_bPointerDown)
    {
        Execute<IPointerUpHandler>(m_Data.m_PointerPress,
                                   [this](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
        if (m_Data.m_bDragging && m_Data.m_PointerDrag != nullptr)
        {
            Execute<IEndDragHandler>(m_Data.m_PointerDrag,
                                     [this](IEndDragHandler& h) { h.OnEndDrag(m_Data); });
        }
    }
    m_Data.m_PointerPress = nullptr;
    m_Data.m_PointerDrag = nullptr;
    m_Data.m_bDragging = false;
    m_Data.m_bEligibleForClick = false;
    m_bPointerDown = false;
    m_iFinger = -1;
    UpdateEnter(nullptr);
}

void EventSystem::UpdateEnter(GameObject* newEnter)
{
    if (m_Data.m_PointerEnter == newEnter)
    {
        return;
    }
    // The nearest object shared by the old and new chains. It and its parents stay entered and get
    // no event. Going from a button's icon to its label, the icon gets an exit and the label an
    // enter, while the button and all above it hear nothing.
    GameObject* common = nullptr;
    if (newEnter != nullptr && m_Data.m_PointerEnter != nullptr)
    {
        for (GameObject* o = newEnter; o != nullptr; o = o->Parent())
        {
            if (Contains(m_EnterChain, o))
            {
                common = o;
                break;
            }
        }
    }
    // Runs from the innermost object outwards and stops at the shared one; with none shared, the
    // whole old chain is exited.
    for (std::size_t i = 0; i < m_EnterChain.size() && m_EnterChain[i] != common; ++i)
    {
        Execute<IPointerExitHandler>(m_EnterChain[i],
                                     [this](IPointerExitHandler& h) { h.OnPointerExit(m_Data); });
    }
    m_EnterChain.clear();
    for (GameObject* o = newEnter; o != nullptr; o = o->Parent())
    {
        m_EnterChain.push_back(o);
    }
    // Stored before the enter calls, so handlers see the new object in m_Data.
    m_Data.m_PointerEnter = newEnter;
    for (std::size_t i = 0; i < m_EnterChain.size() && m_EnterChain[i] != common; ++i)
    {
        Execute<IPointerEnterHandler>(m_EnterChain[i],
                                      [this](IPointerEnterHandler& h) { h.OnPointerEnter(m_Data); });
    }
}

void EventSystem::ForgetDeadObjects()
{
    // Objects are freed at the end of a frame; a press that outlives its object must not touch it.
    const long long freed = World::Get().FreedObjectCount();
    if (freed == m_iFreedSeen)
    {
        return; // nothing has been freed since the last look
    }
    m_iFreedSeen = freed;
    if (m_Data.m_PointerPress == nullptr && m_Data.m_PointerDrag == nullptr &&
        m_Data.m_PointerEnter == nullptr && m_EnterChain.empty())
    {
        return;
    }
    // Slots 0, 1 and 2 are the press, drag and enter objects, and the hover chain starts at slot
    // 3. The checks below rely on this order.
    m_Tracked.clear();
    m_Tracked.push_back(m_Data.m_PointerPress);
    m_Tracked.push_back(m_Data.m_PointerDrag);
    m_Tracked.push_back(m_Data.m_PointerEnter);
    m_Tracked.insert(m_Tracked.end(), m_EnterChain.begin(), m_EnterChain.end());
    m_Alive.assign(m_Tracked.size(), 0);
    for (const auto& scene : World::Get().Scenes())
    {
        for (const auto& root : scene->Roots())
        {
            MarkAlive(*root, m_Tracked, m_Alive);
        }
    }
    // An empty slot is never marked alive either, so this also runs when nothing was pressed, and
    // clearing it again changes nothing.
    if (m_Alive[0] == 0)
    {
        m_Data.m_PointerPress = nullptr;
        m_Data.m_PressRaycast = {};
    }
    // No end of drag is sent, since the object that would receive it is gone.
    if (m_Alive[1] == 0)
    {
        m_Data.m_PointerDrag = nullptr;
        m_Data.m_bDragging = false;
    }
    // An empty enter slot does not count as dead. One dead object anywhere in the chain drops all
    // of it.
    bool chainAlive = m_Alive[2] != 0 || m_Data.m_PointerEnter == nullptr;
    for (std::size_t i = 3; i < m_Alive.size(); ++i)
    {
        chainAlive = chainAlive && m_Alive[i] != 0;
    }
    if (!chainAlive)
    {
        // Tell the live part of the hover chain the finger has left it; the next touch rebuilds it.
        for (std::size_t i = 3; i < m_Alive.size(); ++i)
        {
            if (m_Alive[i] != 0)
            {
                Execute<IPointerExitHandler>(m_Tracked[i],
                                             [this](IPointerExitHandler& h) { h.OnPointerExit(m_Data); });
            }
        }
        m_Data.m_PointerEnter = nullptr;
        m_Data.m_CurrentRaycast = {};
        m_EnterChain.clear();
    }
}
