/*
 * Shared helpers for the page scripts: finding parts by name, switching and filling them, and
 * turning numbers and terms into display text. The setters accept null, so a lookup result can be
 * passed straight on without a check. A typical text runs from NumberText through FormatTerm,
 * which fetches the translation and hands it to ReplaceAll.
 */
#include "interface/screens/ScreenParts.h"

#include "core/utils/NumberFormat.h"
#include "core/utils/cLocalization.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace ScreenParts
{
GameObject* FindObject(const GameObject& root, std::string_view name)
{
    // The root is compared first and wins over a descendant of the same name.
    if (root.Name() == name)
    {
        return const_cast<GameObject*>(&root);
    }
    return root.FindChild(name);
}

void SetActive(GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

void SetActive(const Component* component, bool active)
{
    if (component != nullptr)
    {
        SetActive(component->GetGameObject(), active);
    }
}

void SetText(Text* text, std::string_view value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

void ShowSprite(Image* image, const Sprite& sprite)
{
    if (image == nullptr)
    {
        return;
    }
    switch (sprite.m_Shape)
    {
    case Sprite::eShape::RECTANGLE:
        image->m_Shape = Image::eShape::RECTANGLE;
        break;
    case Sprite::eShape::ROUNDED:
        image->m_Shape = Image::eShape::ROUNDED;
        break;
    case Sprite::eShape::CIRCLE:
        image->m_Shape = Image::eShape::CIRCLE;
        break;
    }
    image->m_Color = sprite.m_Color;
    image->m_OutlineColor = sprite.m_OutlineColor;
    // A visible outline is at least 6 wide but keeps a larger width: 4 becomes 6, 10 stays 10.
    // With zero alpha the width drops to 0.
    image->m_fOutlineWidth = sprite.m_OutlineColor.a > 0.0f ? std::max(image->m_fOutlineWidth, 6.0f) : 0.0f;
    for (const auto& child : image->GetGameObject()->Children())
    {
        if (child->Name() == "Label")
        {
            if (Text* label = child->GetComponent<Text>())
            {
                label->SetText(sprite.m_sLabel);
                label->m_Color = sprite.m_LabelColor;
            }
            break;
        }
    }
}

std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value)
{
    // An empty placeholder matches at every position, so the loop below could run without end.
    if (placeholder.empty())
    {
        return text;
    }
    // The search resumes behind the inserted value, so a value that itself contains the
    // placeholder is not replaced again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
    {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string FormatTerm(std::string_view term, std::string_view value)
{
    return ReplaceAll(std::string(cLocalization::GetTranslation(term)), "{0}", value);
}

std::string NumberText(double value)
{
    if (!std::isfinite(value))
    {
        return "0";
    }
    char buffer[NumberFormat::BUFFER_SIZE];
    const std::string_view separator = NumberFormat::DecimalSeparator();
    std::string text(buffer, static_cast<std::size_t>(NumberFormat::Fixed(buffer, value, 2, separator)));
    const std::size_t dot = text.rfind(separator);
    if (dot != std::string::npos)
    {
        std::size_t end = text.size();
        // Cuts zeros from the right but stops at the separator: "2.50" becomes "2.5", and "3.00"
        // loses the separator too and becomes "3".
        while (end > dot + separator.size() && text[end - 1] == '0')
        {
            --end;
        }
        if (end == dot + separator.size())
        {
            end = dot;
        }
        text.erase(end);
    }
    // A tiny negative such as -0.001 can be rounded to "-0.00", which the cut above shortens to
    // "-0".
    if (text == "-0")
    {
        text = "0";
    }
    return text;
}
} // namespace ScreenParts
