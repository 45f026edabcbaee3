/*
 * Turns a JSON description of interface elements into a tree of game objects with their
 * components. BuildElementAt makes one object, applies its rectangle, adds the parts its type
 * calls for, and hands nested elements to BuildChildrenAt, which calls it back for each of them. A
 * Reader per JSON object looks up the keys and gives typed values with fallbacks. A value it
 * cannot use does not stop the build: the problem is appended to the caller's list with the
 * element's path, and a fallback or the component's own setting stands in.
 */
#include "interface/pages/cUILayout.h"

#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cSlider.h"
#include "interface/pages/cTextUpdater.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace
{
using Json = nlohmann::json;

// Every key an element, its slider or its text updater can hold.
constexpr std::string_view KEYS[] = {
    "active",     "align",         "alpha",       "anchor",       "anchorMax",  "anchorMin",    "backKey",
    "button",     "children",      "color",       "direction",    "everyFrame", "fill",         "fillOrigin",
    "fontSize",   "fromManager",   "global",      "handle",       "id",         "interactable", "label",
    "labelColor", "labelSize",     "lineSpacing", "mask",         "max",        "min",          "name",
    "offsetMax",  "offsetMin",     "outline",     "outlineColor", "pivot",      "pos",          "radius",
    "raycast",    "refreshOnShow", "scale",       "shape",        "size",       "slider",       "stretch",
    "tag",        "text",          "textUpdater", "type",         "value",      "whole",        "wrap",
};
// Doubles as the "no such key" index and as the mark of an empty slot in KEY_TABLE.
constexpr std::size_t KEY_COUNT = std::size(KEYS);
static_assert(KEY_COUNT <= 64, "a set of keys is a 64-bit mask");

// The keys are found through a small open-addressed table: every element looks up each of its keys.
constexpr std::size_t KEY_SLOTS = 128;

// Gives the slot where the search for a name starts. It is constexpr because the same function
// fills the table at compile time and searches it at run time; the two must agree or keys would
// not be found.
constexpr std::size_t KeySlot(std::string_view name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name)
    {
        // The cast keeps a character above 127 from being sign-extended, which would change the
        // hash on platforms where char is signed.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % KEY_SLOTS;
}

// Maps slots to places in KEYS. A key whose slot is taken moves to the next free one, wrapping at
// the end: if two keys both hash to 127, the second goes to slot 0, or further if that is taken
// too.
constexpr std::array<std::uint8_t, KEY_SLOTS> KEY_TABLE = []
{
    std::array<std::uint8_t, KEY_SLOTS> table{};
    // Zero cannot mark an empty slot, because 0 is the place of the first key.
    table.fill(static_cast<std::uint8_t>(KEY_COUNT));
    for (std::size_t i = 0; i < KEY_COUNT; ++i)
    {
        std::size_t slot = KeySlot(KEYS[i]);
        while (table[slot] != KEY_COUNT)
        {
            slot = (slot + 1) % KEY_SLOTS;
        }
        table[slot] = static_cast<std::uint8_t>(i);
    }
    return table;
}();

// The place of a key in KEYS, or KEY_COUNT for a key no element holds.
constexpr std::size_t KeyIndex(std::string_view name)
{
    // Walks the same slots as the insertion did and stops at the first empty one. It must meet
    // one, since at most 64 keys share 128 slots.
    for (std::size_t slot = KeySlot(name); KEY_TABLE[slot] != KEY_COUNT; slot = (slot + 1) % KEY_SLOTS)
    {
        if (KEYS[KEY_TABLE[slot]] == name)
        {
            return KEY_TABLE[slot];
        }
    }
    return KEY_COUNT;
}

// A key listed twice fails here: the search finds its first copy, whose index differs from the
// second's. A KEYS entry that the search could not find would fail too.
static_assert(
    []
    {
        for (std::size_t i = 0; i < KEY_COUNT; ++i)
        {
            if (KeyIndex(KEYS[i]) != i)
            {
                return false;
            }
        }
        return true;
    }(),
    "every key is listed once");

// A key of KEYS named in the code; a name not in KEYS does not compile.
struct Key
{
    // The constructor is consteval, so the hash search costs nothing at run time, and reaching the
    // throw during compilation is an error. This is what catches a misspelt key in the code below.
    consteval Key(const char* name) : m_sName(name), m_iIndex(KeyIndex(name))
    {
        if (m_iIndex == KEY_COUNT)
        {
            throw "not a key of KEYS";
        }
    }
    std::string_view m_sName;
    std::size_t m_iIndex;
};

// The keys one kind of object may hold, as a mask of KEYS.
consteval std::uint64_t KeySet(std::initializer_list<Key> keys)
{
    // Bit i stands for KEYS[i]: "active" is at 0 and "align" at 1, so a set of these two is binary
    // 11, or 3. The order of KEYS may change freely, as the masks are computed from it.
    std::uint64_t mask = 0;
    for (const Key& key : keys)
    {
        mask |= std::uint64_t{1} << key.m_iIndex;
    }
    return mask;
}

// One set serves all element types, so a key that only suits another type, such as "fontSize" on
// an image, is ignored without a problem. A new element key must be added both to KEYS and here.
constexpr std::uint64_t ELEMENT_KEYS = KeySet({
    "name",  "type",      "active",     "tag",       "anchor",       "anchorMin", "anchorMax",  "pivot",
    "pos",   "size",      "stretch",    "offsetMin", "offsetMax",    "scale",     "alpha",      "mask",
    "color", "shape",     "radius",     "outline",   "outlineColor", "fill",      "fillOrigin", "raycast",
    "text",  "fontSize",  "align",      "wrap",      "lineSpacing",  "button",    "backKey",    "global",
    "label", "labelSize", "labelColor", "slider",    "textUpdater",  "children",
});
// "fill" and "global" are in the element set as well but mean something else here: in a slider's
// object "fill" names a child element, while on an image it is an amount.
constexpr std::uint64_t SLIDER_KEYS =
    KeySet({"min", "max", "value", "whole", "fill", "handle", "direction", "interactable", "id", "global"});
constexpr std::uint64_t TEXT_UPDATER_KEYS = KeySet({"type", "fromManager", "refreshOnShow", "everyFrame"});

const Color DEFAULT_TEXT_COLOR{0.33f, 0.19f, 0.12f, 1.0f}; // cocoa brown

// Where an object sits in its source: the source, then the names of the objects down to it. It is
// written out ("pages/title.json/Panel/Play") only when a problem names it.
struct sElementPath
{
    const std::string* m_sSource = nullptr; // the first link only
    // The links are local variables of the nested build calls, each pointing at its caller's. A
    // path is therefore valid only while those calls run and must not be stored.
    const sElementPath* m_Parent = nullptr;
    std::string_view m_sName;

    std::string ToString() const
    {
        // The first link gives the source alone and its name is not used; each later link adds "/"
        // and its own name behind its parent's text.
        if (m_Parent == nullptr)
        {
            return m_sSource != nullptr ? *m_sSource : std::string();
        }
        std::string text = m_Parent->ToString();
        text += '/';
        text += m_sName;
        return text;
    }
};

// The path of a reader until SetPath is called; it has neither source nor parent and so is written
// as an empty string.
const sElementPath NO_PATH;

// Reads the values of one object (an element, its slider or its text updater), noting what it cannot
// use. The object's keys are looked up once, when it is made; each value is then found by its place.
class Reader
{
public:
    // Keeps references to the object and the problem list, and pointers to the object's values.
    // Both must outlive the reader, and the object must not be changed meanwhile.
    Reader(const Json& object, std::uint64_t known, std::vector<std::string>& problems)
        : m_Object(object), m_uKnown(known), m_Problems(problems)
    {
        // Something other than an object leaves all values null, so every getter returns its
        // fallback.
        if (!object.is_object())
        {
            return;
        }
        for (auto it = object.begin(); it != object.end(); ++it)
        {
            const std::size_t index = KeyIndex(it.key());
            // The index is tested first, because KEY_COUNT would lie past the end of m_Values.
            if (index < KEY_COUNT && (known & (std::uint64_t{1} << index)) != 0)
            {
                m_Values[index] = &*it;
            }
            else
            {
                // Only noted here, as the path that a problem needs is not set yet;
                // ReportUnknownKeys goes through the keys again when this flag is set.
                m_bUnknownKeys = true;
            }
        }
    }

    // The object's path in its source ("pages/title.json/Play"), which starts every problem. It
    // must outlive the reader.
    void SetPath(const sElementPath& path) { m_Path = &path; }
    const sElementPath& Path() const { return *m_Path; }
    std::vector<std::string>& Problems() { return m_Problems; }

    void Problem(const std::string& text) { m_Problems.push_back(m_Path->ToString() + ": " + text); }

    // Reports (through reporter, with " in where" when where is given) every key of the object
    // that its kind does not hold.
    void ReportUnknownKeys(Reader& reporter, std::string_view where) const
    {
        // Spares the usual object, with no unknown keys, a second pass over its keys.
        if (!m_bUnknownKeys)
        {
            return;
        }
        for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
        {
            const std::size_t index = KeyIndex(it.key());
            if (index == KEY_COUNT || (m_uKnown & (std::uint64_t{1} << index)) == 0)
            {
                reporter.Problem(std::string("unknown key \"") + it.key() + "\"" +
                                 (where.empty() ? "" : std::string(" in ") + std::string(where)));
            }
        }
    }

    // True also for a key whose value is null or of the wrong kind. The getters then report it,
    // whereas a missing key gives the fallback silently.
    bool Has(Key key) const { return m_Values[key.m_iIndex] != nullptr; }

    const Json* Get(Key key) const { return m_Values[key.m_iIndex]; }

    bool Bool(Key key, bool fallback)
    {
        const Json* v = Get(key);
        if (v == nullptr)
        {
            return fallback;
        }
        if (!v->is_boolean())
        {
            Problem(std::string(key.m_sName) + " must be true or false");
            return fallback;
        }
        return v->get<bool>();
    }

    float Number(Key key, float fallback)
    {
        const Json* v = Get(key);
        if (v == nullptr)
        {
            return fallback;
        }
        if (!v->is_number())
        {
            Problem(std::string(key.m_sName) + " must be a number");
            return fallback;
        }
        return v->get<float>();
    }

    std::string Text(Key key, std::string fallback = {})
    {
        const std::string* text = TextOrNull(key);
        return text != nullptr ? *text : fallback;
    }

    // The same without a copy, for a text that is only compared or looked up; it lives as long as
    // the object (or the fallback).
    std::string_view TextView(Key key, std::string_view fallback)
    {
        const std::string* text = TextOrNull(key);
        return text != nullptr ? std::string_view(*text) : fallback;
    }

    // The text at key, or null when it is missing or, with a problem logged, not a text.
    const std::string* TextOrNull(Key key)
    {
        const Json* v = Get(key);
        if (v == nullptr)
        {
            return nullptr;
        }
        if (!v->is_string())
        {
            Problem(std::string(key.m_sName) + " must be a text");
            return nullptr;
        }
        return &v->get_ref<const std::string&>();
    }

    std::optional<Vec2> Pair(Key key)
    {
        const Json* v = Get(key);
        if (v == nullptr)
        {
            return std::nullopt;
        }
        // The size is checked before the elements are read, so a shorter array is reported and not
        // read past its end.
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        {
            Problem(std::string(key.m_sName) + " must be two numbers");
            return std::nullopt;
        }
        return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
    }

    std::optional<Color> ColorValue(Key key)
    {
        const Json* v = Get(key);
        if (v == nullptr)
        {
            return std::nullopt;
        }
        std::optional<Color> color = cUILayout::ParseColor(*v);
        if (!color)
        {
            Problem(std::string(key.m_sName) + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        return color;
    }

private:
    const Json& m_Object;
    std::uint64_t m_uKnown;
    const sElementPath* m_Path = &NO_PATH;
    std::vector<std::string>& m_Problems;
    // Indexed like KEYS; null for a key that is missing or does not belong to this kind of object.
    std::array<const Json*, KEY_COUNT> m_Values{};
    bool m_bUnknownKeys = false;
};

constexpr EnumName<Text::eAlignment> ALIGNMENT_NAMES[] = {
    {Text::eAlignment::UPPER_LEFT, "upper_left"},       {Text::eAlignment::UPPER_CENTER, "upper_center"},
    {Text::eAlignment::UPPER_RIGHT, "upper_right"},     {Text::eAlignment::MIDDLE_LEFT, "middle_left"},
    {Text::eAlignment::MIDDLE_CENTER, "middle_center"}, {Text::eAlignment::MIDDLE_RIGHT, "middle_right"},
    {Text::eAlignment::LOWER_LEFT, "lower_left"},       {Text::eAlignment::LOWER_CENTER, "lower_center"},
    {Text::eAlignment::LOWER_RIGHT, "lower_right"},
};

std::optional<Text::eAlignment> ParseAlignment(std::string_view name)
{
    return EnumNames::Parse(ALIGNMENT_NAMES, name);
}

// NOT_SET has no entry, so a text updater without a usable type is reported as a problem.
constexpr EnumName<cTextUpdater::eText> TEXT_TYPE_NAMES[] = {
    {cTextUpdater::eText::SETTINGS_MUSIC, "SETTINGS_MUSIC"},
    {cTextUpdater::eText::SETTINGS_REPLAYKIT, "SETTINGS_REPLAYKIT"},
    {cTextUpdater::eText::SETTINGS_SFX, "SETTINGS_SFX"},
    {cTextUpdater::eText::BONUS_INCOME_TIME, "BONUS_INCOME_TIME"},
    {cTextUpdater::eText::FACEBOOK_REWARD, "FACEBOOK_REWARD"},
};

std::optional<cTextUpdater::eText> ParseTextType(std::string_view name)
{
    return EnumNames::Parse(TEXT_TYPE_NAMES, name);
}

// What an element's "type" makes of it.
enum class eElementType
{
    RECT,
    IMAGE,
    TEXT,
    BUTTON,
    SLIDER,
};

constexpr EnumName<eElementType> ELEMENT_TYPE_NAMES[] = {
    {eElementType::RECT, "rect"},     {eElementType::IMAGE, "image"},   {eElementType::TEXT, "text"},
    {eElementType::BUTTON, "button"}, {eElementType::SLIDER, "slider"},
};

// Goes from the general keys to the specific ones, so the later win: with "anchor" [0.5, 0.5] and
// "anchorMax" [1, 0.5], the minimum stays at [0.5, 0.5] and only the maximum moves. A key that is
// left out keeps what the rectangle already holds.
void ApplyRect(Reader& r, RectTransform& rect)
{
    if (r.Bool("stretch", false))
    {
        rect.Stretch();
    }
    if (auto anchor = r.Pair("anchor"))
    {
        rect.m_AnchorMin = rect.m_AnchorMax = *anchor;
    }
    if (auto v = r.Pair("anchorMin"))
    {
        rect.m_AnchorMin = *v;
    }
    if (auto v = r.Pair("anchorMax"))
    {
        rect.m_AnchorMax = *v;
    }
    if (auto v = r.Pair("pivot"))
    {
        rect.m_Pivot = *v;
    }
    if (auto v = r.Pair("size"))
    {
        rect.m_SizeDelta = *v;
    }
    if (auto v = r.Pair("pos"))
    {
        rect.m_AnchoredPosition = *v;
    }
    // Margins of a stretched element (after the size and position they replace).
    if (auto v = r.Pair("offsetMin"))
    {
        rect.SetOffsetMin(*v);
    }
    if (auto v = r.Pair("offsetMax"))
    {
        rect.SetOffsetMax(*v);
    }
    if (r.Has("scale"))
    {
        const float s = r.Number("scale", 1.0f);
        // One number scales width and height alike; depth stays at 1. Without the key the
        // transform is not touched.
        rect.GetGameObject()->GetTransform().m_LocalScale = {s, s, 1.0f};
    }
}

// Serves images, buttons and coloured sliders. Without a key, the colours, the corner radius and
// the raycast flag keep the component's own values, while the outline, the fill amount and the
// fill origin are set to 0, 1 and left.
void ApplyImage(Reader& r, Image& image)
{
    if (auto color = r.ColorValue("color"))
    {
        image.m_Color = *color;
    }
    // "rectangle" assigns nothing, so both it and an unknown shape leave the shape the component
    // was created with.
    const std::string_view shape = r.TextView("shape", "rectangle");
    if (shape == "rounded")
    {
        image.m_Shape = Image::eShape::ROUNDED;
    }
    else if (shape == "circle")
    {
        image.m_Shape = Image::eShape::CIRCLE;
    }
    else if (shape != "rectangle")
    {
        r.Problem("shape must be rectangle, rounded or circle, not \"" + std::string(shape) + "\"");
    }
    image.m_fCornerRadius = r.Number("radius", image.m_fCornerRadius);
    image.m_fOutlineWidth = r.Number("outline", 0.0f);
    if (auto color = r.ColorValue("outlineColor"))
    {
        image.m_OutlineColor = *color;
    }
    image.m_fFillAmount = r.Number("fill", 1.0f);
    const std::string_view origin = r.TextView("fillOrigin", "left");
    if (origin == "left")
    {
        image.m_FillOrigin = Image::eFillOrigin::LEFT;
    }
    else if (origin == "right")
    {
        image.m_FillOrigin = Image::eFillOrigin::RIGHT;
    }
    else if (origin == "bottom")
    {
        image.m_FillOrigin = Image::eFillOrigin::BOTTOM;
    }
    else if (origin == "top")
    {
        image.m_FillOrigin = Image::eFillOrigin::TOP;
    }
    else
    {
        r.Problem("fillOrigin must be left, right, bottom or top");
    }
    image.m_bRaycastTarget = r.Bool("raycast", image.m_bRaycastTarget);
}

// The keys are passed in because a text element and a button's label store the same three values
// under different names. Without a text the label is set to an empty one, and without a usable
// colour it takes the default.
void ApplyText(Reader& r, Text& text, Key textKey, Key sizeKey, Key colorKey)
{
    text.SetText(r.Text(textKey));
    text.m_fFontSize = r.Number(sizeKey, text.m_fFontSize);
    text.m_Color = r.ColorValue(colorKey).value_or(DEFAULT_TEXT_COLOR);
}

void ApplyTextLayout(Reader& r, Text& text)
{
    const std::string_view align = r.TextView("align", "middle_center");
    if (auto a = ParseAlignment(align))
    {
        text.m_Alignment = *a;
    }
    else
    {
        r.Problem("align must be one of upper_left ... lower_right, not \"" + std::string(align) + "\"");
    }
    text.m_bWrap = r.Bool("wrap", false);
    text.m_fLineSpacing = r.Number("lineSpacing", 1.0f);
    // Texts ignore the pointer unless asked, unlike images, which keep their component's own
    // setting.
    text.m_bRaycastTarget = r.Bool("raycast", false);
}

// The element's "color", "shape" and similar keys style the button's image; the label has its own
// size and colour keys and sits on a child object stretched over the button.
void AddButton(Reader& r, GameObject& object)
{
    auto* image = object.AddComponent<Image>();
    ApplyImage(r, *image);
    auto* button = object.AddComponent<Button>();
    // A page locks its buttons while it moves; the lock is not shown as a greyed-out button.
    button->m_Colors.m_Disabled = button->m_Colors.m_Normal;
    auto* command = object.AddComponent<cButton>();
    const std::string_view name = r.TextView("button", "NOT_SET");
    if (auto id = cButton::ParseButton(name))
    {
        command->m_Button = *id;
    }
    else
    {
        r.Problem("button \"" + std::string(name) + "\" is not a button id");
    }
    command->m_RespondToBackButton = r.Bool("backKey", false);
    command->m_bAccessButtonGlobally = r.Bool("global", false);
    if (r.Has("label"))
    {
        GameObject* labelObject = object.CreateChild("Label");
        labelObject->AddComponent<RectTransform>()->Stretch();
        auto* label = labelObject->AddComponent<Text>();
        ApplyText(r, *label, "label", "labelSize", "labelColor");
        // The label lies over the image, so it must not take the pointer from the button.
        label->m_bRaycastTarget = false;
    }
}

// Called after the children exist, since the fill and the handle are children.
void AddSlider(Reader& r, GameObject& object, const Json& spec)
{
    auto* slider = object.AddComponent<Slider>();
    // The slider shows no visual change of its own for its states.
    slider->m_Transition = Selectable::eTransition::NONE;
    if (!spec.is_object())
    {
        r.Problem("slider must be an object");
        return;
    }
    Reader s(spec, SLIDER_KEYS, r.Problems());
    // Reported through the element's reader, giving for example "pages/title.json/Volume: unknown
    // key "step" in slider".
    s.ReportUnknownKeys(r, "slider");
    // Adds "slider" to the element's path, so a wrong value in this object reads
    // "pages/title.json/Volume/slider: min must be a number".
    const sElementPath path{nullptr, &r.Path(), "slider"};
    s.SetPath(path);
    // Finds a part of the slider by the name of a child. A missing or empty name means the slider
    // has no such part and is no problem; a name without a matching child, or a child without a
    // rectangle, is reported and gives null.
    auto childRect = [&](Key key) -> RectTransform*
    {
        const std::string child = s.Text(key);
        if (child.empty())
        {
            return nullptr;
        }
        GameObject* found = object.FindChild(child);
        RectTransform* rect = found != nullptr ? found->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr)
        {
            s.Problem(std::string(key.m_sName) + " \"" + child + "\" is not a child element");
        }
        return rect;
    };
    slider->m_FillRect = childRect("fill");
    slider->m_HandleRect = childRect("handle");
    const std::string_view direction = s.TextView("direction", "left_to_right");
    if (direction == "left_to_right")
    {
        slider->m_Direction = Slider::eDirection::LEFT_TO_RIGHT;
    }
    else if (direction == "right_to_left")
    {
        slider->m_Direction = Slider::eDirection::RIGHT_TO_LEFT;
    }
    else if (direction == "bottom_to_top")
    {
        slider->m_Direction = Slider::eDirection::BOTTOM_TO_TOP;
    }
    else if (direction == "top_to_bottom")
    {
        slider->m_Direction = Slider::eDirection::TOP_TO_BOTTOM;
    }
    else
    {
        s.Problem("direction must be left_to_right, right_to_left, bottom_to_top or top_to_bottom");
    }
    slider->SetWholeNumbers(s.Bool("whole", false));
    slider->SetMinValue(s.Number("min", 0.0f));
    slider->SetMaxValue(s.Number("max", 1.0f));
    // The minimum must be set by now, as it is the fallback: a slider with "min" 2 and no "value"
    // starts at 2. Listeners are not told, since nothing has changed for the player.
    slider->SetValueWithoutNotify(s.Number("value", slider->MinValue()));
    slider->SetInteractable(s.Bool("interactable", true));
    // The wrapper that pages lock and collect is added only for a slider with an id, so "global"
    // has no effect without one. An unknown id is reported and leaves the wrapper at NOT_SET.
    if (s.Has("id"))
    {
        auto* wrapper = object.AddComponent<cSlider>();
        const std::string id = s.Text("id");
        if (id == "GRAPHICS_QUALITY")
        {
            wrapper->m_Slider = cSlider::eSlider::GRAPHICS_QUALITY;
        }
        else
        {
            s.Problem("id must be GRAPHICS_QUALITY, not \"" + id + "\"");
        }
        wrapper->m_bAccessSliderGlobally = s.Bool("global", false);
    }
}

void AddTextUpdater(Reader& r, GameObject& object, const Json& spec)
{
    if (!spec.is_object())
    {
        r.Problem("textUpdater must be an object");
        return;
    }
    // A button's label is on a child object, so a text updater on a button is reported here too.
    // The updater is still added.
    if (object.GetComponent<Text>() == nullptr)
    {
        r.Problem("textUpdater needs a text element");
    }
    Reader s(spec, TEXT_UPDATER_KEYS, r.Problems());
    s.ReportUnknownKeys(r, "textUpdater");
    const sElementPath path{nullptr, &r.Path(), "textUpdater"};
    s.SetPath(path);
    auto* updater = object.AddComponent<cTextUpdater>();
    const std::string type = s.Text("type");
    if (auto t = ParseTextType(type))
    {
        updater->m_TextType = *t;
    }
    else
    {
        s.Problem("type \"" + type + "\" is not a text id");
    }
    updater->m_bAccesFromManager = s.Bool("fromManager", false);
    updater->m_bRefreshOnPageTransition = s.Bool("refreshOnShow", false);
    // Refreshing every frame is the default; a text that seldom changes has to turn it off.
    updater->m_bUpdateEnabled = s.Bool("everyFrame", true);
}
GameObject* BuildElementAt(GameObject& parent, const Json& element, const sElementPath& where,
                           std::vector<std::string>& problems);

void BuildChildrenAt(GameObject& parent, const Json& elements, const sElementPath& where,
                     std::vector<std::string>& problems)
{
    if (!elements.is_array())
    {
        problems.push_back(where.ToString() + ": children must be an array");
        return;
    }
    // Makes room for all the children at once, before they are created one by one.
    parent.ReserveChildren(elements.size());
    for (const Json& element : elements)
    {
        // The result is not needed: an element that cannot be built is already in the problem
        // list, and its siblings are still built in the order of the array.
        BuildElementAt(parent, element, where, problems);
    }
}

GameObject* BuildElementAt(GameObject& parent, const Json& element, const sElementPath& where,
                           std::vector<std::string>& problems)
{
    if (!element.is_object())
    {
        problems.push_back(where.ToString() + ": an element must be an object");
        return nullptr;
    }
    Reader r(element, ELEMENT_KEYS, problems);
    // Type and name are read without the reporting getters, because the path they would report
    // under needs the name first. A type that is not a text becomes empty and is reported below.
    const Json* typeValue = r.Get("type");
    const Json* nameValue = r.Get("name");
    const std::string_view type = typeValue != nullptr && typeValue->is_string()
                                      ? std::string_view(typeValue->get_ref<const std::string&>())
                                      : std::string_view();
    // An element without a usable name takes its type as its name, for the object as well as for
    // the path. The view points into the JSON, so nothing is copied yet.
    const std::string_view name = nameValue != nullptr && nameValue->is_string()
                                      ? std::string_view(nameValue->get_ref<const std::string&>())
                                      : type;
    const sElementPath path{nullptr, &where, name};
    r.SetPath(path);
    // Must follow SetPath, or the problems would not say which element they are about.
    r.ReportUnknownKeys(r, {});
    const std::optional<eElementType> kind = EnumNames::Parse(ELEMENT_TYPE_NAMES, type);
    // Returns before anything is created, so the element's children are not built or checked
    // either.
    if (!kind)
    {
        r.Problem("type must be rect, image, text, button or slider");
        return nullptr;
    }

    GameObject* object = parent.CreateChild(std::string(name), r.Bool("active", true));
    if (r.Has("tag"))
    {
        object->SetTag(r.Text("tag"));
    }
    auto* rect = object->AddComponent<RectTransform>();
    ApplyRect(r, *rect);
    // The group component is added only when a transparency is given, so most of an element's cost
    // is avoided when it is not needed.
    if (r.Has("alpha"))
    {
        object->AddComponent<CanvasGroup>()->m_fAlpha = r.Number("alpha", 1.0f);
    }
    if (r.Bool("mask", false))
    {
        object->AddComponent<RectMask2D>();
    }

    // A slider gets a background image only with a "color"; without one its other image keys have
    // no effect.
    if (*kind == eElementType::IMAGE || (*kind == eElementType::SLIDER && r.Has("color")))
    {
        ApplyImage(r, *object->AddComponent<Image>());
    }
    else if (*kind == eElementType::TEXT)
    {
        auto* text = object->AddComponent<Text>();
        ApplyText(r, *text, "text", "fontSize", "color");
        ApplyTextLayout(r, *text);
    }
    else if (*kind == eElementType::BUTTON)
    {
        AddButton(r, *object);
    }
    if (const Json* updater = r.Get("textUpdater"))
    {
        AddTextUpdater(r, *object, *updater);
    }

    // Comes before the slider step, which looks up its fill and handle among these children.
    if (const Json* children = r.Get("children"))
    {
        BuildChildrenAt(*object, *children, path, problems);
    }
    if (*kind == eElementType::SLIDER)
    {
        // Stands in for a missing "slider" object, giving a slider from 0 to 1 with no fill or
        // handle. It is static so that it is made only once.
        static const Json EMPTY = Json::object();
        const Json* spec = r.Get("slider");
        AddSlider(r, *object, spec != nullptr ? *spec : EMPTY);
    }
    return object;
}
} // namespace

std::optional<Color> cUILayout::ParseColor(const Json& value)
{
    if (!value.is_string())
    {
        return std::nullopt;
    }
    return ParseColorText(value.get_ref<const std::string&>());
}

// Accepts "#" with six or eight hex digits in either case; other lengths or characters give no
// colour.
std::optional<Color> cUILayout::ParseColorText(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    {
        return std::nullopt;
    }
    // Alpha starts at 255, so a colour of six digits is opaque.
    unsigned components[4] = {0, 0, 0, 255};
    // Steps over the digit pairs, which are at i + 1 and i + 2. In "#FF8000" i is 0, 2 and 4,
    // giving 255, 128 and 0; at 6 the text has ended and alpha keeps its default.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    {
        unsigned byte = 0;
        for (std::size_t k = 1; k <= 2; ++k)
        {
            // The cast is required: std::tolower is undefined for a negative value other than EOF.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
            // Moves the first digit up one hex place before the second is added: "80" gives 8 * 16
            // + 0 = 128.
            byte *= 16;
            if (c >= '0' && c <= '9')
            {
                byte += static_cast<unsigned>(c - '0');
            }
            else if (c >= 'a' && c <= 'f')
            {
                byte += static_cast<unsigned>(c - 'a' + 10);
            }
            else
            {
                return std::nullopt;
            }
        }
        components[i / 2] = byte;
    }
    return Color{static_cast<float>(components[0]) / 255.0f, static_cast<float>(components[1]) / 255.0f,
                 static_cast<float>(components[2]) / 255.0f, static_cast<float>(components[3]) / 255.0f};
}

void cUILayout::BuildChildren(GameObject& parent, const Json& elements, const std::string& source,
                              std::vector<std::string>& problems)
{
    // The first path link only points at the source text and lasts until this call returns, which
    // is as long as the build needs it.
    BuildChildrenAt(parent, elements, sElementPath{&source, nullptr, {}}, problems);
}

GameObject* cUILayout::BuildElement(GameObject& parent, const Json& element, const std::string& source,
                                    std::vector<std::string>& problems)
{
    // Gives null when the element is not an object or has no known type. Problems are added to the
    // list, which is not cleared first, so one list can serve several calls.
    return BuildElementAt(parent, element, sElementPath{&source, nullptr, {}}, problems);
}
