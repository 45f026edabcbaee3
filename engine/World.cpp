/*
 * Runs the game world: scenes own objects, objects own components, and the lists here point at
 * those components to step them. Frame fixes the sequence, from messages, input and loads through
 * Start, Update, timed calls, routines and LateUpdate to FinishFrame, where queued objects,
 * unloading scenes and ended routines are freed. Component callbacks may create, switch or destroy
 * others at almost any point, so passes work on copies, usually m_Iteration. During a step, m_Step
 * and m_iIterationAt tell the joining and leaving code how far that copy has been run.
 */
#include "engine/World.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"

#include <algorithm>

World& World::Instance()
{
    static World world;
    return world;
}

World::~World()
{
    // Scenes go first, while the lists their objects deregister from still exist.
    m_bShuttingDown = true;
    // With the flag up, Forget returns at once, so the lists may keep pointers to components freed
    // here. They may be compared from now on but not followed.
    m_Scenes.clear();
}

// Objects are destroyed first, while the lists they leave still exist; the rest is then emptied.
// Registered scene builders, execution orders and frame start hooks survive a reset.
void World::Reset()
{
    World& w = Get();
    for (auto& scene : w.m_Scenes)
    {
        w.DestroyRoots(*scene);
    }
    w.m_Scenes.clear();
    w.m_ActiveScene = nullptr;
    w.m_Loads.clear();
    for (auto& r : w.m_Routines)
    {
        // FinishFrame does not run here, and an entry holds a bare coroutine handle, so erasing it
        // without destroy would leak the coroutine's frame.
        if (r.m_Handle)
        {
            r.m_Handle.destroy();
        }
    }
    w.m_Routines.clear();
    w.m_Invokes.clear();
    w.m_Components.clear();
    w.m_Updaters.clear();
    w.m_LateUpdaters.clear();
    w.m_PendingStart.clear();
    w.m_PendingDestroy.clear();
    {
        std::lock_guard lock(w.m_MessageMutex);
        w.m_Messages.clear();
    }
    w.m_iFrame = 0;
    Input::Reset();
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::Frame(float unscaledSeconds)
{
    // The clock moves first, so that everything below sees this frame's time and frame count.
    Time::BeginFrame(unscaledSeconds);
    ++m_iFrame;
    // Tells LoadScene that component code may be running, so the old scenes must wait for
    // FinishFrame below.
    m_bInFrame = true;

    DeliverMessages();
    Input::BeginFrame();
    Http::Poll();
    for (std::size_t i = 0; i < m_FrameStartHooks.size(); ++i)
    {
        m_FrameStartHooks[i]();
    }
    AdvanceLoads();

    // First-frame steps, including those of components created by other first-frame steps.
    while (!m_PendingStart.empty())
    {
        // Works on a copy and empties the queue first, because Start may create components that
        // queue themselves. If A's Start attaches B, the first round starts A and the second
        // starts B, both before this frame's Update.
        m_Iteration.assign(m_PendingStart.begin(), m_PendingStart.end());
        m_PendingStart.clear();
        SortByOrder(m_Iteration);
        bool startedAny = false;
        for (Component* c : m_Iteration)
        {
            if (c->m_bStarted || c->m_bDestroyed)
            {
                continue;
            }
            if (!c->IsActiveAndEnabled())
            {
                c->m_bDormant = true; // starts when it is first switched on (see Wake)
                continue;
            }
            c->m_bStarted = true;
            startedAny = true;
            c->Start();
        }
        if (!startedAny)
        {
            break;
        }
    }

    RunStep(eStep::UPDATE);

    // Timed calls and routines run between the two steps: they see what Update did, and LateUpdate
    // sees what they did.
    RunInvokes();
    ResumeRoutines(false);

    RunStep(eStep::LATE_UPDATE);

    ResumeRoutines(true);
    FinishFrame();
    m_bInFrame = false;
}

// Inline: the per-frame steps ask it of every component they visit.
inline bool World::IsSwitchedOn(const Component& c)
{
    // OnEnable has run and OnDisable not since: the same answer as IsActiveAndEnabled for an awoken
    // component (every switch of the component, its object or a parent goes through those calls),
    // without walking up the parents.
    const bool on = c.m_bEnabledCalled && !c.m_bDestroyed && !c.m_GameObject->IsDestroyed();
#ifndef NDEBUG
    if (on != c.IsActiveAndEnabled())
    {
        Log::Error("{} is switched {} but its object says otherwise", c.DebugName(), on ? "on" : "off");
    }
#endif
    return on;
}

void World::RunStep(eStep step)
{
    // The switched-on components of the step as they were when it began, in order; one switched on
    // during the step joins it when it comes later in the order (as it would in a list of all).
    m_Step = step;
    // A copy, because Update and LateUpdate may switch components on and off, which edits the list
    // itself.
    m_Iteration.assign(ListOf(step).begin(), ListOf(step).end());
    // The position is a signed member because Unlist and ForgetAll move it back when they take out
    // components already passed. If the component at index 0 is freed in its own Update, the
    // position becomes -1 and the increment goes on with the new index 0.
    for (m_iIterationAt = 0; m_iIterationAt < static_cast<std::ptrdiff_t>(m_Iteration.size());
         ++m_iIterationAt)
    {
        Component* c = m_Iteration[static_cast<std::size_t>(m_iIterationAt)];
        // The flags are read at the component's turn, not when the copy was made: one switched off
        // earlier in the step is passed over, and one awoken in it waits until its Start has run.
        if (c->m_bStarted && !c->m_bStepsAsleep && IsSwitchedOn(*c))
        {
            if (step == eStep::UPDATE)
            {
                c->Update();
            }
            else
            {
                c->LateUpdate();
            }
        }
    }
    // From here on, joining and leaving components must not touch m_Iteration, which other passes
    // reuse.
    m_Step = eStep::NONE;
}

std::vector<Component*>& World::ListOf(eStep step)
{
    return step == eStep::UPDATE ? m_Updaters : m_LateUpdaters;
}

// Callers do this before OnEnable. The flag is then already up if OnEnable switches its own object
// off, and that call sees that an OnDisable is due.
void World::SwitchOn(Component* c)
{
    c->m_bEnabledCalled = true;
    // A component whose steps are asleep counts as enabled but stays out of the step lists.
    if (!c->m_bStepsAsleep)
    {
        JoinSteps(c);
    }
}

// Enters the component into the list of each step it has and, when that very step is running, into
// the rest of the running copy as well.
void World::JoinSteps(Component* c)
{
    if (!c->m_bEnabledCalled) // switched off: it joins when it is switched on
    {
        return;
    }
    if ((c->m_uFrameSteps & (Component::STEP_UPDATE | Component::STEP_LATE_UPDATE)) == 0)
    {
        return; // most interface components have no frame step
    }
    for (eStep step : {eStep::UPDATE, eStep::LATE_UPDATE})
    {
        const std::uint8_t bit = step == eStep::UPDATE ? Component::STEP_UPDATE : Component::STEP_LATE_UPDATE;
        if ((c->m_uFrameSteps & bit) == 0)
        {
            continue;
        }
        InsertInOrder(ListOf(step), c);
        // The step's list is in the order of Before as its list was (RunStep copies it, and joins and
        // leaves keep the order), and no two components are equal in it: a search by order finds c.
        if (m_Step != step ||
            std::binary_search(m_Iteration.begin(), m_Iteration.end(), c,
                               [](const Component* a, const Component* b) { return Before(*a, *b); }))
        {
            continue;
        }
        // Only what lies after the running component can still be reached. While one of order 5
        // runs, a newcomer of order 7 still gets this step and one of order 3 waits for the next
        // frame. A negative position means that nothing left in the copy has run yet, so the
        // newcomer joins.
        const bool later =
            m_iIterationAt < 0 || Before(*m_Iteration[static_cast<std::size_t>(m_iIterationAt)], *c);
        if (later)
        {
            // Searching only behind the current position puts the insertion after it, so
            // m_iIterationAt needs no correction.
            auto pos =
                std::upper_bound(m_Iteration.begin() + (m_iIterationAt + 1), m_Iteration.end(), c,
                                 [](const Component* a, const Component* b) { return Before(*a, *b); });
            m_Iteration.insert(pos, c);
        }
    }
}

// Dropping the flag is what makes a running step skip the component; leaving the lists keeps it
// out of later frames.
void World::SwitchOff(Component* c)
{
    c->m_bEnabledCalled = false;
    LeaveSteps(c);
}

void World::LeaveSteps(Component* c)
{
    // A step under way passes over it (see RunStep); it stays in the step's copy of the list so
    // that waking it again in the same step finds its place there. A list it has no step in never
    // held it (JoinSteps), so it is not searched: most interface components have no frame step.
    if ((c->m_uFrameSteps & Component::STEP_UPDATE) != 0)
    {
        EraseInOrder(m_Updaters, c);
    }
    if ((c->m_uFrameSteps & Component::STEP_LATE_UPDATE) != 0)
    {
        EraseInOrder(m_LateUpdaters, c);
    }
}

// Lower execution order first, then the order of attachment: two components of order 0 run as they
// were attached, and one of order -10 runs before both. The sequence number rules out ties, which
// the binary searches depend on.
bool World::Before(const Component& a, const Component& b)
{
    if (a.m_iOrder != b.m_iOrder)
    {
        return a.m_iOrder < b.m_iOrder;
    }
    return a.m_iSequence < b.m_iSequence;
}

void World::FinishFrame()
{
    while (!m_PendingDestroy.empty())
    {
        // Popped before it is destroyed, because DestroyNow edits this list too and OnDestroy may
        // queue more objects; the loop also takes those.
        GameObject* object = m_PendingDestroy.back();
        m_PendingDestroy.pop_back();
        DestroyNow(*object);
    }
    for (std::size_t i = 0; i < m_Scenes.size();)
    {
        Scene& scene = *m_Scenes[i];
        if (!scene.m_bUnloading)
        {
            ++i;
            continue;
        }
        DestroyRoots(scene);
        if (m_ActiveScene == &scene)
        {
            m_ActiveScene = nullptr;
        }
        // An operation still loading into this scene would be left with a dangling pointer. With
        // null, AdvanceLoads builds a new scene for it.
        for (auto& op : m_Loads)
        {
            if (op->m_Scene == &scene)
            {
                op->m_Scene = nullptr;
            }
        }
        m_Scenes.erase(m_Scenes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // When the active scene has gone, the oldest remaining one takes over.
    if (m_ActiveScene == nullptr && !m_Scenes.empty())
    {
        m_ActiveScene = m_Scenes.front().get();
    }
    for (auto& r : m_Routines)
    {
        // Stopping a routine only marks it, since a routine may stop itself and a coroutine must
        // not be destroyed while it runs. The frames of marked and finished routines are released
        // here.
        if ((r.m_bDead || (r.m_State && r.m_State->m_bFinished)) && r.m_Handle)
        {
            r.m_Handle.destroy();
            r.m_Handle = nullptr;
        }
    }
    std::erase_if(m_Routines, [](const RunningRoutine& r) { return !r.m_Handle; });
    std::erase_if(m_Invokes, [](const Invocation& i) { return i.m_bDead; });
    std::erase_if(m_Loads, [](const std::shared_ptr<AsyncOperation>& op) { return op->m_bIsDone; });
}

// ---------------------------------------------------------------------------------------------
// Components

void World::SetExecutionOrder(std::type_index type, int order)
{
    // Read once, in OnAttached, so a change reaches only components attached later. Those already
    // listed keep the key they are sorted by.
    m_ExecutionOrder[type] = order;
}

int World::ExecutionOrderOf(std::type_index type) const
{
    // A type without an entry has order 0: negative orders run before it, positive ones after it.
    auto it = m_ExecutionOrder.find(type);
    return it == m_ExecutionOrder.end() ? 0 : it->second;
}

void World::SortByOrder(std::vector<Component*>& list) const
{
    // std::sort is not stable, but Before leaves no two components equal, so the result is always
    // the same.
    std::sort(list.begin(), list.end(),
              [](const Component* a, const Component* b) { return Before(*a, *b); });
}

// Removes one component from the lists and ends its routines and timed calls. It does nothing for
// a component that ForgetAll has already handled.
void World::Forget(Component* component)
{
    if (m_bShuttingDown || component->m_bForgotten)
    {
        return;
    }
    Unlist(component);
    StopRoutinesOf(component);
    CancelInvokesOf(component);
    // Dead entries stay until FinishFrame, and StopRoutinesUnder reads through m_Owner, so the
    // pointer must not outlive the component.
    for (auto& r : m_Routines)
    {
        if (r.m_Owner == component)
        {
            r.m_Owner = nullptr;
        }
    }
    for (auto& inv : m_Invokes)
    {
        if (inv.m_Owner == component)
        {
            inv.m_Owner = nullptr;
        }
    }
}

void World::EraseInOrder(std::vector<Component*>& list, Component* component)
{
    // The lists are kept in order (InsertInOrder) by a key that is unique and fixed when the
    // component is attached, so where a binary search lands is the only place it can be.
    auto pos = std::lower_bound(list.begin(), list.end(), component,
                                [](const Component* a, const Component* b) { return Before(*a, *b); });
    // Landing on another component means this one is not listed, which is normal, for example for
    // one without an Update.
    if (pos != list.end() && *pos == component)
    {
        list.erase(pos);
        return;
    }
#ifndef NDEBUG
    if (std::find(list.begin(), list.end(), component) != list.end())
    {
        Log::Error("{} is listed out of order", component->DebugName());
        std::erase(list, component);
    }
#endif
}

void World::Unlist(Component* component)
{
    EraseInOrder(m_Components, component);
    EraseInOrder(m_Updaters, component);
    EraseInOrder(m_LateUpdaters, component);
    // A component freed during a step leaves the step's list too.
    for (std::size_t i = 0; m_Step != eStep::NONE && i < m_Iteration.size();)
    {
        if (m_Iteration[i] != component)
        {
            ++i;
            continue;
        }
        m_Iteration.erase(m_Iteration.begin() + static_cast<std::ptrdiff_t>(i));
        // Everything behind the gap moves down by one. With the step at index 4, removing index 2
        // makes it 3, still the same component; removing index 4 itself also makes it 3, and the
        // increment then reaches the follower. Removing index 6 changes nothing.
        if (static_cast<std::ptrdiff_t>(i) <= m_iIterationAt)
        {
            --m_iIterationAt; // the step goes on with the component that came after it
        }
    }
    std::erase(m_PendingStart, component);
    component->m_bDormant = false;
}

// Does the work of Forget for many components in one pass over each list. The vector must be
// sorted by address, as it is searched by halves, and its components must still be alive, as their
// flags are written at the end.
void World::ForgetAll(const std::vector<Component*>& byAddress)
{
    // Only addresses are compared: a routine or timed call may still name a component freed before.
    auto gone = [&byAddress](const Component* c)
    { return std::binary_search(byAddress.begin(), byAddress.end(), c); };
    for (auto& r : m_Routines)
    {
        if (r.m_Owner == nullptr || !gone(r.m_Owner))
        {
            continue;
        }
        // The coroutine goes at once, while the components its local variables may refer to still
        // exist.
        if (r.m_Handle)
        {
            r.m_Handle.destroy();
            r.m_Handle = nullptr;
        }
        r.m_bDead = true;
        r.m_Owner = nullptr;
    }
    for (auto& inv : m_Invokes)
    {
        if (inv.m_Owner != nullptr && gone(inv.m_Owner))
        {
            inv.m_bDead = true;
            inv.m_Owner = nullptr;
        }
    }
    std::erase_if(m_Components, gone);
    std::erase_if(m_Updaters, gone);
    std::erase_if(m_LateUpdaters, gone);
    std::erase_if(m_PendingStart, gone);
    if (m_Step != eStep::NONE)
    {
        // The step goes on with the component that came after the last one run.
        std::ptrdiff_t at = m_iIterationAt;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_Iteration.size(); ++i)
        {
            // For A B C D E with D at index 3 running, losing A and D leaves B C E and takes the
            // position from 3 to 1, so the increment reaches E.
            if (gone(m_Iteration[i]))
            {
                // The comparison needs the old position, since i counts old places; that is why
                // the new one is built up in a separate variable.
                at -= static_cast<std::ptrdiff_t>(i) <= m_iIterationAt ? 1 : 0;
                continue;
            }
            m_Iteration[kept++] = m_Iteration[i];
        }
        m_Iteration.resize(kept);
        m_iIterationAt = at;
    }
    for (Component* c : byAddress)
    {
        c->m_bDormant = false;
        // Makes a later Forget of the same component return at once.
        c->m_bForgotten = true;
    }
}

// A newly attached component has the highest sequence number so far, so it lands behind the others
// of its own order.
void World::InsertInOrder(std::vector<Component*>& list, Component* component)
{
    auto pos = std::upper_bound(list.begin(), list.end(), component,
                                [](const Component* a, const Component* b) { return Before(*a, *b); });
    list.insert(pos, component);
}

void World::Wake(Component* component)
{
    // A component still waiting in m_PendingStart is not dormant, so switching it off and on again
    // does not queue it twice.
    if (!component->m_bDormant || component->m_bStarted)
    {
        return;
    }
    // Its own flag is all that marks it: no list of dormant components is searched.
    component->m_bDormant = false;
    m_PendingStart.push_back(component);
}

void World::OnAttached(Component* component)
{
    // Sequence and order form the sort key, so both are set before the first insertion and must
    // not change while the component is listed.
    component->m_iSequence = m_iNextSequence++;
    component->m_iOrder = ExecutionOrderOf(component->m_Type);
    InsertInOrder(m_Components, component);
    GameObject* object = component->m_GameObject;
    // In a scene that has not started, Awake waits for StartScene, so a builder can finish its
    // whole tree first. On an inactive object it waits for ActivateObject.
    if (object->m_Scene != nullptr && object->m_Scene->m_bStarted && object->ActiveInHierarchy() &&
        !object->IsDestroyed())
    {
        AwakeComponent(component);
    }
}

void World::AwakeComponent(Component* c)
{
    if (c->m_bAwoken || c->m_bDestroyed)
    {
        return;
    }
    // Set before the call, so an Awake that switches its own object on does not lead to a second
    // Awake.
    c->m_bAwoken = true;
    c->Awake();
    // Everything is checked after Awake, which may have disabled or destroyed the component,
    // switched its object off, or already had it enabled through ActivateObject.
    if (c->m_bEnabled && !c->m_bDestroyed && c->m_GameObject->ActiveInHierarchy() && !c->m_bEnabledCalled)
    {
        SwitchOn(c);
        c->OnEnable();
    }
    // Queued even when disabled; Frame then sets it aside as dormant and Wake brings it back.
    m_PendingStart.push_back(c);
}

// Takes the components of the whole branch, parents before children, including objects that are
// switched off.
void World::CollectComponents(GameObject& object, std::vector<Component*>& out) const
{
    for (auto& c : object.m_Components)
    {
        out.push_back(c.get());
    }
    for (auto& child : object.m_Children)
    {
        CollectComponents(*child, out);
    }
}

void World::StartScene(Scene& scene)
{
    if (scene.m_bStarted)
    {
        return;
    }
    // Set before any Awake runs, so a component attached by one of them is awoken at once by
    // OnAttached; the list below is collected too early to hold it.
    scene.m_bStarted = true;
    std::vector<Component*> list;
    for (auto& root : scene.m_Roots)
    {
        CollectComponents(*root, list);
    }
    // Awake follows the execution order across the whole scene, not root by root.
    SortByOrder(list);
    for (Component* c : list)
    {
        // An Awake earlier in the list may have switched off or destroyed this object.
        if (!c->m_bDestroyed && c->m_GameObject->ActiveInHierarchy() && !c->m_GameObject->IsDestroyed())
        {
            AwakeComponent(c);
        }
    }
}

// Tests only the children's flags, not that of the object passed in, so DeactivateObject can
// collect from an object whatever its own flag says.
void World::CollectShownComponents(GameObject& object, std::vector<Component*>& out) const
{
    for (auto& c : object.m_Components)
    {
        out.push_back(c.get());
    }
    for (auto& child : object.m_Children)
    {
        if (child->m_bActive)
        {
            CollectShownComponents(*child, out);
        }
    }
}

void World::ActivateObject(GameObject& object)
{
    // Only the branches switched on themselves come on with the object; a branch switched on by an
    // enable step on the way is switched on by that call. While no object is switched or moved,
    // every collected component stays on an object active in the hierarchy.
    std::vector<Component*>& list = TakeActivationBuffer();
    // Under a parent that is off, nothing becomes active: the list stays empty and the components
    // wait until the parent comes on.
    if (object.ActiveInHierarchy())
    {
        CollectShownComponents(object, list);
    }
    const long long switches = m_iActiveSwitches;
    for (Component* c : list)
    {
        // The walk up the parents is needed only once a callback has switched some object, which
        // shows as a changed counter.
        if (c->m_bDestroyed || (m_iActiveSwitches != switches && !c->m_GameObject->ActiveInHierarchy()))
        {
            continue;
        }
        if (!c->m_bAwoken)
        {
            AwakeComponent(c);
        }
        else if (c->m_bEnabled && !c->m_bEnabledCalled)
        {
            SwitchOn(c);
            c->OnEnable();
            // A component that was awoken but never started, because it was off when its turn
            // came, gets back into the Start queue here. AwakeComponent queues the new ones
            // itself.
            Wake(c);
        }
    }
    // Returns the buffer; each TakeActivationBuffer needs exactly one such decrement.
    --m_iActivationDepth;
}

void World::DeactivateObject(GameObject& object)
{
    // The routines of the whole branch stop. Only the components of the branches that were on get
    // a disable step: a branch switched off itself has none switched on.
    std::vector<Component*>& list = TakeActivationBuffer();
    if (m_bShuttingDown)
    {
        // Components freed while the world tears down are not forgotten: their routines are found
        // by comparing owners, never by reading them.
        CollectComponents(object, list);
        for (Component* c : list)
        {
            StopRoutinesOf(c);
        }
        list.clear();
    }
    else
    {
        // Routines of disabled components and of inactive children stop too, so this goes by
        // hierarchy and not by the list of shown components.
        StopRoutinesUnder(object);
    }
    CollectShownComponents(object, list);
    for (Component* c : list)
    {
        // The flag gives each OnEnable one OnDisable: a component that never came on, or that an
        // earlier OnDisable in this loop switched off, is skipped.
        if (c->m_bEnabledCalled)
        {
            SwitchOff(c);
            c->OnDisable();
        }
    }
    --m_iActivationDepth;
}

// Hands out one reusable list per nesting level. When an OnEnable switches another object, the
// inner call gets the buffer of the next depth while the outer loop is still walking its own.
std::vector<Component*>& World::TakeActivationBuffer()
{
    if (m_iActivationDepth == m_ActivationBuffers.size())
    {
        m_ActivationBuffers.emplace_back();
    }
    std::vector<Component*>& buffer = m_ActivationBuffers[m_iActivationDepth++];
    buffer.clear();
    return buffer;
}

// Destroys the scene's roots from last to first, as one batch: the callbacks run per root, but the
// lists are cleaned once for all of them.
void World::DestroyRoots(Scene& scene)
{
    sDestroyBatch batch;
    // Tests for emptiness again after each root, because an OnDestroy may add or remove roots.
    while (!scene.m_Roots.empty())
    {
        DestroyNow(*scene.m_Roots.back(), &batch);
    }
    // ForgetAll searches this list by address.
    std::sort(batch.m_Gone.begin(), batch.m_Gone.end());
    ForgetAll(batch.m_Gone);
    // The objects are freed only now, because ForgetAll still writes to their components.
    batch.m_Freed.clear();
}

// Marks the branch, sends OnDisable to all of it, then OnDestroy, then takes it out of the lists
// and finally releases it. With a batch, the list cleaning and the release are left to
// DestroyRoots.
void World::DestroyNow(GameObject& object, sDestroyBatch* batch)
{
    object.MarkDestroyed();
    std::vector<Component*> list;
    CollectComponents(object, list);
    for (Component* c : list)
    {
        if (c->m_bEnabledCalled)
        {
            SwitchOff(c);
            c->OnDisable();
        }
    }
    // A second loop, so that each OnDestroy runs after the OnDisable calls of the whole branch.
    for (Component* c : list)
    {
        // A component that never awoke gets no OnDestroy unless it is marked as owed one.
        if ((c->m_bAwoken || c->m_bOnDestroyOwed) && !c->m_bDestroyed)
        {
            c->OnDestroy();
        }
        c->m_bDestroyed = true;
    }
    if (batch != nullptr)
    {
        batch->m_Gone.insert(batch->m_Gone.end(), list.begin(), list.end());
    }
    else if (list.size() >= BULK_FORGET)
    {
        // A large subtree (a page, a scene's root) leaves every list in one pass each, rather than
        // one search and one shift of each list per component.
        std::sort(list.begin(), list.end());
        ForgetAll(list);
    }
    else
    {
        for (Component* c : list)
        {
            for (auto& r : m_Routines)
            {
                // StopRoutinesOf would keep the coroutine until FinishFrame, by which time the
                // component is gone, so it is destroyed here.
                if (r.m_Owner == c && r.m_Handle)
                {
                    r.m_Handle.destroy();
                    r.m_Handle = nullptr;
                    r.m_bDead = true;
                }
            }
            CancelInvokesOf(c);
            Unlist(c);
        }
    }
    // Children of this object may also wait in the destroy list: they go with it.
    std::erase_if(m_PendingDestroy,
                  [&object](GameObject* pending)
                  {
                      for (GameObject* o = pending; o != nullptr; o = o->m_Parent)
                      {
                          if (o == &object)
                          {
                              return true;
                          }
                      }
                      return false;
                  });
    // A child is owned by its parent, a root by its scene; the owning pointer has to be removed
    // from the right one of the two.
    auto& owner = object.m_Parent != nullptr ? object.m_Parent->m_Children : object.m_Scene->m_Roots;
    auto it =
        std::find_if(owner.begin(), owner.end(), [&object](const auto& p) { return p.get() == &object; });
    if (it != owner.end())
    {
        if (batch != nullptr)
        {
            // Moving the pointer out keeps the object alive after the erase, until the batch is
            // released.
            batch->m_Freed.push_back(std::move(*it));
        }
        // Without a batch this frees the object and everything below it, so the reference must not
        // be used afterwards.
        owner.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines and timed calls

int World::StartRoutine(Component* owner, Routine routine)
{
    if (!routine.Valid())
    {
        return 0;
    }
    if (owner == nullptr || !owner->IsActiveAndEnabled())
    {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!",
                   owner != nullptr && owner->m_GameObject != nullptr ? owner->m_GameObject->Name() : "?");
        return 0;
    }
    auto handle = routine.Release();
    auto state = std::make_shared<RoutineDetail::State>();
    handle.promise().m_State = state;
    state->m_Current = handle;
    int id = m_iNextId++;
    // Listed before its first run, so the routine can already be stopped while it runs.
    m_Routines.push_back(RunningRoutine{owner, handle, state, id, false});
    // Runs the routine at once, up to its first wait, before the caller gets the id.
    handle.resume();
    if (state->m_bFinished)
    {
        // Looked up by id, since the run may have started other routines and moved the vector. A
        // routine that ended without waiting returns 0, as there is nothing left to stop.
        for (auto& r : m_Routines)
        {
            if (r.m_iId == id)
            {
                r.m_bDead = true;
            }
        }
        return 0;
    }
    return id;
}

// Only marks the entry. A routine that stops itself runs on to its next wait and is not resumed
// after that; an unknown id does nothing.
void World::StopRoutine(int id)
{
    for (auto& r : m_Routines)
    {
        if (r.m_iId == id)
        {
            r.m_bDead = true;
        }
    }
}

void World::StopRoutinesOf(Component* owner)
{
    for (auto& r : m_Routines)
    {
        if (r.m_Owner == owner)
        {
            r.m_bDead = true;
        }
    }
}

void World::StopRoutinesUnder(const GameObject& object)
{
    // Walks up from each routine's owner instead of down through the branch, so the cost depends
    // on the number of routines and not on the size of the branch.
    for (auto& r : m_Routines)
    {
        if (r.m_bDead || r.m_Owner == nullptr)
        {
            continue;
        }
        for (const GameObject* o = r.m_Owner->m_GameObject; o != nullptr; o = o->m_Parent)
        {
            if (o == &object)
            {
                r.m_bDead = true;
                break;
            }
        }
    }
}

void World::ResumeRoutines(bool endOfFrame)
{
    using RoutineDetail::eWait;
    // Routines started during this pass lie beyond the count; they have already run to their first
    // wait in StartRoutine.
    const std::size_t count = m_Routines.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Index, not reference: resuming may start routines and move the vector. The state stays
        // where it is, held by the entry, which goes only between frames (FinishFrame).
        if (m_Routines[i].m_bDead || !m_Routines[i].m_Handle)
        {
            continue;
        }
        RoutineDetail::State* state = m_Routines[i].m_State.get();
        if (state->m_bFinished)
        {
            m_Routines[i].m_bDead = true;
            continue;
        }
        // Holds a routine back in the frame in which it suspended: one that waits for the next
        // frame from Update in frame 10 goes on in frame 11.
        bool laterFrame = Time::FrameCount() > state->m_iSuspendFrame;
        bool ready = false;
        switch (state->m_Wait)
        {
        case eWait::NEXT_FRAME:
            ready = !endOfFrame && laterFrame;
            break;
        case eWait::SCALED_TIME:
            // Because of laterFrame, even a wait of 0 seconds takes one frame.
            ready = !endOfFrame && laterFrame && Time::TimeSinceStart() >= state->m_fTarget;
            break;
        case eWait::UNSCALED_TIME:
            ready = !endOfFrame && laterFrame && Time::UnscaledTimeSinceStart() >= state->m_fTarget;
            break;
        case eWait::CONDITION:
            ready = !endOfFrame && laterFrame && (!state->m_Condition || state->m_Condition());
            break;
        case eWait::END_OF_FRAME:
            // Does not ask for a later frame, so a wait begun in this frame's Update ends in this
            // frame, after LateUpdate.
            ready = endOfFrame;
            break;
        case eWait::NONE:
            ready = false;
            break;
        }
        if (!ready)
        {
            continue;
        }
        // Cleared before resuming, because the routine writes its next wait into the same state.
        state->m_Wait = eWait::NONE;
        state->m_Condition = nullptr;
        state->m_Current.resume();
        if (state->m_bFinished)
        {
            m_Routines[i].m_bDead = true;
        }
    }
}

int World::AddInvoke(Component* owner, std::function<void()> callback, float delay, float rate,
                     bool repeating)
{
    int id = m_iNextId++;
    // The due time is in scaled seconds, so a time scale of 0 holds the call back.
    m_Invokes.push_back(
        Invocation{owner, std::move(callback), Time::TimeSinceStart() + delay, rate, repeating, id, false});
    return id;
}

void World::CancelInvoke(int id)
{
    for (auto& inv : m_Invokes)
    {
        if (inv.m_iId == id)
        {
            inv.m_bDead = true;
        }
    }
}

void World::CancelInvokesOf(Component* owner)
{
    for (auto& inv : m_Invokes)
    {
        if (inv.m_Owner == owner)
        {
            inv.m_bDead = true;
        }
    }
}

void World::RunInvokes()
{
    // Calls added by a callback wait for the next frame's pass, even with a delay of 0.
    const std::size_t count = m_Invokes.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_Invokes[i].m_bDead || Time::TimeSinceStart() < m_Invokes[i].m_fNextTime)
        {
            continue;
        }
        Component* owner = m_Invokes[i].m_Owner;
        // On an inactive object a due call stays as it is and runs once the object is active
        // again. Only the object is asked, so a disabled component still gets its calls.
        if (owner == nullptr || owner->m_GameObject == nullptr || !owner->m_GameObject->ActiveInHierarchy() ||
            owner->m_bDestroyed)
        {
            continue;
        }
        if (m_Invokes[i].m_bRepeating && m_Invokes[i].m_fRate > 0.0f)
        {
            // Counts from the due time and not from now, so the rhythm does not drift. A call due
            // at 10.0 with rate 0.1, run at 10.35, is next due at 10.1: the backlog is worked off
            // one call per frame.
            m_Invokes[i].m_fNextTime += m_Invokes[i].m_fRate;
        }
        else if (m_Invokes[i].m_bRepeating)
        {
            m_Invokes[i].m_fNextTime = Time::TimeSinceStart(); // every frame
        }
        else
        {
            m_Invokes[i].m_bDead = true;
        }
        std::function<void()> callback = m_Invokes[i].m_Callback; // the vector may grow while it runs
        callback();
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void World::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument)
{
    // May be called from other threads; the message only waits here until the main loop delivers
    // it.
    std::lock_guard lock(m_MessageMutex);
    m_Messages.push_back(Message{objectName, method, argument});
    // The release pairs with the acquire in DeliverMessages. The flag is raised under the lock, so
    // lowering it there, also under the lock, cannot lose a message.
    m_bMessagesWaiting.store(true, std::memory_order_release);
}

void World::DeliverMessages()
{
    // Frames without messages get by without taking the lock. A message that just misses this
    // check is delivered in the next frame.
    if (!m_bMessagesWaiting.load(std::memory_order_acquire))
    {
        return;
    }
    {
        std::lock_guard lock(m_MessageMutex);
        m_bMessagesWaiting.store(false, std::memory_order_relaxed);
        // Reset empties the queue but leaves the flag up, so a raised flag may find nothing.
        if (m_Messages.empty())
        {
            return;
        }
        // Handlers run on the swapped list without the lock, so they may send messages themselves;
        // those go into m_Messages for the next frame.
        m_Delivering.swap(m_Messages);
    }
    for (const Message& message : m_Delivering)
    {
        GameObject* target = Find(message.m_sObject);
        if (target == nullptr)
        {
            Log::Warning("SendMessage: object '{}' not found for {}", message.m_sObject, message.m_sMethod);
            continue;
        }
        bool answered = false;
        // The components are copied because a handler may attach more to the same object.
        m_Iteration.clear();
        for (auto& c : target->m_Components)
        {
            m_Iteration.push_back(c.get());
        }
        for (Component* c : m_Iteration)
        {
            if (c->m_bDestroyed)
            {
                continue;
            }
            // Every component with a handler of this name gets the message, not just the first.
            for (auto& [name, handler] : c->m_Messages)
            {
                if (name == message.m_sMethod)
                {
                    handler(message.m_sArgument);
                    answered = true;
                }
            }
        }
        if (!answered)
        {
            Log::Warning("SendMessage {} has no receiver on '{}'!", message.m_sMethod, message.m_sObject);
        }
    }
    m_Delivering.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder)
{
    m_SceneBuilders[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const
{
    return m_SceneBuilders.count(name) != 0;
}

Scene* World::CreateScene(const std::string& name)
{
    m_Scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = m_Scenes.back().get();
    // Starts out empty and already started, so components attached to its active objects awake at
    // once. Unlike LoadScene, it leaves the other scenes alone.
    scene->m_bStarted = true;
    if (m_ActiveScene == nullptr)
    {
        m_ActiveScene = scene;
    }
    return scene;
}

Scene* World::LoadScene(const std::string& name)
{
    auto it = m_SceneBuilders.find(name);
    if (it == m_SceneBuilders.end())
    {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered", name);
        return nullptr;
    }
    // Done before the new scene is added, so the new one stays unmarked. Find passes over marked
    // scenes, so lookups from the new scene's Awake do not hit objects of the old ones.
    for (auto& scene : m_Scenes)
    {
        scene->m_bUnloading = scene->m_bUnloading || !scene->m_bPersistent;
    }
    m_Scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = m_Scenes.back().get();
    m_ActiveScene = scene;
    // The builder fills a scene that has not started; StartScene then awakes the finished tree in
    // execution order.
    it->second(*scene);
    StartScene(*scene);
    if (!m_bInFrame)
    {
        FinishFrame(); // nothing runs between frames, so the old scenes can go now
    }
    return scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, bool additive)
{
    auto op = std::make_shared<AsyncOperation>();
    op->m_sScene = name;
    op->m_bAdditive = additive;
    if (!HasScene(name))
    {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered", name);
        // The caller gets an operation that is already done but has no scene.
        op->m_bIsDone = true;
        return op;
    }
    m_Loads.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name)
{
    auto op = std::make_shared<AsyncOperation>();
    op->m_sScene = name;
    op->m_bUnload = true;
    if (Scene* scene = FindScene(name))
    {
        // The scene is only marked and disappears from lookups; FinishFrame frees its objects,
        // although the operation reports done straight away.
        scene->m_bUnloading = true;
    }
    op->m_bIsDone = true;
    op->m_fProgress = 1.0f;
    return op;
}

void World::AdvanceLoads()
{
    for (std::size_t i = 0; i < m_Loads.size(); ++i)
    {
        // A copy of the shared pointer keeps the operation alive when code run below adds loads
        // and moves the vector.
        std::shared_ptr<AsyncOperation> op = m_Loads[i];
        if (op->m_bIsDone)
        {
            continue;
        }
        if (op->m_Scene == nullptr)
        {
            m_Scenes.push_back(std::make_unique<Scene>(op->m_sScene));
            op->m_Scene = m_Scenes.back().get();
            // Builds the whole scene in the first pass. Its components do not awake until
            // StartScene below.
            m_SceneBuilders[op->m_sScene](*op->m_Scene);
        }
        if (op->m_fProgress < 0.9f)
        {
            // Progress climbs to 0.9 over m_iFramesToLoad passes: with 2 it reads 0.45, then 0.9,
            // and the scene starts in the third at the earliest. The lower bound of 1 prevents a
            // division by zero.
            op->m_fProgress =
                std::min(0.9f, op->m_fProgress + 0.9f / static_cast<float>(std::max(1, op->m_iFramesToLoad)));
            continue;
        }
        // Stays at 0.9, built but not started, until the caller allows activation.
        if (!op->m_bAllowSceneActivation)
        {
            continue;
        }
        if (!op->m_bAdditive)
        {
            for (auto& scene : m_Scenes)
            {
                // The old scenes stay until the new one is ready; FinishFrame removes them at the
                // end of this same frame.
                if (scene.get() != op->m_Scene && !scene->m_bPersistent)
                {
                    scene->m_bUnloading = true;
                }
            }
            m_ActiveScene = op->m_Scene;
        }
        StartScene(*op->m_Scene);
        op->m_fProgress = 1.0f;
        op->m_bIsDone = true;
    }
}

Scene* World::FindScene(const std::string& name) const
{
    for (auto& scene : m_Scenes)
    {
        // A scene being unloaded is skipped, so its name can already be used for a new one.
        if (scene->Name() == name && !scene->m_bUnloading)
        {
            return scene.get();
        }
    }
    return nullptr;
}

GameObject* World::Find(const std::string& name) const
{
    for (auto& scene : m_Scenes)
    {
        if (scene->m_bUnloading)
        {
            continue;
        }
        if (GameObject* found = scene->Find(name))
        {
            return found;
        }
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject& object)
{
    // The whole tree moves: a child cannot outlive the parent that owns it, so the call acts on
    // its topmost object.
    GameObject* root = &object;
    while (root->m_Parent != nullptr)
    {
        root = root->m_Parent;
    }
    Scene* from = root->m_Scene;
    if (from == nullptr || from->m_bPersistent || root->IsDestroyed())
    {
        return;
    }
    // One persistent scene is shared by all kept objects and is made when the first of them
    // arrives.
    Scene* keep = nullptr;
    for (auto& scene : m_Scenes)
    {
        if (scene->m_bPersistent && !scene->m_bUnloading)
        {
            keep = scene.get();
            break;
        }
    }
    if (keep == nullptr)
    {
        m_Scenes.push_back(std::make_unique<Scene>(DONT_DESTROY_SCENE));
        keep = m_Scenes.back().get();
        keep->m_bStarted = true;
        keep->m_bPersistent = true;
    }
    auto it = std::find_if(from->m_Roots.begin(), from->m_Roots.end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it == from->m_Roots.end())
    {
        return;
    }
    // Only the owning pointer changes hands; the objects keep their addresses, so pointers to them
    // stay valid.
    keep->m_Roots.push_back(std::move(*it));
    from->m_Roots.erase(it);
    // Every object below the root now belongs to the kept scene.
    std::vector<GameObject*> pending{root};
    while (!pending.empty())
    {
        GameObject* o = pending.back();
        pending.pop_back();
        o->m_Scene = keep;
        for (auto& child : o->m_Children)
        {
            pending.push_back(child.get());
        }
    }
    ++m_iHierarchyVersion;
}

// ---------------------------------------------------------------------------------------------
// Application events

void World::Pause(bool paused)
{
    // A copy, because the callbacks may attach components. Disabled components are told as well;
    // only those that never awoke are left out.
    m_Iteration.assign(m_Components.begin(), m_Components.end());
    for (Component* c : m_Iteration)
    {
        if (c->m_bAwoken && !c->m_bDestroyed)
        {
            c->OnApplicationPause(paused);
        }
    }
    if (paused)
    {
        Prefs::SaveIfDirty(); // a phone may end a paused app without warning
    }
}

void World::Focus(bool focused)
{
    m_Iteration.assign(m_Components.begin(), m_Components.end());
    for (Component* c : m_Iteration)
    {
        if (c->m_bAwoken && !c->m_bDestroyed)
        {
            c->OnApplicationFocus(focused);
        }
    }
}

void World::Quit()
{
    m_Iteration.assign(m_Components.begin(), m_Components.end());
    for (Component* c : m_Iteration)
    {
        if (c->m_bAwoken && !c->m_bDestroyed)
        {
            c->OnApplicationQuit();
        }
    }
    // Saved after OnApplicationQuit, so values written there are kept.
    Prefs::SaveIfDirty();
    for (auto& scene : m_Scenes)
    {
        // Marks persistent scenes too, so FinishFrame destroys everything, with OnDisable and
        // OnDestroy still called.
        scene->m_bUnloading = true;
    }
    FinishFrame();
}

void World::AddFrameStartHook(Hook hook)
{
    // Hooks stay for good, even across Reset, so whatever one captures must live as long as frames
    // are run.
    m_FrameStartHooks.push_back(std::move(hook));
}
