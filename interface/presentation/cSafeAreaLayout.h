#pragma once
// The safe-area components as page data: three optional keys of an interface element (see
// cUILayout) give the element a safe-region component, a scissor component or a tall-screen scaler:
//   "safeRegion": {"type": "TOP", "edges": 15, "inputs": 3}
//       type ALL | TOP_AND_BOTTOM | LEFT_AND_RIGHT | TOP | BOTTOM | LEFT | RIGHT (default ALL);
//       edges: bits TOP 1, BOTTOM 2, LEFT 4, RIGHT 8 (default 15); inputs: SAFE_REGION 1, BANNER_ADS 2 (3)
//   "scissor": {"topEdge": true, "overlap": 1}
//       the element bounds the shop's view from above (topEdge) or below, reaching overlap pixels under it
//   "phoneXScaler": {"scale": [0.83, 0.83]}   ([0, 0] or no scale: 0.83)
// A bad value is reported with the element's path and left at its default.
//
// Until the page files carry these keys themselves, ui/safe_area.json names the elements of the pages
// that get them, each entry an element's keys with its page and name:
//   {"elements": [{"page": "TOP_BAR_SCREEN", "element": "Scallops", "scissor": {"topEdge": true}}, ...]}
// The UI manager's safe-area part applies it once the pages are made.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class cUIManager;

class cSafeAreaLayout
{
public:
    static constexpr std::array<std::string_view, 3> ELEMENT_KEYS = {"safeRegion", "scissor", "phoneXScaler"};

    // Adds the components the element's keys ask for to its object; problems are appended.
    static void AddComponents(GameObject& object, const nlohmann::json& element, const std::string& path,
                              std::vector<std::string>& problems);

    static constexpr const char* PAGE_DATA_FILE = "ui/safe_area.json";

    // Gives the listed elements of the UI manager's pages their components; problems (a bad entry, a
    // page or element that is not there) are appended and the other entries still apply.
    static void ApplyPageData(const cUIManager& ui, const std::string& relativePath,
                              std::vector<std::string>& problems);
    // `--validate-data`: the entries of the game's file (pages by name, keys and values).
    static void ValidatePageData(std::vector<std::string>& problems);
};
