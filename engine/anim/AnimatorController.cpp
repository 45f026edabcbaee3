/*
 * Builds the tables of a state machine, either call by call from code or from JSON, and looks
 * their entries up by hash. Load reads and parses a file and passes the result to FromJson, which
 * goes through the same AddParameter, AddState, AddTransition and AddCondition calls that code can
 * use. Names are resolved to indices while building, so parameters and states have to exist before
 * the transitions that refer to them. A fault found on the way is thrown, caught in FromJson and
 * logged, and the caller gets null instead of a half-built controller. Behaviour factories live
 * apart from the controllers, in one map shared by the whole process.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace
{
// 8u << 20 is 8 * 1,048,576 = 8,388,608 bytes (8 MiB), the limit Load hands to Files::ReadText.
constexpr std::size_t MAX_CONTROLLER_FILE_BYTES = 8u << 20;

// The map is made on the first call, so registering works even from another file's static
// initialiser, whatever order those run in. The transparent std::less<> lets CreateBehaviour
// search with a string_view without building a std::string.
std::map<std::string, AnimatorController::BehaviourFactory, std::less<>>& Factories()
{
    static std::map<std::string, AnimatorController::BehaviourFactory, std::less<>> factories;
    return factories;
}

// Goes through the keys that are present, so a missing key is not reported here. A non-empty array
// or a plain value in place of an object makes key() throw a json exception, which FromJson turns
// into a rejected controller.
void WarnUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                     std::string_view source, std::string_view where)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
        {
            Log::Warning("{}: unknown key \"{}\" in {} (skipped)", source, it.key(), where);
        }
    }
}

// Thrown inside FromJson for a fault in the data; caught there and logged.
struct DataError
{
    // Holds the fault alone; the catch in FromJson puts the source and the controller's name in
    // front of it.
    std::string m_sMessage;
};

// Throws rather than falling back to a default, so a string, a boolean or null in a number's place
// rejects the whole controller. Callers pass the key with its quotes already in the text.
float FiniteNumber(const nlohmann::json& json, std::string_view what)
{
    if (!json.is_number() || !std::isfinite(json.get<double>()))
    {
        throw DataError{std::string(what) + " must be a finite number"};
    }
    return json.get<float>();
}

// The match is exact and case-sensitive: "ifNot" is accepted, while "IfNot" throws.
AnimatorController::eConditionMode ParseMode(const std::string& mode)
{
    using M = AnimatorController::eConditionMode;
    if (mode == "if")
    {
        return M::IF;
    }
    if (mode == "ifNot")
    {
        return M::IF_NOT;
    }
    if (mode == "greater")
    {
        return M::GREATER;
    }
    if (mode == "less")
    {
        return M::LESS;
    }
    if (mode == "equals")
    {
        return M::EQUALS;
    }
    if (mode == "notEqual")
    {
        return M::NOT_EQUAL;
    }
    throw DataError{"unknown condition mode \"" + mode + "\""};
}

// Appends the list's transitions in file order, which matters because they are checked in that
// order. A throw halfway leaves earlier entries in the controller, which does no harm since
// FromJson then drops the whole object.
void ParseTransitions(AnimatorController& controller, const nlohmann::json& list, int from,
                      std::string_view source)
{
    if (!list.is_array())
    {
        throw DataError{"\"transitions\" must be an array"};
    }
    for (const auto& t : list)
    {
        WarnUnknownKeys(t, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                        source, "transition");
        const std::string to = t.at("to").get<std::string>();
        const int target = controller.FindState(to);
        if (target < 0)
        {
            throw DataError{"transition to unknown state \"" + to + "\""};
        }
        // This reference points into a vector that the next AddTransition may reallocate, so the
        // transition is filled in completely before the loop moves on. AddCondition is fine in
        // between: it grows only the transition's own condition list.
        AnimatorController::Transition& transition = controller.AddTransition(from, target);
        // An explicit null counts as no exit time, the same as leaving the key out.
        if (auto exit = t.find("exitTime"); exit != t.end() && !exit->is_null())
        {
            transition.m_bHasExitTime = true;
            transition.m_fExitTime = FiniteNumber(*exit, "\"exitTime\"");
            if (transition.m_fExitTime < 0.0f)
            {
                throw DataError{"\"exitTime\" must not be negative"};
            }
        }
        if (auto d = t.find("duration"); d != t.end())
        {
            // Out-of-range values are pulled in here and for the offset, unlike a negative exit
            // time, which is a fault: a duration of -0.5 becomes 0 (an immediate switch) and an
            // offset of 1.4 becomes 1.
            transition.m_fDuration = std::max(0.0f, FiniteNumber(*d, "\"duration\""));
        }
        if (auto o = t.find("offset"); o != t.end())
        {
            transition.m_fOffset = std::clamp(FiniteNumber(*o, "\"offset\""), 0.0f, 1.0f);
        }
        transition.m_bCanTransitionToSelf = t.value("canTransitionToSelf", true);
        if (auto conditions = t.find("conditions"); conditions != t.end())
        {
            if (!conditions->is_array())
            {
                throw DataError{"\"conditions\" must be an array"};
            }
            for (const auto& c : *conditions)
            {
                WarnUnknownKeys(c, {"parameter", "mode", "threshold"}, source, "condition");
                const std::string parameter = c.at("parameter").get<std::string>();
                const auto mode = ParseMode(c.at("mode").get<std::string>());
                float threshold = 0.0f;
                if (auto th = c.find("threshold"); th != c.end())
                {
                    threshold = FiniteNumber(*th, "\"threshold\"");
                }
                if (!controller.AddCondition(transition, parameter, mode, threshold))
                {
                    throw DataError{"condition on unknown parameter \"" + parameter + "\""};
                }
            }
        }
        // With neither, there would be nothing for the transition to wait for, so such an entry is
        // refused.
        if (!transition.m_bHasExitTime && transition.m_Conditions.empty())
        {
            throw DataError{"a transition to \"" + to + "\" has neither conditions nor an exit time"};
        }
    }
}
} // namespace

// The result is the 32-bit hash reinterpreted as a signed int, so it is often negative: "a" gives
// 0xE40C292C, which is -468965076. A hash therefore can't be tested against -1 the way an index
// can.
int AnimatorController::StringToHash(std::string_view name)
{
    // FNV-1a: cheap, and the same value on every run and platform.
    std::uint32_t h = 2166136261u;
    for (char c : name)
    {
        // The cast keeps bytes above 127 from being sign-extended where char is signed; otherwise
        // a non-ASCII name would hash differently from platform to platform.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::AddParameter(std::string name, eParameterType type, float defaultValue)
{
    Parameter p;
    // The hash has to be taken before the name is moved from on the next line.
    p.m_iHash = StringToHash(name);
    p.m_sName = std::move(name);
    p.m_Type = type;
    p.m_fDefault = type == eParameterType::TRIGGER ? 0.0f : defaultValue;
    if (type == eParameterType::BOOL)
    {
        p.m_fDefault = defaultValue != 0.0f ? 1.0f : 0.0f;
    }
    else if (type == eParameterType::INT)
    {
        p.m_fDefault = std::round(defaultValue);
    }
    m_Parameters.push_back(std::move(p));
    return static_cast<int>(m_Parameters.size()) - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed)
{
    State s;
    s.m_iHash = StringToHash(name);
    s.m_sName = std::move(name);
    s.m_Clip = std::move(clip);
    s.m_fSpeed = speed;
    m_States.push_back(std::move(s));
    return static_cast<int>(m_States.size()) - 1;
}

// An index outside the state list, not just -1, puts the transition in the any-state list. The
// returned reference is good only until another transition is added to the same list.
AnimatorController::Transition& AnimatorController::AddTransition(int from, int to)
{
    Transition t;
    t.m_iTo = to;
    if (from < 0 || from >= static_cast<int>(m_States.size()))
    {
        m_AnyStateTransitions.push_back(t);
        return m_AnyStateTransitions.back();
    }
    m_States[static_cast<std::size_t>(from)].m_Transitions.push_back(t);
    return m_States[static_cast<std::size_t>(from)].m_Transitions.back();
}

// The condition keeps the parameter's index, not its name or hash, so the order of m_Parameters
// must not change afterwards. On an unknown name the transition is left as it was.
bool AnimatorController::AddCondition(Transition& transition, std::string_view parameter, eConditionMode mode,
                                      float threshold)
{
    const int index = FindParameter(StringToHash(parameter));
    if (index < 0)
    {
        return false;
    }
    transition.m_Conditions.push_back(Condition{index, mode, threshold});
    return true;
}

int AnimatorController::FindState(std::string_view name) const
{
    return FindStateByHash(StringToHash(name));
}

// A linear search in which the first match wins, so of two states with equal hashes the later one
// can't be reached by name or hash.
int AnimatorController::FindStateByHash(int hash) const
{
    for (std::size_t i = 0; i < m_States.size(); ++i)
    {
        if (m_States[i].m_iHash == hash)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(int hash) const
{
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
    {
        if (m_Parameters[i].m_iHash == hash)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string_view source)
{
    if (!json.is_object())
    {
        Log::Error("{}: an animator controller must be a JSON object", source);
        return nullptr;
    }
    // Made before the try block so that both catch handlers can still read its name; that name is
    // empty in the log line if the fault came before it was read.
    auto controller = std::make_shared<AnimatorController>();
    try
    {
        WarnUnknownKeys(json, {"name", "parameters", "clips", "defaultState", "states", "anyState"}, source,
                        "controller");
        controller->m_sName = json.value("name", std::string());

        if (auto parameters = json.find("parameters"); parameters != json.end())
        {
            for (const auto& p : *parameters)
            {
                WarnUnknownKeys(p, {"name", "type", "default"}, source, "parameter");
                const std::string name = p.at("name").get<std::string>();
                const std::string type = p.at("type").get<std::string>();
                eParameterType parsed;
                if (type == "trigger")
                {
                    parsed = eParameterType::TRIGGER;
                }
                else if (type == "bool")
                {
                    parsed = eParameterType::BOOL;
                }
                else if (type == "float")
                {
                    parsed = eParameterType::FLOAT;
                }
                else if (type == "int")
                {
                    parsed = eParameterType::INT;
                }
                else
                {
                    throw DataError{"parameter \"" + name + "\" has unknown type \"" + type + "\""};
                }
                float value = 0.0f;
                if (auto d = p.find("default"); d != p.end())
                {
                    // A boolean is accepted for any parameter type, so "default": true on a float
                    // or an int gives 1. A null default is a fault, not an absent one.
                    value =
                        d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : FiniteNumber(*d, "\"default\"");
                }
                if (controller->FindParameter(StringToHash(name)) >= 0)
                {
                    throw DataError{"parameter \"" + name + "\" is listed twice"};
                }
                controller->AddParameter(name, parsed, value);
            }
        }

        // Clips are kept here just long enough for states to find them by name. The states share
        // ownership of the ones they use, and this list's own references go when the function
        // returns.
        std::vector<std::shared_ptr<AnimationClip>> clips;
        if (auto list = json.find("clips"); list != json.end())
        {
            for (const auto& c : *list)
            {
                auto clip = AnimationClip::FromJson(c, source);
                if (clip == nullptr)
                {
                    return nullptr; // already logged
                }
                clips.push_back(std::move(clip));
            }
        }

        const auto& states = json.at("states");
        if (!states.is_array() || states.empty())
        {
            throw DataError{"\"states\" must be a non-empty array"};
        }
        // States first, so that transitions may name states listed later.
        for (const auto& s : states)
        {
            WarnUnknownKeys(s, {"name", "clip", "speed", "length", "loop", "behaviours", "transitions"},
                            source, "state");
            const std::string name = s.at("name").get<std::string>();
            if (controller->FindState(name) >= 0)
            {
                throw DataError{"state \"" + name + "\" is listed twice"};
            }
            std::shared_ptr<const AnimationClip> clip;
            if (auto c = s.find("clip"); c != s.end())
            {
                const std::string clipName = c->get<std::string>();
                auto it = std::find_if(clips.begin(), clips.end(),
                                       [&clipName](const auto& k) { return k->m_sName == clipName; });
                if (it == clips.end())
                {
                    throw DataError{"state \"" + name + "\" names unknown clip \"" + clipName + "\""};
                }
                clip = *it;
            }
            float speed = 1.0f;
            if (auto sp = s.find("speed"); sp != s.end())
            {
                speed = FiniteNumber(*sp, "\"speed\"");
            }
            const int index = controller->AddState(name, clip, speed);
            // No further state is added before this iteration ends, so the reference into m_States
            // stays valid.
            State& state = controller->m_States[static_cast<std::size_t>(index)];
            if (auto l = s.find("length"); l != s.end())
            {
                state.m_fLength = std::max(0.0f, FiniteNumber(*l, "\"length\""));
            }
            state.m_bLoop = s.value("loop", false);
            if (auto b = s.find("behaviours"); b != s.end())
            {
                for (const auto& name : *b)
                {
                    // Only the name is stored, and it is not checked against the registered
                    // factories, so a controller can be read before its behaviours are registered.
                    state.m_Behaviours.push_back(name.get<std::string>());
                }
            }
        }
        // The first pass added exactly one state per array element to an empty controller, so
        // position i in the JSON is also the state's index.
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            if (auto t = states[i].find("transitions"); t != states[i].end())
            {
                ParseTransitions(*controller, *t, static_cast<int>(i), source);
            }
        }
        if (auto any = json.find("anyState"); any != json.end())
        {
            ParseTransitions(*controller, *any, -1, source);
        }
        // Without this key the index stays 0, the first state, which exists because an empty
        // "states" array was rejected above.
        if (auto d = json.find("defaultState"); d != json.end())
        {
            const std::string name = d->get<std::string>();
            controller->m_iDefaultState = controller->FindState(name);
            if (controller->m_iDefaultState < 0)
            {
                throw DataError{"unknown default state \"" + name + "\""};
            }
        }
    }
    catch (const DataError& e)
    {
        Log::Error("{}: animator controller '{}': {}", source, controller->m_sName, e.m_sMessage);
        return nullptr;
    }
    catch (const nlohmann::json::exception& e)
    {
        // Missing required keys and values of the wrong type end up here, thrown by at(), get()
        // and value().
        Log::Error("{}: animator controller '{}': {}", source, controller->m_sName, e.what());
        return nullptr;
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path)
{
    auto text = Files::ReadText(path, MAX_CONTROLLER_FILE_BYTES);
    if (!text)
    {
        Log::Error("Animator controller file '{}' could not be read", path);
        return nullptr;
    }
    nlohmann::json json;
    std::string error;
    if (!Json::Parse(*text, json, error))
    {
        Log::Error("Animator controller file '{}' is not valid JSON", path);
        return nullptr;
    }
    // The path serves as the source, so messages about the content name the file too.
    return FromJson(json, path);
}

// Registering a name again replaces its earlier factory.
void AnimatorController::RegisterBehaviour(std::string name, BehaviourFactory factory)
{
    Factories()[std::move(name)] = std::move(factory);
}

// Each call runs the factory anew and the caller owns the result. Null means the name is unknown
// or was registered with an empty function, which is tested first because calling one would throw.
std::unique_ptr<StateMachineBehaviour> AnimatorController::CreateBehaviour(std::string_view name)
{
    auto& factories = Factories();
    auto it = factories.find(name);
    if (it == factories.end() || !it->second)
    {
        return nullptr;
    }
    return it->second();
}
