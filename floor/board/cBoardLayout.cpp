/*
 * Turns the board's JSON description into objects for slots, cakes and the bin. Load keeps the raw
 * JSON of the three parts, and the prefab methods and BuildBin build from it later, adding the
 * components that drive each part. Game caches one layout for play, whereas Validate loads afresh
 * and builds throwaway objects to collect problems. Errors while building for play are dropped,
 * since a faulty part falls back to defaults.
 */
#include "floor/board/cBoardLayout.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/cBinItem.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemBox.h"
#include "interface/pages/cUILayout.h"

#include <initializer_list>
#include <string_view>

namespace
{
using JsonValue = nlohmann::json;

// A function-local static, created on first use and shared by Game and Reset.
std::shared_ptr<const cBoardLayout>& GameLayout()
{
    static std::shared_ptr<const cBoardLayout> layout;
    return layout;
}

// Accepts only an array of exactly two numbers. [120, 80] gives (120, 80), while [120], [120,
// "80"] or a missing key gives the fallback.
Vec2 ReadPair(const JsonValue& part, const char* key, const Vec2& fallback)
{
    // On JSON that is not an object, find returns end, so a part left null by a failed load also
    // takes the fallback.
    const auto it = part.find(key);
    if (it == part.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Builds a part's root rectangle and children into root.
void BuildPart(GameObject& root, const JsonValue& part, const std::string& source,
               std::vector<std::string>& problems)
{
    auto* rect = root.AddComponent<RectTransform>();
    rect->m_SizeDelta = ReadPair(part, "size", {200.0f, 200.0f});
    rect->m_Pivot = ReadPair(part, "pivot", {0.5f, 0.5f});
    // Without "children" the part is just its root rectangle, and that is not reported here.
    if (const auto it = part.find("children"); it != part.end())
        cUILayout::BuildChildren(root, *it, source, problems);
}

// Reports each missing name separately instead of stopping at the first.
void RequireParts(const GameObject& root, std::initializer_list<std::string_view> names,
                  const std::string& source, std::vector<std::string>& problems)
{
    for (std::string_view name : names)
    {
        if (root.FindChild(name) == nullptr)
            problems.push_back(source + ": no part named \"" + std::string(name) + "\"");
    }
}

// Depth matters for touch targets: cBinManager::UpdateHover, for one, looks for the component on
// the hit object's direct parent, so a lid nested one level deeper would not be recognised.
void RequireDirectChild(const GameObject& root, std::string_view name, const std::string& source,
                        std::vector<std::string>& problems)
{
    for (const auto& child : root.Children())
    {
        if (child->Name() == name)
            return;
    }
    problems.push_back(source + ": the touch target \"" + std::string(name) + "\" must be a direct child");
}
} // namespace

// The result is never null. After a read or parse failure it holds only its source name and null
// parts, from which the prefabs still build bare roots.
std::shared_ptr<const cBoardLayout> cBoardLayout::Load(const std::string& relativePath,
                                                       std::vector<std::string>& problems)
{
    auto layout = std::make_shared<cBoardLayout>();
    layout->m_sSource = relativePath;
    const std::optional<std::string> text =
        Files::ReadText(Paths::Join(Paths::ReadOnly(), relativePath), 1u << 20);
    if (!text)
    {
        problems.push_back(relativePath + ": cannot be read");
        return layout;
    }
    JsonValue json;
    std::string error;
    if (!Json::Parse(*text, json, error) || !json.is_object())
    {
        // Valid JSON of another kind, such as an array, leaves error empty and gets its own text.
        problems.push_back(relativePath + ": " + (error.empty() ? std::string("not an object") : error));
        return layout;
    }
    // These checks only report; loading goes on with the keys that are known.
    for (const auto& [key, value] : json.items())
    {
        if (key != "displaySlot" && key != "mergeItem" && key != "bin")
            problems.push_back(relativePath + ": unknown key \"" + key + "\"");
        else if (!value.is_object())
            problems.push_back(relativePath + "/" + key + ": must be an object");
    }
    layout->m_DisplaySlot = json.value("displaySlot", JsonValue::object());
    layout->m_MergeItem = json.value("mergeItem", JsonValue::object());
    // The default is null, not an empty object, so that BuildBin and Validate can tell a layout
    // without a bin.
    layout->m_Bin = json.value("bin", JsonValue());
    return layout;
}

std::shared_ptr<const cBoardLayout> cBoardLayout::Game()
{
    std::shared_ptr<const cBoardLayout>& layout = GameLayout();
    // A faulty layout is cached as well, so its problems are logged once and not on each call.
    // Reset makes the next call read the file again.
    if (layout == nullptr)
    {
        std::vector<std::string> problems;
        layout = Load(DATA_FILE, problems);
        for (const std::string& problem : problems)
            Log::Warning("[Board] {}", problem);
    }
    return layout;
}

void cBoardLayout::Reset()
{
    // Drops only the cache's reference; holders of the shared pointer keep their layout.
    GameLayout().reset();
}

void cBoardLayout::Validate(std::vector<std::string>& problems)
{
    // Uses Load and not Game, so that problems reach the caller and the cached layout is left
    // alone. If the file cannot be read, the checks below still run and also report the missing
    // parts.
    const std::shared_ptr<const cBoardLayout> layout = Load(DATA_FILE, problems);
    const std::string source = DATA_FILE;
    {
        GameObject probe("DisplaySlot", nullptr);
        BuildPart(probe, layout->m_DisplaySlot, source + "/displaySlot", problems);
        RequireParts(
            probe,
            {"Plate", "HoverHighlight", "MergeHighlight", "GhostHolder", "Ghost", "Timer", "TimerFill"},
            source + "/displaySlot", problems);
        // RequireParts does not insist on depth, so the touch target is checked a second time.
        RequireDirectChild(probe, "Plate", source + "/displaySlot", problems);
    }
    {
        GameObject probe("MergeItem", nullptr);
        BuildPart(probe, layout->m_MergeItem, source + "/mergeItem", problems);
        RequireParts(probe, {"HitArea", "Container", "PictureHolder", "Picture", "Box", "BoxSides", "BoxTop"},
                     source + "/mergeItem", problems);
        RequireDirectChild(probe, "HitArea", source + "/mergeItem", problems);
    }
    if (layout->m_Bin.is_object())
    {
        GameObject parent("Page", nullptr);
        parent.AddComponent<RectTransform>()->Stretch();
        GameObject* bin = cUILayout::BuildElement(parent, layout->m_Bin, source + "/bin", problems);
        if (bin != nullptr)
            RequireDirectChild(*bin, "Lid", source + "/bin", problems);
    }
    else
    {
        problems.push_back(source + ": no bin");
    }
}

std::shared_ptr<const Prefab> cBoardLayout::DisplaySlotPrefab() const
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "DisplaySlot";
    const JsonValue part = m_DisplaySlot;
    const std::string source = m_sSource + "/displaySlot";
    // The lambda owns copies of the JSON and source name, so the prefab stays usable after the
    // layout is gone.
    prefab->m_Build = [part, source](GameObject& root)
    {
        std::vector<std::string> ignored; // reported when the file was validated
        BuildPart(root, part, source, ignored);
        // Added after the children, because cDisplaySlot::Awake finds its parts by name.
        root.AddComponent<cDisplaySlot>();
    };
    return prefab;
}

std::shared_ptr<const Prefab> cBoardLayout::MergeItemPrefab() const
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "MergeItem";
    const JsonValue part = m_MergeItem;
    const std::string source = m_sSource + "/mergeItem";
    prefab->m_Build = [part, source](GameObject& root)
    {
        std::vector<std::string> ignored;
        // As for the slot, the parts are built before the components that use them.
        BuildPart(root, part, source, ignored);
        root.AddComponent<cMergeItemBox>();
        root.AddComponent<cMergeItem>();
    };
    return prefab;
}

GameObject* cBoardLayout::BuildBin(GameObject& parent) const
{
    if (!m_Bin.is_object())
        return nullptr;
    std::vector<std::string> ignored;
    GameObject* bin = cUILayout::BuildElement(parent, m_Bin, m_sSource + "/bin", ignored);
    if (bin != nullptr)
        bin->AddComponent<cBinItem>();
    // Null when the layout has no bin or the element could not be built, so callers must check.
    return bin;
}
