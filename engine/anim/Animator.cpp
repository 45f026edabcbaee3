/*
 * Runs a state machine over animation clips. Advance moves the normalised time of the playing
 * state, fires the clip events it passes, looks for a transition, calls the state behaviours and
 * then writes the pose; during a timed transition two states play and the second is applied over
 * the first. When a further step could change nothing, Update puts the frame steps to sleep, and
 * Stir wakes them and adds the time slept. m_iQuietState, m_iStillChecked and m_iTimedChecked each
 * name the state a cached answer belongs to, and must go back to -1 when what that answer rests on
 * changes.
 */
#include "engine/anim/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace
{
// Transitions of no duration may chain within one step; this stops a loop of them.
constexpr int MAX_CHAINED_TRANSITIONS = 8;
// A very long step over a very short looping clip fires each event at most this often.
constexpr int MAX_EVENT_LOOPS_PER_STEP = 16;

// Whether time moving from `from` to `to` reaches `mark` (or mark + k for whole k >= 0 when it
// repeats). The start counts only on a state's first step.
bool Reaches(float from, float to, float mark, bool repeats, bool inclusiveStart)
{
    // Time running backwards reaches nothing, so neither events nor exit times fire in reverse.
    if (to < from)
    {
        return false;
    }
    if (!repeats)
    {
        // Leaving out the start counts a mark on the border of two steps once: 0.5 is reached by
        // the step from 0.2 to 0.5 and not by the one from 0.5 to 0.8. A first step has no step
        // before it, so it includes its start and a mark at 0 is not lost.
        return inclusiveStart ? (from <= mark && mark <= to) : (from < mark && mark <= to);
    }
    // Finds the first repeat not before the start: from 2.3 with mark 0.5, k is 2 and the
    // candidate 2.5. A negative k is raised to 0, so nothing repeats ahead of the mark itself.
    float k = std::ceil(from - mark);
    float candidate = mark + std::max(0.0f, k);
    // The start was counted by the step before, so from 2.5 with mark 0.5 the next candidate is
    // 3.5.
    if (!inclusiveStart && candidate <= from)
    {
        candidate += 1.0f;
    }
    return candidate >= from && candidate <= to;
}
} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    // Comes before the controller is replaced, because the time slept is worked out from the old
    // controller's state.
    Stir();
    m_iStillChecked = -1;
    m_iTimedChecked = -1;
    m_Controller = std::move(controller);
    // Drops behaviours added through AddBehaviour as well; the state being left gets no
    // OnStateExit.
    m_Behaviours.clear();
    if (m_Controller != nullptr)
    {
        // One list per state, under the same index as m_States and empty where there are none, so
        // that AddBehaviour and the callbacks can index it directly.
        m_Behaviours.resize(m_Controller->m_States.size());
        for (std::size_t i = 0; i < m_Controller->m_States.size(); ++i)
        {
            for (const std::string& name : m_Controller->m_States[i].m_Behaviours)
            {
                if (auto behaviour = AnimatorController::CreateBehaviour(name))
                {
                    m_Behaviours[i].push_back(std::move(behaviour));
                }
                else
                {
                    Log::Error("Animator on '{}': no state behaviour named '{}' (state '{}')",
                               GetGameObject() != nullptr ? GetGameObject()->Name() : "?", name,
                               m_Controller->m_States[i].m_sName);
                }
            }
        }
    }
    Rebind();
}

// Goes back to the default state and default parameter values but keeps the controller and the
// behaviours. OnStateEnter is not called here: clearing m_bEntered leaves that to the next
// Advance.
void Animator::Rebind()
{
    Stir();
    m_Values.clear();
    m_iQuietState = -1;
    m_Current = {};
    m_Next = {};
    m_fTransitionTime = 0.0f;
    m_fTransitionDuration = 0.0f;
    m_bEntered = false;
    if (m_Controller == nullptr)
    {
        return;
    }
    for (const auto& p : m_Controller->m_Parameters)
    {
        // m_Values runs parallel to the controller's m_Parameters, so one index serves both.
        m_Values.push_back(p.m_fDefault);
    }
    if (!m_Controller->m_States.empty())
    {
        // An index out of range still picks a state: with 3 states, 7 becomes 2. The test for an
        // empty list matters, as clamp needs an upper limit no lower than 0.
        m_Current.m_iState =
            std::clamp(m_Controller->m_iDefaultState, 0, static_cast<int>(m_Controller->m_States.size()) - 1);
    }
}

void Animator::OnEnable()
{
    Stir(); // what it animates may have been changed while it was off
    // The first enable rebinds even when the state is to be kept, because there is none to keep
    // yet.
    if (!m_bKeepStateOnDisable || !m_bEverEnabled)
    {
        Rebind();
    }
    m_bEverEnabled = true;
}

void Animator::OnDisable()
{
    Stir(); // its state's time moves only while it is on
}

void Animator::Update()
{
    Advance(m_UpdateMode == eUpdateMode::UNSCALED_TIME ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    if (HoldsStill())
    {
        // Advance has just brought the normalised time up to now, so the rest is counted from
        // here.
        m_dRestStart = Now();
        SleepFrameSteps();
    }
}

double Animator::Now() const
{
    return m_UpdateMode == eUpdateMode::UNSCALED_TIME ? Time::UnscaledTimeSinceStart()
                                                      : Time::TimeSinceStart();
}

// Tells whether further steps would change nothing. The cached answer about the state is tried
// first, then what varies from step to step, and StateHoldsStill runs once per state.
bool Animator::HoldsStill()
{
    if (m_iStillChecked == m_Current.m_iState && !m_bStateStill)
    {
        return false; // the state plays a pose that moves, or acts on its steps
    }
    // Each of these leaves work for a coming step: a state not yet entered, a running blend, a
    // first step not yet played, or conditions not yet found to fail with the present values.
    if (m_Controller == nullptr || !m_bEntered || m_bInStep || m_Next.m_iState >= 0 ||
        m_Current.m_bFirstStep || m_iQuietState != m_Current.m_iState)
    {
        return false;
    }
    if (m_iStillChecked != m_Current.m_iState)
    {
        m_iStillChecked = m_Current.m_iState;
        m_bStateStill = StateHoldsStill();
    }
    if (!m_bStateStill)
    {
        return false;
    }
    // The pose was written where every binding reaches (a binding whose target is missing could
    // find one after a hierarchy change, which only a step would notice).
    const AnimatorController::State* state = StateAt(m_Current.m_iState);
    // The clip is compared first, since targets found for another clip say nothing about this
    // one's.
    return state->m_Clip == nullptr ||
           (m_CurrentTargets.m_Clip == state->m_Clip.get() &&
            std::all_of(m_CurrentTargets.m_Targets.begin(), m_CurrentTargets.m_Targets.end(),
                        [](const GameObject* target) { return target != nullptr; }));
}

// Rests on the controller and the state's behaviours, so SetController and AddBehaviour discard
// the cached answer. Transitions with an exit time rule out a rest because passing time alone can
// fire them; the others wait for a parameter, and SetValue wakes the animator when one changes.
bool Animator::StateHoldsStill() const
{
    const AnimatorController::State* state = StateAt(m_Current.m_iState);
    if (state == nullptr || m_Current.m_iState >= static_cast<int>(m_Behaviours.size()))
    {
        return false;
    }
    const auto& behaviours = m_Behaviours[static_cast<std::size_t>(m_Current.m_iState)];
    if (std::any_of(behaviours.begin(), behaviours.end(),
                    [](const std::unique_ptr<StateMachineBehaviour>& b) { return b->UsesStateUpdate(); }))
    {
        return false;
    }
    auto onExitTime = [](const AnimatorController::Transition& t) { return t.m_bHasExitTime; };
    if (std::any_of(state->m_Transitions.begin(), state->m_Transitions.end(), onExitTime) ||
        std::any_of(m_Controller->m_AnyStateTransitions.begin(), m_Controller->m_AnyStateTransitions.end(),
                    onExitTime))
    {
        return false;
    }
    return state->m_Clip == nullptr || state->m_Clip->HoldsStill();
}

// Lets Advance skip the transition search for a quiet state. The answer depends on the
// controller's transitions alone, so AddBehaviour need not discard it.
bool Animator::StateWaitsOnTime()
{
    if (m_iTimedChecked != m_Current.m_iState)
    {
        m_iTimedChecked = m_Current.m_iState;
        auto onExitTime = [](const AnimatorController::Transition& t) { return t.m_bHasExitTime; };
        const AnimatorController::State* state = StateAt(m_Current.m_iState);
        m_bStateTimed = std::any_of(m_Controller->m_AnyStateTransitions.begin(),
                                    m_Controller->m_AnyStateTransitions.end(), onExitTime) ||
                        (state != nullptr &&
                         std::any_of(state->m_Transitions.begin(), state->m_Transitions.end(), onExitTime));
    }
    return m_bStateTimed;
}

// The normalised time gained while asleep, by the same formula StepState uses: 3 seconds at speeds
// 2 and 0.5 over a length of 4 give 0.75. It is 0 while awake, so callers can add it without
// asking.
float Animator::RestedTime() const
{
    const AnimatorController::State* state = StateAt(m_Current.m_iState);
    if (!FrameStepsAsleep() || state == nullptr || state->Length() <= 0.0f)
    {
        return 0.0f;
    }
    // Subtracted as doubles, because a large clock value held in a float would lose small
    // differences.
    const double seconds = std::max(0.0, Now() - m_dRestStart);
    return static_cast<float>(seconds * m_fSpeed * state->m_fSpeed / state->Length());
}

// Ends a rest. It must run before m_Current or the controller changes, since the time slept
// belongs to the state that was resting; a second call finds the animator awake and adds nothing.
void Animator::Stir()
{
    if (FrameStepsAsleep())
    {
        // Added before waking, because RestedTime gives 0 once the frame steps run.
        m_Current.m_fNormalized += RestedTime();
        WakeFrameSteps();
    }
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const
{
    AnimatorStateInfo info;
    const AnimatorController::State* state = StateAt(playing.m_iState);
    if (state == nullptr)
    {
        return info;
    }
    info.m_iNameHash = state->m_iHash;
    // Points into the controller's state, so it is good only as long as that controller lives.
    info.m_sName = &state->m_sName;
    info.m_fNormalizedTime = playing.m_fNormalized;
    info.m_fLength = state->Length();
    info.m_fSpeed = state->m_fSpeed * m_fSpeed;
    info.m_bLoop = state->Loops();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const
{
    AnimatorStateInfo info = InfoOf(m_Current);
    // Adds the time slept without storing it, so a query does not end the rest.
    info.m_fNormalizedTime += RestedTime();
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const
{
    // Needs no time slept, since an animator with a next state does not rest.
    return InfoOf(m_Next);
}

// Turns a hash into an index for m_Values, or -1 when the parameter is missing or of another type.
// The setters then do nothing and the getters give false or 0.
int Animator::ParameterIndex(int hash, AnimatorController::eParameterType type, bool warn) const
{
    const int index = m_Controller != nullptr ? m_Controller->FindParameter(hash) : -1;
    if (index < 0 || index >= static_cast<int>(m_Values.size()))
    {
        if (warn)
        {
            Log::Warning("Animator on '{}': parameter (hash {}) does not exist",
                         GetGameObject() != nullptr ? GetGameObject()->Name() : "?", hash);
        }
        return -1;
    }
    if (m_Controller->m_Parameters[static_cast<std::size_t>(index)].m_Type != type)
    {
        if (warn)
        {
            Log::Warning("Animator on '{}': parameter '{}' is of another type",
                         GetGameObject() != nullptr ? GetGameObject()->Name() : "?",
                         m_Controller->m_Parameters[static_cast<std::size_t>(index)].m_sName);
        }
        return -1;
    }
    return index;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(int hash)
{
    if (int i = ParameterIndex(hash, AnimatorController::eParameterType::TRIGGER, true); i >= 0)
    {
        SetValue(i, 1.0f);
    }
}

void Animator::ResetTrigger(int hash)
{
    if (int i = ParameterIndex(hash, AnimatorController::eParameterType::TRIGGER, true); i >= 0)
    {
        SetValue(i, 0.0f);
    }
}

void Animator::SetBool(int hash, bool value)
{
    if (int i = ParameterIndex(hash, AnimatorController::eParameterType::BOOL, true); i >= 0)
    {
        SetValue(i, value ? 1.0f : 0.0f);
    }
}

void Animator::SetFloat(int hash, float value)
{
    if (int i = ParameterIndex(hash, AnimatorController::eParameterType::FLOAT, true); i >= 0)
    {
        SetValue(i, value);
    }
}

void Animator::SetInteger(int hash, int value)
{
    if (int i = ParameterIndex(hash, AnimatorController::eParameterType::INT, true); i >= 0)
    {
        // Parameters of all types are kept as floats, which hold whole numbers exactly up to
        // 16777216 either side of zero.
        SetValue(i, static_cast<float>(value));
    }
}

void Animator::SetValue(int index, float value)
{
    float& current = m_Values[static_cast<std::size_t>(index)];
    // An equal value cannot make a condition hold that failed before, so it does not end a rest.
    if (current != value)
    {
        Stir(); // a transition may now fire
    }
    current = value;
    // The next step tests the conditions afresh.
    m_iQuietState = -1;
}

bool Animator::GetBool(int hash) const
{
    const int i = ParameterIndex(hash, AnimatorController::eParameterType::BOOL, true);
    return i >= 0 && m_Values[static_cast<std::size_t>(i)] != 0.0f;
}

float Animator::GetFloat(int hash) const
{
    const int i = ParameterIndex(hash, AnimatorController::eParameterType::FLOAT, true);
    return i >= 0 ? m_Values[static_cast<std::size_t>(i)] : 0.0f;
}

int Animator::GetInteger(int hash) const
{
    const int i = ParameterIndex(hash, AnimatorController::eParameterType::INT, true);
    return i >= 0 ? static_cast<int>(m_Values[static_cast<std::size_t>(i)]) : 0;
}

bool Animator::HasParameter(int hash) const
{
    return m_Controller != nullptr && m_Controller->FindParameter(hash) >= 0;
}

// Returns false for an unknown state or a null behaviour. One added to the state already playing
// gets no OnStateEnter until that state is entered again.
bool Animator::AddBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour)
{
    const int index = m_Controller != nullptr ? m_Controller->FindState(state) : -1;
    if (index < 0 || behaviour == nullptr)
    {
        return false;
    }
    Stir();
    // The new behaviour may use state updates, which would keep the state from resting.
    m_iStillChecked = -1;
    m_Behaviours[static_cast<std::size_t>(index)].push_back(std::move(behaviour));
    return true;
}

void Animator::EnterState(const Playing& playing)
{
    if (playing.m_iState < 0 || playing.m_iState >= static_cast<int>(m_Behaviours.size()) ||
        m_Behaviours[static_cast<std::size_t>(playing.m_iState)].empty())
    {
        return;
    }
    const AnimatorStateInfo info = InfoOf(playing);
    auto& list = m_Behaviours[static_cast<std::size_t>(playing.m_iState)];
    // Goes by index because a callback may add a behaviour to this same state, which can move the
    // list; the new one is then called in this loop too.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i]->OnStateEnter(*this, info);
    }
}

void Animator::ExitState(const Playing& playing)
{
    if (playing.m_iState < 0 || playing.m_iState >= static_cast<int>(m_Behaviours.size()) ||
        m_Behaviours[static_cast<std::size_t>(playing.m_iState)].empty())
    {
        return;
    }
    const AnimatorStateInfo info = InfoOf(playing);
    auto& list = m_Behaviours[static_cast<std::size_t>(playing.m_iState)];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i]->OnStateExit(*this, info);
    }
}

void Animator::UpdateState(const Playing& playing)
{
    if (!HasBehaviours(playing.m_iState))
    {
        return;
    }
    const AnimatorStateInfo info = InfoOf(playing);
    auto& list = m_Behaviours[static_cast<std::size_t>(playing.m_iState)];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i]->OnStateUpdate(*this, info);
    }
}

// Cuts to the state at once, without a blend, and ends any running transition. Playing the current
// state again restarts it, with its exit and enter calls. The pose follows on the next step.
void Animator::Play(int stateHash, float normalizedTime)
{
    const int index = m_Controller != nullptr ? m_Controller->FindStateByHash(stateHash) : -1;
    if (index < 0)
    {
        Log::Warning("Animator on '{}': no state (hash {}) to play",
                     GetGameObject() != nullptr ? GetGameObject()->Name() : "?", stateHash);
        return;
    }
    Stir();
    // A state that was never entered gets no exit call either.
    if (m_bEntered)
    {
        if (m_Next.m_iState >= 0)
        {
            ExitState(m_Next);
        }
        ExitState(m_Current);
    }
    m_Next = {};
    // Set before EnterState, so that behaviours asking the animator see the new state. The flag
    // marks a first step, so an event exactly at normalizedTime still fires.
    m_Current = Playing{index, normalizedTime, true};
    m_bEntered = true;
    EnterState(m_Current);
}

// Fires the events between two normalised times, which run on past 1 in a looping clip. Events go
// in list order, with all the repeats of one before the next event.
void Animator::FireEvents(const AnimatorController::State& state, float from, float to, bool inclusiveStart)
{
    if (state.m_Clip == nullptr || state.m_Clip->m_Events.empty() || GetGameObject() == nullptr)
    {
        return;
    }
    const bool repeats = state.m_Clip->IsLooping();
    for (const AnimationEvent& event : state.m_Clip->m_Events)
    {
        if (!repeats)
        {
            if (Reaches(from, to, event.m_fTime, false, inclusiveStart))
            {
                m_Events.Dispatch(*GetGameObject(), event);
            }
            continue;
        }
        // Once per loop whose event time this step passes.
        float start = from;
        bool inclusive = inclusiveStart;
        // An event at 0.25 in a step from 0.1 to 2.4 fires at 0.25, 1.25 and 2.25; the next mark,
        // 3.25, lies beyond the step and ends the loop.
        for (int n = 0; n < MAX_EVENT_LOOPS_PER_STEP; ++n)
        {
            float k = std::ceil(start - event.m_fTime);
            float mark = event.m_fTime + std::max(0.0f, k);
            if (!inclusive && mark <= start)
            {
                mark += 1.0f;
            }
            if (mark > to)
            {
                break;
            }
            m_Events.Dispatch(*GetGameObject(), event);
            start = mark;
            // The mark just fired is the new start and must not count again.
            inclusive = false;
        }
    }
}

// Moves a state by seconds that already include the animator's speed. The normalised time is not
// wrapped: 2.25 in a looping state is a quarter into the third round.
void Animator::StepState(Playing& playing, float seconds)
{
    const AnimatorController::State* state = StateAt(playing.m_iState);
    if (state == nullptr)
    {
        return;
    }
    const float from = playing.m_fNormalized;
    const float length = state->Length();
    if (length > 0.0f)
    {
        playing.m_fNormalized += seconds * state->m_fSpeed / length;
    }
    else
    {
        // A state without length counts as played through at once, so that an exit time of 1 can
        // be reached.
        playing.m_fNormalized = std::max(playing.m_fNormalized, 1.0f);
    }
    // Playing backwards stops at the start. Playing forwards is not stopped at 1, which lets an
    // exit time above 1 be reached even without looping.
    if (!state->Loops() && state->m_fSpeed < 0.0f)
    {
        playing.m_fNormalized = std::max(0.0f, playing.m_fNormalized);
    }
    // Read before it is cleared, since FireEvents needs to know whether the start counts.
    const bool first = playing.m_bFirstStep;
    playing.m_bFirstStep = false;
    if (state->m_Clip != nullptr && !state->m_Clip->m_Events.empty())
    {
        FireEvents(*state, from, playing.m_fNormalized, first);
    }
}

// All conditions must hold, and an empty list does, which suits a transition that waits only for
// its exit time. A condition on an unknown parameter fails.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const
{
    using M = AnimatorController::eConditionMode;
    for (const auto& c : transition.m_Conditions)
    {
        if (c.m_iParameter < 0 || c.m_iParameter >= static_cast<int>(m_Values.size()))
        {
            return false;
        }
        const float v = m_Values[static_cast<std::size_t>(c.m_iParameter)];
        bool holds = false;
        switch (c.m_Mode)
        {
        case M::IF:
            holds = v != 0.0f;
            break;
        case M::IF_NOT:
            holds = v == 0.0f;
            break;
        case M::GREATER:
            holds = v > c.m_fThreshold;
            break;
        case M::LESS:
            holds = v < c.m_fThreshold;
            break;
        case M::EQUALS:
            holds = v == c.m_fThreshold;
            break;
        case M::NOT_EQUAL:
            holds = v != c.m_fThreshold;
            break;
        }
        if (!holds)
        {
            return false;
        }
    }
    return true;
}

// Returns the first transition that fires: those from any state come before the state's own, each
// in list order.
const AnimatorController::Transition* Animator::FindTransition(float previous, float now, bool firstStep,
                                                               bool conditionsQuiet) const
{
    auto fires = [&](const AnimatorController::Transition& t)
    {
        // An exit time below 1 comes round in every loop, so 0.75 is reached again at 1.75; one of
        // 1 or more is reached once.
        if (t.m_bHasExitTime && !Reaches(previous, now, t.m_fExitTime, t.m_fExitTime < 1.0f, firstStep))
        {
            return false;
        }
        if (!t.m_bHasExitTime && conditionsQuiet)
        {
            return false; // known not to hold (see m_iQuietState)
        }
        return ConditionsHold(t);
    };
    for (const auto& t : m_Controller->m_AnyStateTransitions)
    {
        // Without this, a condition that stays true would restart the same state at each step.
        if (t.m_iTo == m_Current.m_iState && !t.m_bCanTransitionToSelf)
        {
            continue;
        }
        if (fires(t))
        {
            return &t;
        }
    }
    const AnimatorController::State* state = StateAt(m_Current.m_iState);
    if (state == nullptr)
    {
        return nullptr;
    }
    for (const auto& t : state->m_Transitions)
    {
        if (fires(t))
        {
            return &t;
        }
    }
    return nullptr;
}

// Clears only the triggers this transition tests; others stay set for a later one.
void Animator::ConsumeTriggers(const AnimatorController::Transition& transition)
{
    for (const auto& c : transition.m_Conditions)
    {
        if (c.m_iParameter >= 0 && c.m_iParameter < static_cast<int>(m_Values.size()) &&
            m_Controller->m_Parameters[static_cast<std::size_t>(c.m_iParameter)].m_Type ==
                AnimatorController::eParameterType::TRIGGER)
        {
            m_Values[static_cast<std::size_t>(c.m_iParameter)] = 0.0f;
            // A trigger falling back to 0 can make an IF_NOT condition hold, so the quiet answer
            // is dropped.
            m_iQuietState = -1;
        }
    }
}

void Animator::TakeTransition(const AnimatorController::Transition& transition)
{
    // Comes before the enter calls, so a trigger that a behaviour sets in OnStateEnter is not
    // wiped.
    ConsumeTriggers(transition);
    Playing target{transition.m_iTo, transition.m_fOffset, true};
    if (transition.m_fDuration <= 0.0f)
    {
        // The state left at once shows the pose it reached, so a clip that ran to its end leaves
        // its end pose behind even when the next state animates nothing.
        const AnimatorController::State* leaving = StateAt(m_Current.m_iState);
        if (leaving != nullptr && leaving->m_Clip != nullptr && GetGameObject() != nullptr)
        {
            leaving->m_Clip->Apply(*GetGameObject(), leaving->m_Clip->SampleTime(m_Current.m_fNormalized),
                                   1.0f, m_CurrentTargets);
        }
        // Copied because m_Current is replaced before the exit call; behaviours then get the old
        // state's info while the animator already reports the new one.
        const Playing old = m_Current;
        m_Current = target;
        ExitState(old);
        EnterState(m_Current);
        return;
    }
    // The old state stays in m_Current and plays on; Advance calls its exit when the blend is
    // over.
    m_Next = target;
    m_fTransitionTime = 0.0f;
    m_fTransitionDuration = transition.m_fDuration;
    EnterState(m_Next);
}

void Animator::Advance(float seconds)
{
    // m_bInStep turns away a call made from a behaviour or listener during a step, which would
    // otherwise move the states again halfway through.
    if (m_Controller == nullptr || m_Controller->m_States.empty() || m_bInStep)
    {
        return;
    }
    Stir(); // stepped by hand during a rest
    m_bInStep = true;
    if (!m_bEntered)
    {
        m_bEntered = true;
        EnterState(m_Current);
    }
    const float delta = seconds * m_fSpeed;
    // No transition is looked for while a blend runs.
    if (m_Next.m_iState >= 0)
    {
        StepState(m_Current, delta);
        StepState(m_Next, delta);
        // The absolute value lets a blend finish at negative speed too. The animator's speed
        // counts: a duration of 0.3 at speed 2 takes 0.15 seconds.
        m_fTransitionTime += std::fabs(delta);
        if (m_fTransitionTime >= m_fTransitionDuration)
        {
            const Playing old = m_Current;
            // The new state brings its normalised time along, so its clip goes on without a jump.
            m_Current = m_Next;
            m_Next = {};
            ExitState(old);
        }
    }
    else
    {
        // StepState clears the flag, so it is read beforehand for the exit time tests.
        const bool first = m_Current.m_bFirstStep;
        float previous = m_Current.m_fNormalized;
        StepState(m_Current, delta);
        float now = m_Current.m_fNormalized;
        bool firstStep = first;
        for (int chain = 0; chain < MAX_CHAINED_TRANSITIONS && m_Next.m_iState < 0; ++chain)
        {
            const bool quiet = m_iQuietState == m_Current.m_iState;
            // In a quiet state only exit times can fire something, so without any the search is
            // skipped; with some, FindTransition tests just those.
            const AnimatorController::Transition* t =
                quiet && !StateWaitsOnTime() ? nullptr : FindTransition(previous, now, firstStep, quiet);
            if (t == nullptr)
            {
                // Remembers that the conditions fail with the present values, until a parameter
                // changes.
                m_iQuietState = m_Current.m_iState;
                break;
            }
            TakeTransition(*t);
            // A state entered mid-step has not played yet: only condition-driven transitions chain.
            previous = now = m_Current.m_fNormalized;
            firstStep = false;
        }
    }
    // Called after the transitions, so the update goes to the state now current, and before the
    // pose, so the clip has the last word on what both write.
    UpdateState(m_Current);
    if (m_Next.m_iState >= 0)
    {
        UpdateState(m_Next);
    }
    ApplyPose();
    m_bInStep = false;
}

// The order matters: the current state is applied at full weight, then the next one over it at its
// share of the blend. If the next state has no clip, the current pose stands unblended.
void Animator::ApplyPose()
{
    GameObject* root = GetGameObject();
    if (root == nullptr)
    {
        return;
    }
    if (const AnimatorController::State* state = StateAt(m_Current.m_iState);
        state != nullptr && state->m_Clip)
    {
        state->m_Clip->Apply(*root, state->m_Clip->SampleTime(m_Current.m_fNormalized), 1.0f,
                             m_CurrentTargets);
    }
    if (const AnimatorController::State* next = StateAt(m_Next.m_iState); next != nullptr && next->m_Clip)
    {
        // 0.1 seconds into a blend of 0.4 gives 0.25. The clamp covers a time past the end, and
        // the test avoids dividing by a duration of 0.
        const float weight =
            m_fTransitionDuration > 0.0f ? Mathf::Clamp01(m_fTransitionTime / m_fTransitionDuration) : 1.0f;
        next->m_Clip->Apply(*root, next->m_Clip->SampleTime(m_Next.m_fNormalized), weight, m_NextTargets);
    }
}
