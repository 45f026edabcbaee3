#pragma once
// The look of the board as data: data/ui/board.json gives the element trees of a board slot's
// visual, of one cake and of the bin (cUILayout elements, see interface/pages/cUILayout.h):
//   {"displaySlot": {"size": [w, h], "children": [...]},
//    "mergeItem":   {"size": [w, h], "children": [...]},
//    "bin":         an element placed on the title page}
// The components find their parts by name: a visual's "Plate", "HoverHighlight", "MergeHighlight",
// "GhostHolder"/"Ghost", "Timer"/"TimerFill"; a cake's "HitArea", "Container", "PictureHolder",
// "Picture", "Box" ("BoxSides", "BoxTop"); the bin's "Lid". Touch targets ("Plate", "HitArea",
// "Lid") are direct children of the object carrying the component.
//
// Loading for the game is forgiving (problems are logged, a missing file builds bare parts);
// Validate reports every problem for `--validate-data`.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class GameObject;
struct Prefab;

class cBoardLayout
{
public:
    static constexpr const char* DATA_FILE = "ui/board.json";

    // Reads the file (relative to the read-only data folder); problems are appended.
    static std::shared_ptr<const cBoardLayout> Load(const std::string& relativePath,
                                                    std::vector<std::string>& problems);
    // The game's layout, read once per run (problems logged).
    static std::shared_ptr<const cBoardLayout> Game();
    // Forgets the game's layout (tests, restart).
    static void Reset();
    // `--validate-data`: the file loads, every part builds without a problem and has its named parts.
    static void Validate(std::vector<std::string>& problems);

    // Templates of one board-slot visual (with cDisplaySlot) and one cake (with cMergeItem and its
    // cMergeItemBox).
    std::shared_ptr<const Prefab> DisplaySlotPrefab() const;
    std::shared_ptr<const Prefab> MergeItemPrefab() const;
    // Builds the bin display (with cBinItem) under parent; none without a bin in the layout.
    GameObject* BuildBin(GameObject& parent) const;

private:
    nlohmann::json m_DisplaySlot;
    nlohmann::json m_MergeItem;
    nlohmann::json m_Bin;
    std::string m_sSource;
};
