#pragma once
// Per-frame routines as C++20 coroutines. A component starts one with StartRoutine; it runs at once
// up to its first wait, then resumes on later frames:
//
//     Routine cLoader::Load()
//     {
//         co_await WaitSeconds{0.2f};          // scaled game time
//         co_await WaitRealSeconds{1.0f};      // unscaled time
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return m_bReady; }};
//         co_await EndOfFrame{};                // after every component's end-of-frame step
//         co_await OtherRoutine();              // runs another routine to its end first
//     }
//
// Timed waits resume on the first frame whose clock has reached the target, and never in the frame
// in which they began. A routine belongs to its component: it stops when the component is destroyed
// or its object is switched off. An exception escaping a routine is logged and ends that routine.

#include <coroutine>
#include <functional>
#include <memory>

namespace RoutineDetail
{
enum class eWait
{
    NONE,
    NEXT_FRAME,
    SCALED_TIME,
    UNSCALED_TIME,
    CONDITION,
    END_OF_FRAME,
};

// What the innermost running routine of one chain waits for.
struct State
{
    eWait m_Wait = eWait::NONE;
    double m_fTarget = 0.0;
    long long m_iSuspendFrame = 0;
    std::function<bool()> m_Condition;
    std::coroutine_handle<> m_Current;
    bool m_bFinished = false;
};

void Suspend(State& state, eWait wait, double target, std::function<bool()> condition,
             std::coroutine_handle<> handle);
} // namespace RoutineDetail

class Routine
{
public:
    struct promise_type
    {
        std::shared_ptr<RoutineDetail::State> m_State;
        std::coroutine_handle<> m_Continuation;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                promise_type& p = h.promise();
                if (p.m_Continuation)
                {
                    return p.m_Continuation;
                }
                if (p.m_State)
                {
                    p.m_State->m_bFinished = true;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_Handle(handle) {}
    Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine to the scheduler (used by the world).
    std::coroutine_handle<promise_type> Release()
    {
        auto h = m_Handle;
        m_Handle = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_Handle;
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds
{
    float m_fSeconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds
{
    float m_fSeconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil
{
    std::function<bool()> m_Condition;
    bool await_ready() const { return m_Condition && m_Condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
