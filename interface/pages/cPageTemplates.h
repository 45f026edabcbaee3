#pragma once
// The pages as data. "ui/pages.json" in the read-only data folder lists the draw order (later
// entries draw on top); each entry names its page id and its page file:
//   {"drawOrder": [{"page": "TITLE_SCREEN", "file": "pages/title_screen.json"}, ...]}
// A page file gives the page id again, its animator controller and the elements of its page object
// (cUILayout describes an element):
//   {"page": "TITLE_SCREEN", "controller": "controllers/page_fade.json", "elements": [...]}
// Paths are relative to the folder of the draw-order file. A page template makes the root (with
// cPage), the page object "Page" (a canvas and a canvas group, which the controllers' clips fade)
// and the elements below it.
//
// Loading for the game is forgiving: a bad or missing page file leaves its entry without a
// template (the UI manager then reports the page as not found) and the other pages still load.
// Validate is strict and reports every problem, for `--validate-data`.

#include "interface/pages/cUIManager.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnimatorController;

class cPageTemplates
{
public:
    // The game's files, inside the read-only data folder.
    static constexpr const char* DRAW_ORDER_FILE = "ui/pages.json";
    static constexpr const char* LOADING_LAYOUT_FILE = "ui/loading.json";

    // `--validate-data`: the draw order with every page and controller, and the loading layout.
    static void ValidateDataFiles(std::vector<std::string>& problems);

    // The draw order with a template for every entry whose page file loads; problems are logged,
    // those of a page's elements when its template is first built (the game builds each page once).
    static std::vector<cUIManager::sPageResource> LoadDrawOrder(const std::string& relativePath);
    // The same, appending every problem instead of logging it, those of the elements included (each
    // page is built once into a detached copy to find them).
    static std::vector<cUIManager::sPageResource> LoadDrawOrder(const std::string& relativePath,
                                                                std::vector<std::string>& problems);

    // Checks the draw order, every page file (ids unique and matching, elements, button ids) and
    // every controller, and that every popup that can be shown has its page.
    static void Validate(const std::string& relativePath, std::vector<std::string>& problems);

    // Checks that a controller can run the page transitions: the triggers "TransitionIn" and
    // "TransitionOut"; from the entry state (which must not end an out-transition) "TransitionIn"
    // reaches a state carrying cPageStaticOn; from there, and from every state on the way,
    // "TransitionOut" reaches a state carrying cPageStaticOff; every behaviour name is known.
    static void CheckController(const AnimatorController& controller, const std::string& source,
                                std::vector<std::string>& problems);

    // Builds an element tree file ({"elements": [...]}) under parent (the loading scene's layout).
    static bool BuildLayoutFile(const std::string& relativePath, GameObject& parent,
                                std::vector<std::string>& problems);
    // The same in two steps, for a file built many times (the shop's cards): the file read and checked
    // once (none, with a problem, when it cannot be used), then each build from the tree.
    static std::optional<nlohmann::json> ReadLayoutFile(const std::string& relativePath,
                                                        std::vector<std::string>& problems);
    static void BuildLayout(const nlohmann::json& layout, const std::string& relativePath, GameObject& parent,
                            std::vector<std::string>& problems);
};
