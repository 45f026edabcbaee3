#pragma once
// An animation clip: curves that drive properties of an object and its children over time, and
// events at points of the clip. A binding names its target by a child path from the animated
// object ("" for the object itself, "Panel/Title" for a grandchild; inactive children included)
// and one property. Positions drive a RectTransform's anchored position when the target has one,
// else the Transform's local position; alpha drives a CanvasGroup when the target has one, else
// its graphic's colour.
//
// JSON form (one clip):
//   {"name": "PopIn", "length": 0.3, "wrap": "once"|"loop"|"pingpong"|"clampforever",
//    "curves": [{"path": "Panel", "property": "scale", "curve": <AnimationCurve JSON>}, ...],
//    "events": [{"time": 1.0, "function": "TurnOffObject", "string": "", "float": 0, "int": 0}]}
// "length" defaults to the last key's time; event times are normalised (0..1 of the length).
// Properties: "position.x", "position.y", "position.z", "scale" (x, y and z together), "scale.x",
// "scale.y", "scale.z", "size.x", "size.y" (a RectTransform's size delta), "alpha", "color.r",
// "color.g", "color.b", "color.a", "active" (the object is on while the value is at least 0.5).

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

class AnimationClip
{
public:
    enum class eProperty
    {
        POSITION_X,
        POSITION_Y,
        POSITION_Z,
        SCALE,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        SIZE_X,
        SIZE_Y,
        ALPHA,
        COLOR_R,
        COLOR_G,
        COLOR_B,
        COLOR_A,
        ACTIVE,
    };

    enum class eWrapMode
    {
        ONCE, // plays to the end and stops there
        LOOP,
        PING_PONG,
        CLAMP_FOREVER, // holds the last pose and keeps playing
    };

    struct Binding
    {
        std::string m_sPath;
        eProperty m_Property = eProperty::POSITION_X;
        AnimationCurve m_Curve;
    };

    std::string m_sName;
    float m_fLength = 0.0f; // seconds
    eWrapMode m_WrapMode = eWrapMode::ONCE;
    std::vector<Binding> m_Bindings;
    std::vector<AnimationEvent> m_Events; // in time order

    void AddCurve(std::string path, eProperty property, AnimationCurve curve);
    void AddEvent(AnimationEvent event);
    // Sets the length to the last key's time.
    void FitLength();
    bool IsLooping() const { return m_WrapMode == eWrapMode::LOOP || m_WrapMode == eWrapMode::PING_PONG; }

    // Whether the clip shows one pose at every time and fires nothing: each curve holds one value
    // (see AnimationCurve::FlatValue) and there are no events.
    bool HoldsStill() const;

    // The clip time (seconds) shown at a normalised time, after wrapping.
    float SampleTime(float normalizedTime) const
    {
        if (m_fLength <= 0.0f)
        {
            return 0.0f;
        }
        switch (m_WrapMode)
        {
        case eWrapMode::LOOP:
        {
            float f = normalizedTime - std::floor(normalizedTime);
            return f * m_fLength;
        }
        case eWrapMode::PING_PONG:
        {
            float p = std::fmod(std::max(0.0f, normalizedTime), 2.0f);
            return (p <= 1.0f ? p : 2.0f - p) * m_fLength;
        }
        case eWrapMode::ONCE:
        case eWrapMode::CLAMP_FOREVER:
            break;
        }
        return std::clamp(normalizedTime, 0.0f, 1.0f) * m_fLength;
    }

    // The objects a clip's bindings reach below one root, kept by whoever plays the clip so that
    // the paths are looked up again only when the clip, the root or the hierarchy has changed.
    struct TargetCache
    {
        const AnimationClip* m_Clip = nullptr;
        const GameObject* m_Root = nullptr;
        long long m_iHierarchyVersion = -1;
        std::vector<GameObject*> m_Targets;
        // Per binding, the one number its property sets on its target, found with the target;
        // none for "scale" (three numbers) and "active", and where the target lacks what the
        // property drives.
        std::vector<float*> m_Fields;
        // Each binding's curve segment of the last apply, and its value at m_fSampledTime (a pose
        // held at one time, as an ended clip holds its last, is written again without evaluating).
        std::vector<std::size_t> m_Segments;
        std::vector<float> m_Values;
        float m_fSampledTime = 0.0f;
        bool m_bSampled = false;
    };

    // Sets every bound property to its value at a clip time. With a weight below 1 each property
    // moves that share of the way from its current value (cross-fades).
    void Apply(GameObject& root, float time, float weight = 1.0f) const;
    void Apply(GameObject& root, float time, float weight, TargetCache& cache) const;

    // Reads the JSON form; none, with an error line naming the source, when it is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view source);
    static std::shared_ptr<AnimationClip> Load(const std::string& path);

    static std::optional<eProperty> ParseProperty(std::string_view name);
    static std::string_view PropertyName(eProperty property);
    // The object at a child path below root, or none.
    static GameObject* ResolvePath(GameObject& root, std::string_view path);
    static bool ReadProperty(const GameObject& target, eProperty property, float& value);
    // The number a property other than "scale" and "active" reads and writes, or none.
    static float* PropertyField(GameObject& target, eProperty property);
    static void WriteProperty(GameObject& target, eProperty property, float value);
};
