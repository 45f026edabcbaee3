/*
 * Draws one tier description in two ways: Apply colours interface images and a text, ApplyToSprite
 * fills a floor sprite and its child sprites. Both find their parts by child name and skip a
 * missing one, so the names used when creating and when looking up must match. Colours arrive as
 * text and go through ParseColor, whose empty result hides a frosting or topping. For sprites,
 * AddSpriteParts has to come first, then ApplyToSprite or HideSpriteParts as often as the picture
 * changes.
 */
#include "floor/board/BoardPicture.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// The board picture's proportions (data/ui/board.json), as shares of the body.
constexpr float FROSTING_HEIGHT = 36.0f / 110.0f;
constexpr float TOPPING_SIZE = 34.0f / 150.0f;
constexpr float TOPPING_RISE = 8.0f / 110.0f;
// The label's text is this share of the body's height (a little over the board's 44 of 110, so the
// smaller floor picture keeps a readable number).
constexpr float LABEL_SHARE = 0.5f;
// Below this contrast ratio a label is replaced (large text reads from 3:1).
constexpr float MIN_CONTRAST = 3.0f;
const Color LIGHT_LABEL{1.0f, 1.0f, 1.0f, 1.0f};
const Color DARK_LABEL{0.23f, 0.13f, 0.08f, 1.0f};

float Linear(float channel)
{
    // Undoes the sRGB curve, since the luminance weights hold for linear light only.
    return channel <= 0.03928f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const Color& c)
{
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(const Color& a, const Color& b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    // The ratio runs from 1 for equal luminance to 21 for black on white, whichever colour comes
    // first. The 0.05 terms keep a black colour from causing a division by zero. Alpha plays no
    // part.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

SpriteRenderer* Part(SpriteRenderer& body, const char* name)
{
    GameObject* part = body.GetGameObject()->FindChild(name);
    return part != nullptr ? part->GetComponent<SpriteRenderer>() : nullptr;
}

Image::eShape ShapeOf(std::string_view shape)
{
    if (shape == "rectangle")
        return Image::eShape::RECTANGLE;
    if (shape == "circle")
        return Image::eShape::CIRCLE;
    // An empty or unknown shape name ends up here too.
    return Image::eShape::ROUNDED;
}

void Colour(GameObject* part, std::string_view colour, float alpha)
{
    if (part == nullptr)
        return;
    // Malformed text hides the part just as empty text does. A later valid colour shows it again,
    // so a picture object can be reused for another tier.
    const std::optional<Color> parsed = BoardPicture::ParseColor(colour);
    if (part->ActiveSelf() != parsed.has_value())
        part->SetActive(parsed.has_value());
    if (!parsed)
        return;
    if (auto* image = part->GetComponent<Image>())
    {
        image->m_Color = *parsed;
        image->m_Color.a *= alpha;
    }
}
} // namespace

namespace BoardPicture
{
std::optional<Color> ParseColor(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha starts at 1 and keeps that value for the seven-character form, whose loop ends after
    // three pairs. "#FF8000" gives 1, about 0.502, 0 and 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // A pair such as "1G" parses without an error but stops after one digit, so the end
        // pointer is checked as well.
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

void Apply(GameObject& picture, const cMergeItemData::cPicture& description, float alpha)
{
    if (auto* body = picture.GetComponent<Image>())
    {
        body->m_Shape = ShapeOf(description.m_sShape);
        // Colours are taken from the description each time, never from the image, so repeated
        // calls do not compound: alpha 0.5 applied twice still gives 0.5.
        body->m_Color = ParseColor(description.m_sColor).value_or(Color{});
        body->m_Color.a *= alpha;
        const std::optional<Color> outline = ParseColor(description.m_sOutline);
        body->m_fOutlineWidth = outline ? 6.0f : 0.0f;
        body->m_OutlineColor = outline.value_or(Color{0.0f, 0.0f, 0.0f, 0.0f});
        body->m_OutlineColor.a *= alpha;
    }
    Colour(picture.FindChild("Frosting"), description.m_sFrosting, alpha);
    Colour(picture.FindChild("Topping"), description.m_sTopping, alpha);
    if (GameObject* labelObject = picture.FindChild("Label"))
    {
        if (auto* label = labelObject->GetComponent<Text>())
        {
            label->SetText(description.m_sLabel);
            // Contrast is judged against the described body colour, and the fade is multiplied in
            // only afterwards.
            label->m_Color =
                ReadableLabel(ParseColor(description.m_sLabelColor).value_or(Color{0.35f, 0.2f, 0.13f, 1.0f}),
                              ParseColor(description.m_sColor).value_or(Color{}));
            label->m_Color.a *= alpha;
        }
    }
}

Color ReadableLabel(const Color& label, const Color& body)
{
    if (Contrast(label, body) >= MIN_CONTRAST)
    {
        return label;
    }
    // White on a white body scores 1, below 3, so the dark label with about 14.9 is chosen. The
    // original alpha is kept, so a translucent label stays translucent.
    Color chosen = Contrast(LIGHT_LABEL, body) >= Contrast(DARK_LABEL, body) ? LIGHT_LABEL : DARK_LABEL;
    chosen.a = label.a;
    return chosen;
}

void AddSpriteParts(SpriteRenderer& body)
{
    // Size and sorting order are read once, so later changes to the body do not reach the parts.
    // Each call creates three new children, so call it once per body.
    const Vec2 size = body.m_Size;
    int order = body.m_iSortingOrder;
    const auto add = [&](const char* name, Sprite::eShape shape, const Vec2& partSize, const Vec3& position)
    {
        GameObject* object = body.GetGameObject()->CreateChild(name);
        object->GetTransform().m_LocalPosition = position;
        auto* part = object->AddComponent<SpriteRenderer>();
        part->m_Sprite.m_sName = name;
        part->m_Sprite.m_Shape = shape;
        part->m_Size = partSize;
        // The parts take the body's order plus 1, 2 and 3, which puts the label on top.
        part->m_iSortingOrder = ++order;
        part->m_bHasSprite = false;
        return part;
    };
    // Positions are offsets from the body's centre. For a body of 150 x 110 the band is 36 high
    // and centred at 37, so its top meets the edge at 55; the dot is 34 wide and its centre lies
    // at 63, 8 above that edge.
    const float frosting = size.y * FROSTING_HEIGHT;
    add("Frosting", Sprite::eShape::ROUNDED, {size.x, frosting}, {0.0f, (size.y - frosting) * 0.5f, 0.0f});
    const float topping = size.x * TOPPING_SIZE;
    add("Topping", Sprite::eShape::CIRCLE, {topping, topping}, {0.0f, size.y * (0.5f + TOPPING_RISE), 0.0f});
    // The label's text is drawn at 0.3 of its sprite's height: a taller sprite gives a larger number.
    add("Label", Sprite::eShape::RECTANGLE, {size.x, size.y * LABEL_SHARE / 0.3f}, {});
}

void ApplyToSprite(SpriteRenderer& body, const cMergeItemData::cPicture& description, const std::string& name)
{
    body.m_Sprite = description.ToSprite(name);
    body.m_bHasSprite = true;
    // Without a label part the body keeps the text and draws it itself.
    SpriteRenderer* label = Part(body, "Label");
    if (label != nullptr)
    {
        // The number is drawn by its own part, over the frosting and the topping.
        label->m_Sprite.m_sLabel = body.m_Sprite.m_sLabel;
        label->m_Sprite.m_LabelColor = body.m_Sprite.m_LabelColor;
        // A transparent fill leaves only the text visible, so the tall label sprite does not cover
        // the cake.
        label->m_Sprite.m_Color = {0.0f, 0.0f, 0.0f, 0.0f};
        label->m_bHasSprite = !label->m_Sprite.m_sLabel.empty();
        // Cleared only after the copy above; otherwise the number would be drawn twice.
        body.m_Sprite.m_sLabel.clear();
    }
    for (auto [partName, colour] :
         {std::pair{"Frosting", &description.m_sFrosting}, std::pair{"Topping", &description.m_sTopping}})
    {
        if (SpriteRenderer* part = Part(body, partName))
        {
            const std::optional<Color> parsed = ParseColor(*colour);
            part->m_bHasSprite = parsed.has_value();
            part->m_Sprite.m_Color = parsed.value_or(Color{});
        }
    }
}

void HideSpriteParts(SpriteRenderer& body)
{
    for (const char* name : {"Frosting", "Topping", "Label"})
    {
        if (SpriteRenderer* part = Part(body, name))
        {
            // Only the flag changes, so the children remain for the next ApplyToSprite, which sets
            // it again from the description.
            part->m_bHasSprite = false;
        }
    }
}

void SetAlpha(GameObject& picture, const cMergeItemData::cPicture& description, float alpha)
{
    // Sets the fade relative to the description's own alphas, so a fade can call it every frame
    // with the current value.
    Apply(picture, description, alpha);
}
} // namespace BoardPicture
