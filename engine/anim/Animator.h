#pragma once
// Plays an animator controller's state machine on its object: keeps the parameter values, runs the
// current state's clip (and, during a cross-fade, the next state's, blended in), takes transitions,
// fires the clips' events and tells the states' behaviours when states start, play and end.
//
// One step (its per-frame step, or Advance called directly):
//   1. on the first step after a (re)start, the default state starts (OnStateEnter);
//   2. time moves on (scaled or unscaled frame time, by the update mode, times m_fSpeed and the
//      state's speed); events whose time was reached fire, once per loop;
//   3. outside a cross-fade, the first transition whose conditions hold fires (see
//      AnimatorController); transitions of no duration switch at once (the state left shows the
//      pose it reached first) and may chain;
//   4. OnStateUpdate for the playing states; then the clips' values are applied.
// A cross-fade ends when its duration has passed: the old state ends then (OnStateExit).
//
// Switching the animator off and on again restarts it from the default state with the default
// parameter values, unless m_bKeepStateOnDisable is set (then it carries on where it was).
//
// An animator that holds a still pose (a state whose clip shows one pose and fires no event, with
// no state behaviour that acts on its updates, no transition on an exit time, and none whose
// conditions hold with the parameters as they are) leaves the frame's steps: only a parameter set,
// a state played, a restart or a switch can change what it shows, and each of those wakes it. Its
// state's time is brought forward by the time it rested.

#include "engine/Component.h"
#include "engine/anim/AnimationEventDispatcher.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <memory>
#include <string_view>
#include <vector>

class Animator : public Component
{
public:
    enum class eUpdateMode
    {
        NORMAL,        // scaled frame time: stops when game time stops
        UNSCALED_TIME, // real frame time: interface animation
    };

    eUpdateMode m_UpdateMode = eUpdateMode::NORMAL;
    float m_fSpeed = 1.0f;
    bool m_bKeepStateOnDisable = false;

    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    // Takes a controller (shared with other animators), makes its state behaviours and restarts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return m_Controller.get(); }
    bool HasController() const { return m_Controller != nullptr; }

    // Parameters, by name or by hash. An unknown parameter logs a warning and changes nothing.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    bool HasParameter(int hash) const;

    // Switches to a state now, at a normalised time (the old state ends, the new one starts).
    void Play(std::string_view state, float normalizedTime = 0.0f)
    {
        Play(StringToHash(state), normalizedTime);
    }
    void Play(int stateHash, float normalizedTime = 0.0f);
    // Back to the default state and the default parameter values; it starts on the next step.
    void Rebind();
    // Runs one step of this many seconds (before speeds).
    void Advance(float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state being faded to, or an invalid info outside a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return m_Next.m_iState >= 0; }

    // Adds a behaviour to a state in code; false when there is no such state.
    bool AddBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour);
    // The first behaviour of a type on any state, or none.
    template <class T> T* GetBehaviour() const
    {
        for (const auto& list : m_Behaviours)
        {
            for (const auto& b : list)
            {
                if (auto* t = dynamic_cast<T*>(b.get()))
                {
                    return t;
                }
            }
        }
        return nullptr;
    }

    // Listeners for the clips' events, by function name.
    int AddEventListener(std::string function, AnimationEventDispatcher::Listener listener)
    {
        return m_Events.AddListener(std::move(function), std::move(listener));
    }
    void RemoveEventListener(int id) { m_Events.RemoveListener(id); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Playing
    {
        int m_iState = -1;
        float m_fNormalized = 0.0f;
        bool m_bFirstStep = true;
    };

    const AnimatorController::State* StateAt(int index) const
    {
        if (m_Controller == nullptr || index < 0 || index >= static_cast<int>(m_Controller->m_States.size()))
        {
            return nullptr;
        }
        return &m_Controller->m_States[static_cast<std::size_t>(index)];
    }
    bool HasBehaviours(int state) const
    {
        return state >= 0 && state < static_cast<int>(m_Behaviours.size()) &&
               !m_Behaviours[static_cast<std::size_t>(state)].empty();
    }
    AnimatorStateInfo InfoOf(const Playing& playing) const;
    int ParameterIndex(int hash, AnimatorController::eParameterType type, bool warn) const;
    void StepState(Playing& playing, float seconds);
    void FireEvents(const AnimatorController::State& state, float from, float to, bool inclusiveStart);
    const AnimatorController::Transition* FindTransition(float previous, float now, bool firstStep,
                                                         bool conditionsQuiet) const;
    void SetValue(int index, float value);
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void ConsumeTriggers(const AnimatorController::Transition& transition);
    void TakeTransition(const AnimatorController::Transition& transition);
    void EnterState(const Playing& playing);
    void ExitState(const Playing& playing);
    void UpdateState(const Playing& playing);
    void ApplyPose();
    // Whether no step can change the pose or fire anything until a parameter, the state or the
    // controller changes (see the top of this file).
    bool HoldsStill();
    // The part of that which depends on the current state alone (its clip, behaviours and
    // transitions), worked out once per state.
    bool StateHoldsStill() const;
    // Whether a transition of the current state, or one from any state, waits on an exit time,
    // worked out once per state: without one, a quiet state (m_iQuietState) has no transition that
    // can fire, and a step need not look.
    bool StateWaitsOnTime();
    // Rejoins the frame's steps after a rest, with the state's time brought forward.
    void Stir();
    // How far the current state's normalised time would have moved since the rest began.
    float RestedTime() const;
    double Now() const;

    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<float> m_Values;                                                   // one per parameter
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> m_Behaviours; // per state
    // Where the current and the next state's clips write, found from their paths.
    AnimationClip::TargetCache m_CurrentTargets;
    AnimationClip::TargetCache m_NextTargets;
    Playing m_Current;
    Playing m_Next;
    float m_fTransitionTime = 0.0f;
    float m_fTransitionDuration = 0.0f;
    // The state whose transitions that wait on conditions alone were found not to fire with the
    // parameter values as they still are (-1 for none): conditions read nothing else, so those
    // transitions are passed over until a value changes.
    int m_iQuietState = -1;
    bool m_bEntered = false;
    bool m_bInStep = false;
    bool m_bEverEnabled = false;
    double m_dRestStart = 0.0; // the clock (of the update mode) when the rest began
    int m_iStillChecked = -1;  // the state StateHoldsStill was last asked of (-1: none)
    bool m_bStateStill = false;
    int m_iTimedChecked = -1; // the state StateWaitsOnTime was last asked of (-1: none)
    bool m_bStateTimed = false;
    AnimationEventDispatcher m_Events;
};
