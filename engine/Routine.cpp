/*
 * Suspends and chains coroutines through one State record shared by a chain of nested routines.
 * The await_suspend of a wait writes there what is awaited, the current frame and the innermost
 * handle, so whoever drives the chain has one place to look and one handle to resume. Awaiting a
 * Routine passes the same State inward and leaves the outer handle as the continuation to return
 * to.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace RoutineDetail
{
void Suspend(State& state, eWait wait, double target, std::function<bool()> condition,
             std::coroutine_handle<> handle)
{
    state.m_Wait = wait;
    state.m_fTarget = target;
    // Remembering the frame lets a wait be held back from resuming in the frame in which it began.
    state.m_iSuspendFrame = Time::FrameCount();
    state.m_Condition = std::move(condition);
    state.m_Current = handle;
}
} // namespace RoutineDetail

namespace
{
RoutineDetail::State& StateOf(std::coroutine_handle<Routine::promise_type> h)
{
    auto& state = h.promise().m_State;
    if (!state)
    {
        // A routine awaited outside the scheduler still needs somewhere to keep its wait.
        state = std::make_shared<RoutineDetail::State>();
    }
    return *state;
}
} // namespace

// Called while the exception is being handled, which is what allows the bare throw to raise it
// again and sort it by type.
void Routine::promise_type::unhandled_exception()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error("Routine ended by an exception: {}", e.what());
    }
    catch (...)
    {
        Log::Error("Routine ended by an unknown exception");
    }
    // The chain stops here: an outer routine does not resume after its inner one failed.
    if (m_State)
    {
        m_State->m_bFinished = true;
    }
    // Without a continuation FinalAwaiter returns no outer handle, so the outer routine stays
    // suspended until its frame is destroyed.
    m_Continuation = nullptr;
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_Handle)
        {
            m_Handle.destroy();
        }
        m_Handle = other.m_Handle;
        other.m_Handle = nullptr;
    }
    return *this;
}

// An awaited temporary lives in the outer coroutine's frame, so destroying the outer frame also
// destroys the inner one.
Routine::~Routine()
{
    if (m_Handle)
    {
        m_Handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> outer) noexcept
{
    promise_type& inner = m_Handle.promise();
    if (!outer.promise().m_State)
    {
        outer.promise().m_State = std::make_shared<RoutineDetail::State>();
    }
    inner.m_State = outer.promise().m_State;
    inner.m_Continuation = outer;
    // Returning the handle starts the inner routine at once, up to its first wait.
    return m_Handle;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    RoutineDetail::Suspend(StateOf(h), RoutineDetail::eWait::NEXT_FRAME, 0.0, {}, h);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    RoutineDetail::Suspend(StateOf(h), RoutineDetail::eWait::END_OF_FRAME, 0.0, {}, h);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    // The target is absolute: 0.5 seconds begun at 10.0 gives 10.5.
    RoutineDetail::Suspend(StateOf(h), RoutineDetail::eWait::SCALED_TIME, Time::TimeSinceStart() + m_fSeconds,
                           {}, h);
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    RoutineDetail::Suspend(StateOf(h), RoutineDetail::eWait::UNSCALED_TIME,
                           Time::UnscaledTimeSinceStart() + m_fSeconds, {}, h);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    // Reached only when await_ready found the condition empty or false; the State gets its own
    // copy.
    RoutineDetail::Suspend(StateOf(h), RoutineDetail::eWait::CONDITION, 0.0, m_Condition, h);
}
