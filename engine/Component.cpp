/*
 * Keeps a component's on/off switch and passes its routines, timed callbacks and step sleeping on
 * to the World, which does the scheduling. A switch records the flag first, then runs OnEnable or
 * OnDisable only for an awoken, undestroyed component on an active object. Message handlers are
 * kept in the component itself.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

void Component::SetEnabled(bool enabled)
{
    if (m_bEnabled == enabled)
    {
        return;
    }
    // Set before the callbacks, so an OnEnable that calls SetEnabled(true) again stops at the test
    // above.
    m_bEnabled = enabled;
    if (m_GameObject != nullptr)
    {
        m_GameObject->StampSwitch();
    }
    // On an inactive object the new flag is kept, but no callback runs here.
    if (m_bDestroyed || !m_bAwoken || m_GameObject == nullptr || !m_GameObject->ActiveInHierarchy())
    {
        return;
    }
    if (enabled && !m_bEnabledCalled)
    {
        World::Get().SwitchOn(this);
        OnEnable();
        World::Get().Wake(this);
    }
    else if (!enabled && m_bEnabledCalled)
    {
        World::Get().SwitchOff(this);
        OnDisable();
    }
}

void Component::SleepFrameSteps()
{
    // The flag makes repeated calls harmless: the World is told only when the state changes.
    if (!m_bStepsAsleep)
    {
        m_bStepsAsleep = true;
        World::Get().LeaveSteps(this);
    }
}

void Component::WakeFrameSteps()
{
    if (m_bStepsAsleep)
    {
        m_bStepsAsleep = false;
        World::Get().JoinSteps(this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return m_bEnabled && !m_bDestroyed && m_GameObject != nullptr && !m_GameObject->IsDestroyed() &&
           m_GameObject->ActiveInHierarchy();
}

int Component::StartRoutine(Routine routine)
{
    return World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(int id)
{
    World::Get().StopRoutine(id);
}

void Component::StopAllRoutines()
{
    World::Get().StopRoutinesOf(this);
}

int Component::Invoke(std::function<void()> callback, float delay)
{
    return World::Get().AddInvoke(this, std::move(callback), delay, 0.0f, false);
}

int Component::InvokeRepeating(std::function<void()> callback, float delay, float rate)
{
    return World::Get().AddInvoke(this, std::move(callback), delay, rate, true);
}

void Component::CancelInvoke(int id)
{
    World::Get().CancelInvoke(id);
}

void Component::CancelAllInvokes()
{
    World::Get().CancelInvokesOf(this);
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler)
{
    m_Messages.emplace_back(std::move(method), std::move(handler));
}

std::string Component::DebugName() const
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free; when it fails, the raw type name
    // is shown instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(m_Type.name(), nullptr, nullptr, &status), std::free);
    std::string type = status == 0 && demangled ? demangled.get() : m_Type.name();
    return (m_GameObject != nullptr ? m_GameObject->Name() : std::string("?")) + " (" + type + ")";
}
