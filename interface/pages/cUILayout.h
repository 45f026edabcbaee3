#pragma once
// Interface element trees from data (the page files and the loading scene's layout under data/ui/).
// Each element becomes one scene object with a rectangle and, by its type, an image, a text, a
// button with its command, or a slider; children follow in order, so later ones draw on top.
//
// One element (every key optional except "type"; coordinates in canvas units, y up inside the
// parent as rectangles are laid out):
//   {"name": "Play", "type": "rect" | "image" | "text" | "button" | "slider",
//    "active": true, "tag": "KeepRaycastTarget",
//    "anchor": [0.5, 0], "pos": [0, 220], "size": [520, 160], "pivot": [0.5, 0.5],
//    "stretch": true, "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [l, b], "offsetMax": [-r, -t],
//    "scale": 1, "alpha": 1 (a canvas group), "mask": false (clips the children to the rectangle),
//    "color": "#RRGGBB" | "#RRGGBBAA", "shape": "rectangle" | "rounded" | "circle", "radius": 24,
//    "outline": 0, "outlineColor": "#...", "fill": 1, "fillOrigin": "left", "raycast": true,
//    "text": "Hello", "fontSize": 48, "align": "middle_center", "wrap": false, "lineSpacing": 1,
//    "button": "STORE_ENTER", "backKey": false, "global": false,
//    "label": "Shop", "labelSize": 48, "labelColor": "#...",
//    "slider": {"min": 0, "max": 1, "value": 0, "whole": false, "fill": "Fill", "handle": "",
//               "direction": "left_to_right", "interactable": true, "id": "GRAPHICS_QUALITY",
//               "global": false},
//    "textUpdater": {"type": "SETTINGS_MUSIC", "fromManager": false, "refreshOnShow": false,
//                    "everyFrame": true},
//    "children": [ ... ]}
// Problems (an unknown key or value) are reported with the source and the element's path; the
// element is still built with the value left at its default, so a page with a typo still shows.

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

class cUILayout
{
public:
    // Builds one element and its children as a child of parent. Returns the new object, or none
    // (with a problem) for an element that is not an object or has no known type.
    static GameObject* BuildElement(GameObject& parent, const nlohmann::json& element,
                                    const std::string& source, std::vector<std::string>& problems);
    // Builds every element of an array under parent.
    static void BuildChildren(GameObject& parent, const nlohmann::json& elements, const std::string& source,
                              std::vector<std::string>& problems);

    // "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<Color> ParseColor(const nlohmann::json& value);
    // The same for text already out of the JSON (a look's colour field), with no JSON value made.
    static std::optional<Color> ParseColorText(std::string_view text);
};
