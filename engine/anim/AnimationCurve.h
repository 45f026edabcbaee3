#pragma once
// A curve of values over time, made of keys joined by cubic Hermite segments: each key has a time,
// a value and the slopes in and out of it. An infinite slope makes a step (the segment holds the
// earlier key's value). Outside the keys the curve clamps, loops or ping-pongs, chosen separately
// before the first key and after the last.
//
// JSON form: an array of keys [[time, value], ...] or [[time, value, inTangent, outTangent], ...],
// or an object {"keys": [...], "pre": "clamp"|"loop"|"pingpong", "post": ...}. Keys given without
// slopes get the slopes of straight lines to their neighbours (so [time, value] keys draw a
// piecewise-linear curve).

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class AnimationCurve
{
public:
    enum class eWrapMode
    {
        CLAMP,
        LOOP,
        PING_PONG,
    };

    struct Key
    {
        float m_fTime = 0.0f;
        float m_fValue = 0.0f;
        float m_fInTangent = 0.0f;
        float m_fOutTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    // A flat line, a straight ramp, and an ease in and out (flat at both ends).
    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Adds a key, kept in time order; returns its index.
    int AddKey(const Key& key);
    int AddKey(float time, float value);
    // Gives every key the slopes of straight lines to its neighbours.
    void SetLinearTangents();

    const std::vector<Key>& Keys() const { return m_Keys; }
    bool Empty() const { return m_Keys.empty(); }
    // The time span of the keys (0 for fewer than two).
    float StartTime() const;
    float EndTime() const;
    float Duration() const { return EndTime() - StartTime(); }

    // The value the curve gives at every time, when it gives exactly one: a single key, or keys of
    // one value with flat or stepped slopes, where that value is zero or a power of two (the
    // segments' blend reproduces those to the bit; other values come out a rounding away in
    // places, so they are evaluated). Lets a player of a still pose skip the evaluation.
    std::optional<float> FlatValue() const { return m_FlatValue; }

    // The value at a time (0 when the curve has no key).
    float Evaluate(float time) const;
    // The same, starting from the segment of an earlier call (0 for none), which it updates: a
    // player moving forward through the keys finds its segment without a search.
    float Evaluate(float time, std::size_t& segment) const;

    eWrapMode m_PreWrap = eWrapMode::CLAMP;
    eWrapMode m_PostWrap = eWrapMode::CLAMP;

    // Reads the JSON form; none (and an error text) when it is malformed.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json, std::string& error);
    nlohmann::json ToJson() const;

private:
    float WrapTime(float time) const;
    // Works out FlatValue() again after the keys changed.
    void NoteKeysChanged();

    std::vector<Key> m_Keys;
    std::optional<float> m_FlatValue = 0.0f; // no key: 0 everywhere
};
