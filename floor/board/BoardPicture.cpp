#include "floor/board/BoardPicture.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace
{
Image::eShape ShapeOf(std::string_view shape)
{
    if (shape == "rectangle")
        return Image::eShape::RECTANGLE;
    if (shape == "circle")
        return Image::eShape::CIRCLE;
    return Image::eShape::ROUNDED;
}

void Colour(GameObject* part, std::string_view colour, float alpha)
{
    if (part == nullptr)
        return;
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
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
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
            label->m_Color = ParseColor(description.m_sLabelColor).value_or(Color{0.35f, 0.2f, 0.13f, 1.0f});
            label->m_Color.a *= alpha;
        }
    }
}

void SetAlpha(GameObject& picture, const cMergeItemData::cPicture& description, float alpha)
{
    Apply(picture, description, alpha);
}
} // namespace BoardPicture
