#pragma once
// Cake pictures drawn from shapes and colours. A picture object is an Image (the body) with up to
// three named children: "Frosting" (an image band across the top), "Topping" (a dot) and "Label"
// (a text). Apply colours them from a tier's picture; a part whose colour is empty is hidden.

#include "engine/Math.h"
#include "floor/board/cMergeItemData.h"

#include <optional>
#include <string_view>

class GameObject;

namespace BoardPicture
{
// "#RRGGBB" or "#RRGGBBAA"; none for anything else (the empty text included).
std::optional<Color> ParseColor(std::string_view text);
// Colours the picture object and its parts; alpha multiplies every colour.
void Apply(GameObject& picture, const cMergeItemData::cPicture& description, float alpha = 1.0f);
// Multiplies the alpha of the whole picture (the body, its parts and the label) to alpha.
void SetAlpha(GameObject& picture, const cMergeItemData::cPicture& description, float alpha);
} // namespace BoardPicture
