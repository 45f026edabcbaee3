/*
 * Evaluates keyed curves and converts them to and from JSON. Building or editing a curve leaves
 * its keys sorted by time and ends in NoteKeysChanged, which works out the cached flat value
 * again; a change to m_Keys without that call would leave the cache stale. Evaluate brings a time
 * outside the keys back into their span, finds the segment around it and blends that segment's two
 * keys. Its binary search, like the one in AddKey, depends on the time order.
 */
#include "engine/anim/AnimationCurve.h"

#include "engine/EnumNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
constexpr EnumName<AnimationCurve::eWrapMode> WRAP_NAMES[] = {
    {AnimationCurve::eWrapMode::CLAMP, "clamp"},
    {AnimationCurve::eWrapMode::LOOP, "loop"},
    {AnimationCurve::eWrapMode::PING_PONG, "pingpong"},
};

// Writes out only on a match, so the caller's default survives a failure.
bool ParseWrap(const nlohmann::json& json, AnimationCurve::eWrapMode& out)
{
    // get_ref throws on a value that is not a string, so the type is tested first.
    if (!json.is_string())
    {
        return false;
    }
    const std::optional<AnimationCurve::eWrapMode> mode =
        EnumNames::Parse(WRAP_NAMES, json.get_ref<const std::string&>());
    if (mode)
    {
        out = *mode;
    }
    return mode.has_value();
}

// An unknown mode is written as the default, clamp.
const char* WrapName(AnimationCurve::eWrapMode mode)
{
    return EnumNames::Name(WRAP_NAMES, mode, "clamp");
}

bool IsFiniteNumber(const nlohmann::json& j)
{
    return j.is_number() && std::isfinite(j.get<double>());
}
} // namespace

// Takes keys in any order. The stable sort keeps keys of equal time as given, so a jump can be
// written as two keys at one time: with (1, 0) then (1, 5) between other keys, the curve arrives
// at 0 and leaves from 5.
AnimationCurve::AnimationCurve(std::vector<Key> keys) : m_Keys(std::move(keys))
{
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Key& a, const Key& b) { return a.m_fTime < b.m_fTime; });
    NoteKeysChanged();
}

void AnimationCurve::NoteKeysChanged()
{
    // Cleared first, so that each early return below without a value means "not flat".
    m_FlatValue.reset();
    if (m_Keys.empty())
    {
        m_FlatValue = 0.0f;
        return;
    }
    const float value = m_Keys.front().m_fValue;
    // Evaluate returns a lone key's value for any time, so neither its value nor its slopes need a
    // test.
    if (m_Keys.size() == 1)
    {
        m_FlatValue = value;
        return;
    }
    // Within a segment the value is h00·v + h01·v plus the slopes' terms (zero for flat slopes);
    // h00 + h01 comes out as exactly 1 at every position, and scaling by a power of two is exact.
    // (A -0 would come out as +0.)
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1, so a power of two of either sign has exactly 0.5: 4
    // is 0.5 · 2^3 and passes, 3 is 0.75 · 2^2 and does not. The exponent limits stay far from the
    // ends of float's range, where scaling could overflow or lose bits.
    const bool powerOfTwo =
        value != 0.0f && std::fabs(std::frexp(value, &exponent)) == 0.5f && exponent > -100 && exponent < 100;
    // Plus zero is the one other value let through; comparing bits tells it from -0, which ==
    // would not.
    if (!powerOfTwo && std::bit_cast<std::uint32_t>(value) != 0u)
    {
        return;
    }
    for (const Key& k : m_Keys)
    {
        // The first key's slope in and the last key's slope out are tested too, though no segment
        // reads them; a nonzero one only means that the curve is evaluated.
        const bool flatIn = k.m_fInTangent == 0.0f || std::isinf(k.m_fInTangent);
        const bool flatOut = k.m_fOutTangent == 0.0f || std::isinf(k.m_fOutTangent);
        if (std::bit_cast<std::uint32_t>(k.m_fValue) != std::bit_cast<std::uint32_t>(value) || !flatIn ||
            !flatOut)
        {
            return;
        }
    }
    m_FlatValue = value;
}

AnimationCurve AnimationCurve::Constant(float value)
{
    return AnimationCurve({Key{0.0f, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // Equal times would divide by zero, so they get a flat slope. Times given in reverse still
    // work: both differences change sign, and the constructor sorts the keys.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Key{t0, v0, slope, slope}, Key{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    // Zero slopes at both ends make the blend start and stop gently: a quarter of the way through
    // the time, only 0.15625 of the change is done.
    return AnimationCurve({Key{t0, v0, 0.0f, 0.0f}, Key{t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Key& key)
{
    // upper_bound puts the new key behind those of the same time, the order the constructor's
    // stable sort gives. The returned index holds until another key is inserted at or before it.
    auto pos = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.m_fTime,
                                [](float t, const Key& k) { return t < k.m_fTime; });
    pos = m_Keys.insert(pos, key);
    const int index = static_cast<int>(pos - m_Keys.begin());
    NoteKeysChanged();
    return index;
}

int AnimationCurve::AddKey(float time, float value)
{
    // The slopes are flat, so the curve eases through this key until SetLinearTangents or explicit
    // slopes say otherwise.
    return AddKey(Key{time, value, 0.0f, 0.0f});
}

// Overwrites slopes in place, which is fine because only times and values are read from the
// neighbours. For keys (0, 0), (1, 2), (3, 2) the first gets slope 2 on both sides, the middle one
// 2 in and 0 out, and the last 0 on both sides. Neighbours at the same time give slope 0 instead
// of a division by zero.
void AnimationCurve::SetLinearTangents()
{
    const std::size_t n = m_Keys.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Key& k = m_Keys[i];
        if (i > 0)
        {
            const Key& p = m_Keys[i - 1];
            const float dt = k.m_fTime - p.m_fTime;
            k.m_fInTangent = dt > 0.0f ? (k.m_fValue - p.m_fValue) / dt : 0.0f;
        }
        if (i + 1 < n)
        {
            const Key& q = m_Keys[i + 1];
            const float dt = q.m_fTime - k.m_fTime;
            k.m_fOutTangent = dt > 0.0f ? (q.m_fValue - k.m_fValue) / dt : 0.0f;
        }
        // An end key has one neighbour, so its outer slope copies the inner one. A single key runs
        // through both copies and ends with its old out slope on both sides.
        if (i == 0)
        {
            k.m_fInTangent = k.m_fOutTangent;
        }
        if (i + 1 == n)
        {
            k.m_fOutTangent = k.m_fInTangent;
        }
    }
    NoteKeysChanged();
}

float AnimationCurve::StartTime() const
{
    return m_Keys.empty() ? 0.0f : m_Keys.front().m_fTime;
}

float AnimationCurve::EndTime() const
{
    return m_Keys.empty() ? 0.0f : m_Keys.back().m_fTime;
}

// Maps a time into the span of the keys. For keys from 2 to 6, LOOP turns 7 into 3 and 1 into 5,
// while PING_PONG turns 7 into 5 and 1 into 3.
float AnimationCurve::WrapTime(float time) const
{
    const float start = StartTime();
    const float end = EndTime();
    const float length = end - start;
    // fmod by a zero length would give NaN.
    if (length <= 0.0f)
    {
        return start;
    }
    const eWrapMode mode = time < start ? m_PreWrap : (time > end ? m_PostWrap : eWrapMode::CLAMP);
    switch (mode)
    {
    case eWrapMode::CLAMP:
        return std::clamp(time, start, end);
    case eWrapMode::LOOP:
    {
        float t = std::fmod(time - start, length);
        // fmod keeps the sign of its first argument, so a time before the start leaves a negative
        // remainder that must be moved up one period.
        if (t < 0.0f)
        {
            t += length;
        }
        return start + t;
    }
    case eWrapMode::PING_PONG:
    {
        // One period runs forth and back, hence twice the length; the second half is mirrored
        // below.
        float t = std::fmod(time - start, 2.0f * length);
        if (t < 0.0f)
        {
            t += 2.0f * length;
        }
        return start + (t <= length ? t : 2.0f * length - t);
    }
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const
{
    std::size_t segment = 0;
    return Evaluate(time, segment);
}

// The segment is the index of its end key, so a found one lies between 1 and the last index. The
// early returns leave it untouched, and a stale value does no harm because it is checked before
// use.
float AnimationCurve::Evaluate(float time, std::size_t& segment) const
{
    if (m_Keys.empty())
    {
        return 0.0f;
    }
    // NaN compares false with every key time, so it would pass the range tests below and the
    // search would end behind the last key.
    if (m_Keys.size() == 1 || !std::isfinite(time))
    {
        return m_Keys.front().m_fValue;
    }
    const Key& first = m_Keys.front();
    const Key& last = m_Keys.back();
    // Within the keys the wrap gives the time back unchanged; a clamped side gives its end key.
    const bool before = time < first.m_fTime;
    const bool after = time > last.m_fTime;
    if ((before && m_PreWrap == eWrapMode::CLAMP) || (after && m_PostWrap == eWrapMode::CLAMP))
    {
        // When all keys share one time, either side gives the first key's value, as WrapTime does
        // by returning the start.
        return after && first.m_fTime < last.m_fTime ? last.m_fValue : first.m_fValue;
    }
    // The end itself is not wrapped: looping over 0 to 2, time 2 gives the last key's value, while
    // time 4 wraps to 0 and gives the first key's.
    const float t = before || after ? WrapTime(time) : time;
    if (t <= first.m_fTime)
    {
        return first.m_fValue;
    }
    // Past this test t lies strictly between the first and last key times, so the search finds an
    // end key that has a key before it.
    if (t >= last.m_fTime)
    {
        return last.m_fValue;
    }
    // The segment whose end key is the first key after t: the one of the last call when t still lies
    // in it, or the one after it (a clip plays forward through its keys), else found by a binary search.
    auto holds = [&](std::size_t i)
    { return i > 0 && i < m_Keys.size() && m_Keys[i - 1].m_fTime <= t && t < m_Keys[i].m_fTime; };
    if (!holds(segment))
    {
        if (holds(segment + 1))
        {
            ++segment;
        }
        else
        {
            auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), t,
                                         [](float value, const Key& k) { return value < k.m_fTime; });
            segment = static_cast<std::size_t>(next - m_Keys.begin());
        }
    }
    const Key& k1 = m_Keys[segment];
    const Key& k0 = m_Keys[segment - 1];
    const float dt = k1.m_fTime - k0.m_fTime;
    if (dt <= 0.0f)
    {
        return k1.m_fValue;
    }
    // Must come before the blend, where an infinite slope would turn the sum into infinity or NaN.
    if (std::isinf(k0.m_fOutTangent) || std::isinf(k1.m_fInTangent))
    {
        return k0.m_fValue;
    }
    const float s = (t - k0.m_fTime) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, so dt scales them to the segment. From (0, 0) to (2, 4) with
    // slopes of 2, the middle has s = 0.5 and gives 0 + 0.5 + 2 - 0.5 = 2, on the straight line.
    return h00 * k0.m_fValue + h10 * dt * k0.m_fOutTangent + h01 * k1.m_fValue + h11 * dt * k1.m_fInTangent;
}

// Fills a local curve and returns it only when everything was read; error is written only on
// failure.
std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json, std::string& error)
{
    const nlohmann::json* keys = &json;
    AnimationCurve curve;
    if (json.is_object())
    {
        auto it = json.find("keys");
        if (it == json.end())
        {
            error = "curve has no \"keys\"";
            return std::nullopt;
        }
        keys = &*it;
        // An absent "pre" or "post" leaves the default, CLAMP.
        if (auto pre = json.find("pre"); pre != json.end() && !ParseWrap(*pre, curve.m_PreWrap))
        {
            error = "bad \"pre\" wrap mode";
            return std::nullopt;
        }
        if (auto post = json.find("post"); post != json.end() && !ParseWrap(*post, curve.m_PostWrap))
        {
            error = "bad \"post\" wrap mode";
            return std::nullopt;
        }
    }
    if (!keys->is_array() || keys->empty())
    {
        error = "curve keys must be a non-empty array";
        return std::nullopt;
    }
    // The flag sits beside its key so that the sort below moves both together.
    std::vector<std::pair<Key, bool>> parsed; // key, slopes given
    for (const auto& k : *keys)
    {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
        {
            error = "a key must be [time, value] or [time, value, in, out]";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < 2; ++i)
        {
            if (!IsFiniteNumber(k[i]))
            {
                error = "key time and value must be finite numbers";
                return std::nullopt;
            }
        }
        Key key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
        for (std::size_t i = 2; i < k.size(); ++i)
        {
            // Slopes may be infinite (steps); JSON has no infinity, so the text "inf" stands for it.
            float slope = 0.0f;
            if (k[i].is_string() && (k[i] == "inf" || k[i] == "-inf"))
            {
                slope = k[i] == "inf" ? INFINITY : -INFINITY;
            }
            else if (IsFiniteNumber(k[i]))
            {
                slope = k[i].get<float>();
            }
            else
            {
                error = "key slopes must be numbers or \"inf\"";
                return std::nullopt;
            }
            (i == 2 ? key.m_fInTangent : key.m_fOutTangent) = slope;
        }
        parsed.emplace_back(key, k.size() == 4);
    }
    // Sorted before the slopes are worked out, because SetLinearTangents takes neighbours from the
    // list order.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const auto& a, const auto& b) { return a.first.m_fTime < b.first.m_fTime; });
    for (const auto& [key, slopesGiven] : parsed)
    {
        curve.m_Keys.push_back(key);
    }
    // Keys given with slopes keep them; the others take straight-line slopes.
    AnimationCurve linear = curve;
    // Worked out on a copy, since it replaces every key's slopes. For [0, 0], [1, 2, 0, 0], [2, 4]
    // the outer keys take slope 2 and the middle one keeps its 0.
    linear.SetLinearTangents();
    for (std::size_t i = 0; i < parsed.size(); ++i)
    {
        if (!parsed[i].second)
        {
            curve.m_Keys[i].m_fInTangent = linear.m_Keys[i].m_fInTangent;
            curve.m_Keys[i].m_fOutTangent = linear.m_Keys[i].m_fOutTangent;
        }
    }
    curve.NoteKeysChanged();
    return curve;
}

// Writes the slopes of every key, derived ones too, so reading the result back keeps them instead
// of deriving them again.
nlohmann::json AnimationCurve::ToJson() const
{
    nlohmann::json keys = nlohmann::json::array();
    for (const Key& k : m_Keys)
    {
        auto slope = [](float s) -> nlohmann::json
        {
            if (std::isinf(s))
            {
                return s > 0 ? "inf" : "-inf";
            }
            return s;
        };
        keys.push_back(
            nlohmann::json::array({k.m_fTime, k.m_fValue, slope(k.m_fInTangent), slope(k.m_fOutTangent)}));
    }
    // FromJson takes CLAMP for both sides of a bare array, so the shorter form loses nothing here.
    if (m_PreWrap == eWrapMode::CLAMP && m_PostWrap == eWrapMode::CLAMP)
    {
        return keys;
    }
    return nlohmann::json{{"keys", keys}, {"pre", WrapName(m_PreWrap)}, {"post", WrapName(m_PostWrap)}};
}
