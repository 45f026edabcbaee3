/*
 * Builds animation clips from JSON and writes their sampled values into a tree of game objects.
 * Loading either yields a whole clip or logs an error and yields null. Playing resolves each
 * binding's path to an object and, where one number is driven, to that number's address, then
 * samples the curves and writes or blends the results. The caller's TargetCache carries the
 * addresses and samples from one apply to the next; its vectors run parallel to m_Bindings by
 * index, and its pointers are reused only while clip, root and hierarchy version stay the same.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// Used in both directions, by ParseProperty and PropertyName. The strings are part of the clip
// file format: renaming one makes clips that use the old name fail to load.
constexpr EnumName<AnimationClip::eProperty> PROPERTY_NAMES[] = {
    {AnimationClip::eProperty::POSITION_X, "position.x"},
    {AnimationClip::eProperty::POSITION_Y, "position.y"},
    {AnimationClip::eProperty::POSITION_Z, "position.z"},
    {AnimationClip::eProperty::SCALE, "scale"},
    {AnimationClip::eProperty::SCALE_X, "scale.x"},
    {AnimationClip::eProperty::SCALE_Y, "scale.y"},
    {AnimationClip::eProperty::SCALE_Z, "scale.z"},
    {AnimationClip::eProperty::SIZE_X, "size.x"},
    {AnimationClip::eProperty::SIZE_Y, "size.y"},
    {AnimationClip::eProperty::ALPHA, "alpha"},
    {AnimationClip::eProperty::COLOR_R, "color.r"},
    {AnimationClip::eProperty::COLOR_G, "color.g"},
    {AnimationClip::eProperty::COLOR_B, "color.b"},
    {AnimationClip::eProperty::COLOR_A, "color.a"},
    {AnimationClip::eProperty::ACTIVE, "active"},
};

// 4 MiB (4,194,304 bytes), the limit Load hands to Files::ReadText.
constexpr std::size_t MAX_CLIP_FILE_BYTES = 4u << 20;

constexpr EnumName<AnimationClip::eWrapMode> WRAP_NAMES[] = {
    {AnimationClip::eWrapMode::ONCE, "once"},
    {AnimationClip::eWrapMode::LOOP, "loop"},
    {AnimationClip::eWrapMode::PING_PONG, "pingpong"},
    {AnimationClip::eWrapMode::CLAMP_FOREVER, "clampforever"},
};

// Writes out only for a known name.
bool ParseWrap(const std::string& s, AnimationClip::eWrapMode& out)
{
    const std::optional<AnimationClip::eWrapMode> mode = EnumNames::Parse(WRAP_NAMES, s);
    if (mode)
    {
        out = *mode;
    }
    return mode.has_value();
}

// Only warns, and loading goes on: a misspelt "lenght" shows up in the log while the clip takes
// its length from the curves.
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

Graphic* GraphicOf(const GameObject& target)
{
    return target.GetComponent<Graphic>();
}
} // namespace

// Leaves m_fLength alone, so code that builds a clip by hand calls FitLength after the last curve
// or sets the length itself. Bindings are applied in the order added: with "scale" followed by
// "scale.x" at full weight, the x value comes from the second.
void AnimationClip::AddCurve(std::string path, eProperty property, AnimationCurve curve)
{
    m_Bindings.push_back(Binding{std::move(path), property, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event)
{
    // upper_bound finds the place after events of equal time, so events sharing a time keep the
    // order in which they were added. Adding 0.2 to 0.2, 0.5 puts the new one second.
    auto pos = std::upper_bound(m_Events.begin(), m_Events.end(), event.m_fTime,
                                [](float t, const AnimationEvent& e) { return t < e.m_fTime; });
    m_Events.insert(pos, std::move(event));
}

void AnimationClip::FitLength()
{
    // Starting at 0 means a clip without curves gets length 0, for which SampleTime returns 0.
    float length = 0.0f;
    for (const Binding& b : m_Bindings)
    {
        length = std::max(length, b.m_Curve.EndTime());
    }
    m_fLength = length;
}

void AnimationClip::Apply(GameObject& root, float time, float weight) const
{
    // The cache lives for this call only, so every path is searched again. Code that applies a
    // clip each frame should keep a cache and use the other overload.
    TargetCache cache;
    Apply(root, time, weight, cache);
}

bool AnimationClip::HoldsStill() const
{
    if (!m_Events.empty())
    {
        return false;
    }
    // With no bindings all_of is true, so an empty clip without events holds still too.
    return std::all_of(m_Bindings.begin(), m_Bindings.end(),
                       [](const Binding& b) { return b.m_Curve.FlatValue().has_value(); });
}

void AnimationClip::Apply(GameObject& root, float time, float weight, TargetCache& cache) const
{
    // A weight of 0 or less writes nothing and leaves the cache as it was.
    if (weight <= 0.0f)
    {
        return;
    }
    // Read once: this is the version the pointers belong to, and the write loop compares against
    // it to notice a change made by its own writes.
    const long long version = World::Get().HierarchyVersion();
    // The cached raw pointers are reused only while all of these match. The size test catches
    // curves added to or removed from the same clip since the last apply.
    if (cache.m_Clip != this || cache.m_Root != &root || cache.m_iHierarchyVersion != version ||
        cache.m_Targets.size() != m_Bindings.size())
    {
        // Segments depend on the clip's curves alone, so a new root or hierarchy version keeps
        // them; a different clip or binding count starts them again from 0.
        if (cache.m_Clip != this || cache.m_Segments.size() != m_Bindings.size())
        {
            cache.m_Segments.assign(m_Bindings.size(), 0);
            cache.m_Values.assign(m_Bindings.size(), 0.0f);
        }
        cache.m_bSampled = false;
        cache.m_Clip = this;
        cache.m_Root = &root;
        cache.m_iHierarchyVersion = version;
        cache.m_Targets.clear();
        cache.m_Fields.clear();
        for (const Binding& b : m_Bindings)
        {
            GameObject* target = ResolvePath(root, b.m_sPath);
            // A path that leads nowhere is stored as null, not skipped, so that index i means the
            // same binding in every vector.
            cache.m_Targets.push_back(target);
            cache.m_Fields.push_back(target != nullptr ? PropertyField(*target, b.m_Property) : nullptr);
        }
    }
    // The same time as the last apply gives the same values (a curve is a function of time alone).
    const std::size_t count = m_Bindings.size();
    // The comparison is exact on purpose: only an identical time may reuse the values. m_bSampled
    // is needed because 0, the initial m_fSampledTime, is also a real clip time.
    if (!cache.m_bSampled || cache.m_fSampledTime != time)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const AnimationCurve& curve = m_Bindings[i].m_Curve;
            // A curve with one value throughout needs no segment search.
            const std::optional<float> flat = curve.FlatValue();
            cache.m_Values[i] = flat ? *flat : curve.Evaluate(time, cache.m_Segments[i]);
        }
    }
    // The fields found stay where they are while the hierarchy is unchanged; switching an object
    // on or off may change it, and then the rest are looked up as they are written.
    bool fieldsHold = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        float* field = cache.m_Fields[i];
        // The usual path, a direct write without component lookups. With a current 10, a value of
        // 20 and weight 0.25 the field becomes 12.5; a weight of 1 or more writes 20.
        if (fieldsHold && field != nullptr)
        {
            const float value = cache.m_Values[i];
            *field = weight < 1.0f ? *field + (value - *field) * weight : value;
            continue;
        }
        GameObject* target = cache.m_Targets[i];
        const eProperty property = m_Bindings[i].m_Property;
        // While the fields hold, a null one means the target lacks the component, except for
        // "scale" and "active", which have no single field. Once they no longer hold, each
        // remaining binding with a target goes through ReadProperty and WriteProperty, which find
        // the component afresh.
        if (target == nullptr ||
            (fieldsHold && property != eProperty::SCALE && property != eProperty::ACTIVE))
        {
            continue; // no target, or it lacks what the property drives
        }
        float value = cache.m_Values[i];
        float current = 0.0f;
        // "scale" blends from x alone and writes one result to all three axes: (1, 2, 1) towards 3
        // at weight 0.5 becomes (2, 2, 2). "active" blends as 0 or 1 before the 0.5 threshold, so
        // an object that is off, driven towards 1, stays off at weight 0.4 and comes on at 0.5.
        if (weight < 1.0f && ReadProperty(*target, property, current))
        {
            value = current + (value - current) * weight;
        }
        WriteProperty(*target, property, value);
        // Once false it stays false for the rest of this pass. The cache still holds the older
        // version number, so the next apply resolves the paths again.
        fieldsHold = fieldsHold && World::Get().HierarchyVersion() == version;
    }
    // The values belong to this time even if the hierarchy changed during the writes; the lookup
    // at the next apply then clears the flag.
    cache.m_fSampledTime = time;
    cache.m_bSampled = true;
}

std::optional<AnimationClip::eProperty> AnimationClip::ParseProperty(std::string_view name)
{
    return EnumNames::Parse(PROPERTY_NAMES, name);
}

std::string_view AnimationClip::PropertyName(eProperty property)
{
    return EnumNames::Name(PROPERTY_NAMES, property);
}

// Takes one name per turn: "Panel/Title" looks for "Panel" among root's children, then for "Title"
// among that child's. An empty path gives root, a missing name gives null, and among siblings of
// the same name the first wins. The match is on the exact name, and a trailing slash changes
// nothing.
GameObject* AnimationClip::ResolvePath(GameObject& root, std::string_view path)
{
    GameObject* current = &root;
    while (!path.empty() && current != nullptr)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (const auto& child : current->Children())
        {
            if (child->Name() == name)
            {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

// On false, value is left untouched, and Apply then writes the curve's value without blending.
bool AnimationClip::ReadProperty(const GameObject& target, eProperty property, float& value)
{
    if (property == eProperty::ACTIVE)
    {
        value = target.ActiveSelf() ? 1.0f : 0.0f;
        return true;
    }
    // Reading changes nothing; the field lookup is shared with the writers. "scale" reads as its x.
    const float* field = PropertyField(const_cast<GameObject&>(target),
                                       property == eProperty::SCALE ? eProperty::SCALE_X : property);
    if (field == nullptr)
    {
        return false;
    }
    value = *field;
    return true;
}

// The pointer leads into a component of target, so it must not outlive that component or be kept
// across a hierarchy change; Apply ties it to the version number. Null means either that the
// component is missing or that the property is "scale" or "active".
float* AnimationClip::PropertyField(GameObject& target, eProperty property)
{
    Transform& t = target.GetTransform();
    auto* rect = target.GetComponent<RectTransform>();
    switch (property)
    {
    // x and y switch to the anchored position when there is a RectTransform; z and the scales come
    // from the Transform either way.
    case eProperty::POSITION_X:
        return rect != nullptr ? &rect->m_AnchoredPosition.x : &t.m_LocalPosition.x;
    case eProperty::POSITION_Y:
        return rect != nullptr ? &rect->m_AnchoredPosition.y : &t.m_LocalPosition.y;
    case eProperty::POSITION_Z:
        return &t.m_LocalPosition.z;
    case eProperty::SCALE_X:
        return &t.m_LocalScale.x;
    case eProperty::SCALE_Y:
        return &t.m_LocalScale.y;
    case eProperty::SCALE_Z:
        return &t.m_LocalScale.z;
    case eProperty::SIZE_X:
        return rect != nullptr ? &rect->m_SizeDelta.x : nullptr;
    case eProperty::SIZE_Y:
        return rect != nullptr ? &rect->m_SizeDelta.y : nullptr;
    // A CanvasGroup takes precedence even if the object has a graphic as well. Without one, alpha
    // falls through and ends at the last branch below, the same number as "color.a".
    case eProperty::ALPHA:
        if (auto* group = target.GetComponent<CanvasGroup>())
        {
            return &group->m_fAlpha;
        }
        [[fallthrough]];
    case eProperty::COLOR_A:
    case eProperty::COLOR_R:
    case eProperty::COLOR_G:
    case eProperty::COLOR_B:
    {
        Graphic* g = GraphicOf(target);
        if (g == nullptr)
        {
            return nullptr;
        }
        return property == eProperty::COLOR_R   ? &g->m_Color.r
               : property == eProperty::COLOR_G ? &g->m_Color.g
               : property == eProperty::COLOR_B ? &g->m_Color.b
                                                : &g->m_Color.a;
    }
    // Listed by name instead of under a default, so that a compiler that checks enum switches can
    // point out a property added later.
    case eProperty::SCALE:
    case eProperty::ACTIVE:
        break;
    }
    return nullptr;
}

void AnimationClip::WriteProperty(GameObject& target, eProperty property, float value)
{
    switch (property)
    {
    case eProperty::SCALE:
        target.GetTransform().m_LocalScale = {value, value, value};
        return;
    // Goes through SetActive, not a plain field, and may therefore change the hierarchy version
    // that Apply checks after each such write.
    case eProperty::ACTIVE:
        target.SetActive(value >= 0.5f);
        return;
    default:
        // A target without the needed component is passed over silently.
        if (float* field = PropertyField(target, property))
        {
            *field = value;
        }
        return;
    }
}

// One bad entry refuses the whole clip, so a caller does not get a clip with some curves left out.
// Unknown keys alone do not refuse it.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view source)
{
    if (!json.is_object())
    {
        Log::Error("{}: an animation clip must be a JSON object", source);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // value() and get() throw when a key holds the wrong type, such as a number for "name"; the
    // catch below turns that into an error line. The clip is created before the try so that the
    // handler can name it.
    try
    {
        WarnUnknownKeys(json, {"name", "length", "wrap", "curves", "events"}, source, "clip");
        clip->m_sName = json.value("name", std::string());
        // Without the key the clip keeps its initial mode, ONCE.
        if (auto wrap = json.find("wrap"); wrap != json.end())
        {
            if (!wrap->is_string() || !ParseWrap(wrap->get<std::string>(), clip->m_WrapMode))
            {
                Log::Error("{}: clip '{}' has a bad \"wrap\"", source, clip->m_sName);
                return nullptr;
            }
        }
        if (auto curves = json.find("curves"); curves != json.end())
        {
            if (!curves->is_array())
            {
                Log::Error("{}: clip '{}': \"curves\" must be an array", source, clip->m_sName);
                return nullptr;
            }
            for (const auto& c : *curves)
            {
                if (!c.is_object())
                {
                    Log::Error("{}: clip '{}': a curve entry must be an object", source, clip->m_sName);
                    return nullptr;
                }
                WarnUnknownKeys(c, {"path", "property", "curve"}, source, "curve");
                // A missing "property" becomes "", which is not in the name table, and is reported
                // as unknown.
                const std::string property = c.value("property", std::string());
                auto parsed = ParseProperty(property);
                if (!parsed)
                {
                    Log::Error("{}: clip '{}': unknown property \"{}\"", source, clip->m_sName, property);
                    return nullptr;
                }
                auto curveJson = c.find("curve");
                std::string error;
                // A missing and a malformed "curve" both leave this empty; the message below tells
                // them apart.
                std::optional<AnimationCurve> curve =
                    curveJson != c.end() ? AnimationCurve::FromJson(*curveJson, error) : std::nullopt;
                if (!curve)
                {
                    Log::Error("{}: clip '{}', property {}: {}", source, clip->m_sName, property,
                               curveJson != c.end() ? error : "no \"curve\"");
                    return nullptr;
                }
                // Without a "path" the curve drives the animated object itself.
                clip->AddCurve(c.value("path", std::string()), *parsed, std::move(*curve));
            }
        }
        if (auto events = json.find("events"); events != json.end())
        {
            if (!events->is_array())
            {
                Log::Error("{}: clip '{}': \"events\" must be an array", source, clip->m_sName);
                return nullptr;
            }
            for (const auto& e : *events)
            {
                // No is_object test is needed for an event: on anything else the key access here
                // or at() below throws, and the catch refuses the clip.
                WarnUnknownKeys(e, {"time", "function", "string", "float", "int"}, source, "event");
                AnimationEvent event;
                // at() throws when the key is missing, which makes time and function required;
                // value() makes the other three optional.
                event.m_fTime = e.at("time").get<float>();
                event.m_sFunction = e.at("function").get<std::string>();
                event.m_sString = e.value("string", std::string());
                event.m_fFloat = e.value("float", 0.0f);
                event.m_iInt = e.value("int", 0);
                // The time is a share of the length: 0.5 in a clip of 2 seconds is 1 second in.
                // NaN would slip through both range comparisons and upset the sorted order
                // AddEvent relies on, hence isfinite.
                if (!std::isfinite(event.m_fTime) || event.m_fTime < 0.0f || event.m_fTime > 1.0f ||
                    event.m_sFunction.empty())
                {
                    Log::Error("{}: clip '{}': an event needs a time in 0..1 and a function", source,
                               clip->m_sName);
                    return nullptr;
                }
                clip->AddEvent(std::move(event));
            }
        }
        // Handled after the curves because FitLength reads them. A given length is taken as it is,
        // even when it is shorter or longer than the curves, and 0 is accepted.
        if (auto length = json.find("length"); length != json.end())
        {
            const float l = length->get<float>();
            if (!std::isfinite(l) || l < 0.0f)
            {
                Log::Error("{}: clip '{}': \"length\" must be a number of seconds", source, clip->m_sName);
                return nullptr;
            }
            clip->m_fLength = l;
        }
        else
        {
            clip->FitLength();
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        Log::Error("{}: clip '{}': {}", source, clip->m_sName, e.what());
        return nullptr;
    }
    return clip;
}

// Null when the file cannot be read, is not JSON or is not a valid clip, with an error logged in
// each case. The path also serves as the source name in FromJson's messages.
std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path)
{
    auto text = Files::ReadText(path, MAX_CLIP_FILE_BYTES);
    if (!text)
    {
        Log::Error("Animation clip file '{}' could not be read", path);
        return nullptr;
    }
    nlohmann::json json;
    std::string error;
    if (!Json::Parse(*text, json, error))
    {
        Log::Error("Animation clip file '{}' is not valid JSON", path);
        return nullptr;
    }
    return FromJson(json, path);
}
