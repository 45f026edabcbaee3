#pragma once
// Cake pictures drawn from shapes and colours. A picture object is an Image (the body) with up to
// three named children: "Frosting" (an image band across the top), "Topping" (a dot) and "Label"
// (a text). Apply colours them from a tier's picture; a part whose colour is empty is hidden.
//
// The shop floor draws the same picture with sprites: a body sprite with the same three parts as
// child sprites (AddSpriteParts), laid out in the board's proportions (a body 150 x 110 with a
// frosting band 36 high and a topping dot 34 wide standing 8 above the top edge).
//
// A label is always readable: where its colour would not stand out from the body (a dark label
// on a dark cake), a light or a dark one takes its place.

#include "engine/Math.h"
#include "floor/board/cMergeItemData.h"

#include <optional>
#include <string>
#include <string_view>

class GameObject;
class SpriteRenderer;

namespace BoardPicture
{
// "#RRGGBB" or "#RRGGBBAA"; none for anything else (the empty text included).
std::optional<Color> ParseColor(std::string_view text);
// Colours the picture object and its parts; alpha multiplies every colour.
void Apply(GameObject& picture, const cMergeItemData::cPicture& description, float alpha = 1.0f);
// The label colour, or a light or dark one where the label would not stand out from the body.
Color ReadableLabel(const Color& label, const Color& body);
// Adds the parts "Frosting", "Topping" and "Label" below a floor sprite, drawn over it in that order.
void AddSpriteParts(SpriteRenderer& body);
// Shows a tier's picture on a floor sprite and its parts (made by AddSpriteParts).
void ApplyToSprite(SpriteRenderer& body, const cMergeItemData::cPicture& description,
                   const std::string& name);
// Hides the parts: the body alone shows its own sprite (a tick, a plain picture).
void HideSpriteParts(SpriteRenderer& body);
// Multiplies the alpha of the whole picture (the body, its parts and the label) to alpha.
void SetAlpha(GameObject& picture, const cMergeItemData::cPicture& description, float alpha);
} // namespace BoardPicture
