#pragma once
// Small helpers the popup and settings scripts share: finding their parts by name below their page
// object (the page files name them), showing a sprite in an interface image, and filling a number
// into a translated term.
//
// Every part is optional: a script whose part is missing skips what it would have shown, so a page
// file with a part left out still works and a script made outside a page (tests) does not crash.

#include "engine/GameObject.h"

#include <string>
#include <string_view>
#include <type_traits>

class Image;
class Text;
struct Sprite;

namespace ScreenParts
{
// The first object of that name at or below root (inactive ones included), or none.
GameObject* FindObject(const GameObject& root, std::string_view name);

// The component T on the first object of that name below root, or none.
template <class T> T* Find(const GameObject& root, std::string_view name)
{
    GameObject* object = FindObject(root, name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Fills a part (an object or a component T) with the one found by that name below root, unless its
// owner has set it already.
template <class T> void FindIfMissing(T*& part, const GameObject& root, std::string_view name)
{
    if (part != nullptr)
        return;
    if constexpr (std::is_same_v<T, GameObject>)
        part = FindObject(root, name);
    else
        part = Find<T>(root, name);
}

// Switches an object on or off; nothing for none.
void SetActive(GameObject* object, bool active);
// Switches the object of a component on or off; nothing for none.
void SetActive(const Component* component, bool active);
// Writes a text; nothing for none.
void SetText(Text* text, std::string_view value);

// Draws the sprite in the image: its shape, colour and outline. Its label, when it has one, goes to
// a text named "Label" directly below the image (when there is one).
void ShowSprite(Image* image, const Sprite& sprite);

// The translation of a term with every "{0}" replaced by the value (the text component's own
// number placeholder).
std::string FormatTerm(std::string_view term, std::string_view value);
// The same with every occurrence of placeholder replaced.
std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value);

// A number as it is filled into a text: whole numbers without decimals, others with at most two
// (trailing zeros cut), the device's decimal separator.
std::string NumberText(double value);
} // namespace ScreenParts
