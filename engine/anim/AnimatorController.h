#pragma once
// The data of an animator state machine, shared by every animator that uses it: parameters,
// states (each playing a clip, or standing for a length of time when it has none), transitions
// with conditions, exit times and durations, and the names of the state behaviours each state
// carries. One layer.
//
// Transitions are checked in order, those from "any state" first. A transition fires when all of
// its conditions hold and, when it has an exit time, at the step in which the state's normalised
// time reaches that exit time (an exit time below 1 is reached again on every loop). A trigger is
// used up by the transition it fires. Durations are seconds of cross-fade; 0 switches at once.
//
// JSON form:
//   {"name": "Page",
//    "parameters": [{"name": "TransitionIn", "type": "trigger"}, {"name": "Open", "type": "bool",
//                    "default": false}, {"name": "Speed", "type": "float", "default": 1},
//                   {"name": "Tier", "type": "int", "default": 0}],
//    "clips": [<AnimationClip JSON>, ...],
//    "defaultState": "Hidden",                    (else the first state)
//    "states": [{"name": "Hidden", "clip": "HiddenPose", "speed": 1, "length": 1, "loop": false,
//                "behaviours": ["cPageStaticOff"],
//                "transitions": [{"to": "In", "conditions": [{"parameter": "TransitionIn",
//                                 "mode": "if"}], "exitTime": 0.9, "duration": 0, "offset": 0}]}],
//    "anyState": [{"to": "Out", "conditions": [...], "canTransitionToSelf": false}]}
// A state's "clip" names a clip of "clips"; "length" and "loop" serve states without a clip.
// Condition modes: "if", "ifNot" (bools and triggers), "greater", "less" (floats and ints, with
// "threshold"), "equals", "notEqual" (ints). Unknown keys are warned about and skipped; any other
// fault rejects the controller with an error line.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnimatorController
{
public:
    enum class eParameterType
    {
        TRIGGER,
        BOOL,
        FLOAT,
        INT,
    };

    enum class eConditionMode
    {
        IF,
        IF_NOT,
        GREATER,
        LESS,
        EQUALS,
        NOT_EQUAL,
    };

    struct Parameter
    {
        std::string m_sName;
        int m_iHash = 0;
        eParameterType m_Type = eParameterType::TRIGGER;
        float m_fDefault = 0.0f; // bools 0/1, ints whole
    };

    struct Condition
    {
        int m_iParameter = -1; // index into m_Parameters
        eConditionMode m_Mode = eConditionMode::IF;
        float m_fThreshold = 0.0f;
    };

    struct Transition
    {
        int m_iTo = -1; // index into m_States
        std::vector<Condition> m_Conditions;
        bool m_bHasExitTime = false;
        float m_fExitTime = 1.0f;
        float m_fDuration = 0.0f;           // seconds
        float m_fOffset = 0.0f;             // normalised start time in the target state
        bool m_bCanTransitionToSelf = true; // any-state transitions only
    };

    struct State
    {
        std::string m_sName;
        int m_iHash = 0;
        std::shared_ptr<const AnimationClip> m_Clip;
        float m_fSpeed = 1.0f;
        float m_fLength = 1.0f; // without a clip
        bool m_bLoop = false;   // without a clip
        std::vector<std::string> m_Behaviours;
        std::vector<Transition> m_Transitions;

        float Length() const { return m_Clip != nullptr ? m_Clip->m_fLength : m_fLength; }
        bool Loops() const { return m_Clip != nullptr ? m_Clip->IsLooping() : m_bLoop; }
    };

    std::string m_sName;
    std::vector<Parameter> m_Parameters;
    std::vector<State> m_States;
    std::vector<Transition> m_AnyStateTransitions;
    int m_iDefaultState = 0;

    // Building in code. Each returns the new entry's index.
    int AddParameter(std::string name, eParameterType type, float defaultValue = 0.0f);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
    // A transition from a state (by index); -1 for "any state".
    Transition& AddTransition(int from, int to);
    // Adds a condition on a parameter by name; false when there is no such parameter.
    bool AddCondition(Transition& transition, std::string_view parameter, eConditionMode mode,
                      float threshold = 0.0f);

    // The hash by which parameters and states can be named (stable across runs).
    static int StringToHash(std::string_view name);

    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    int FindParameter(int hash) const;

    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string_view source);
    static std::shared_ptr<AnimatorController> Load(const std::string& path);

    // State behaviours by name, for controllers read from data. The game registers its behaviour
    // types once at start; a name with no factory is logged when an animator takes the controller.
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void RegisterBehaviour(std::string name, BehaviourFactory factory);
    static std::unique_ptr<StateMachineBehaviour> CreateBehaviour(std::string_view name);
};
