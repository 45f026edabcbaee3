/*
 * Reads the level map's list of holders from JSON and turns it into scene objects. Load checks the
 * whole file and gives back a map only when it found no problem, so BuildHolders can work from
 * ordered positions inside the map's length. ValidateDataFile runs the same Load on the default
 * path and keeps only the problems.
 */
#include "interface/levelmap/cLevelMapData.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <fmt/format.h>

namespace
{
constexpr std::size_t MAX_BYTES = 1u << 20;

// Compares with the names TypeName gives, so the file's spelling must match them exactly,
// including case.
std::optional<cScrollNodeBase::eType> TypeOf(const std::string& name)
{
    for (int t = 0; t < cScrollNodeBase::TYPE_COUNT; ++t)
    {
        const auto type = static_cast<cScrollNodeBase::eType>(t);
        if (name == cScrollNodeBase::TypeName(type))
        {
            return type;
        }
    }
    return std::nullopt;
}
} // namespace

std::string cLevelMapData::DefaultPath()
{
    return Paths::ReadOnly() + "/levelmap/levelmap.json";
}

std::optional<cLevelMapData> cLevelMapData::Load(const std::string& path, std::vector<std::string>& problems)
{
    // The caller's list may already hold problems from elsewhere, so success is judged by whether
    // it grew here.
    const std::size_t before = problems.size();
    const auto text = Files::ReadText(path, MAX_BYTES);
    nlohmann::json json;
    std::string error;
    // The order matters: the text is dereferenced only after it is known to exist, and the object
    // test needs a finished parse.
    if (!text || !Json::Parse(*text, json, error) || !json.is_object())
    {
        problems.push_back(fmt::format("{}: {}", path,
                                       !text           ? "cannot be read"
                                       : error.empty() ? "not an object"
                                                       : error));
        return std::nullopt;
    }
    cLevelMapData map;
    if (!json.contains("length") || !json["length"].is_number() || !(json["length"].get<double>() > 0.0))
    {
        problems.push_back(fmt::format("{}: length must be a number above 0", path));
    }
    else
    {
        map.m_fLength = json["length"].get<float>();
    }
    if (!json.contains("holders") || !json["holders"].is_array())
    {
        problems.push_back(fmt::format("{}: holders must be a list", path));
        return std::nullopt;
    }
    float last = 0.0f;
    for (std::size_t i = 0; i < json["holders"].size(); ++i)
    {
        const nlohmann::json& entry = json["holders"][i];
        const std::string key = fmt::format("{}: holders[{}]", path, i);
        const auto type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                              ? TypeOf(entry["type"].get<std::string>())
                              : std::nullopt;
        if (!type)
        {
            problems.push_back(key + ".type must be LEVEL, GATE or UNLOCKABLE");
            // A bad entry is skipped rather than ending the loop, so one run reports the problems
            // of all entries; the map is still refused at the end.
            continue;
        }
        if (!entry.contains("position") || !entry["position"].is_number())
        {
            problems.push_back(key + ".position must be a number");
            continue;
        }
        const float position = entry["position"].get<float>();
        if (!std::isfinite(position) || position < last || position > map.m_fLength)
        {
            problems.push_back(
                fmt::format("{}.position {} must lie inside the map, after the one before", key, position));
            continue;
        }
        // Moves only for accepted entries. With 100, 300, 200 in a long enough map, 200 is refused
        // and the next one is still measured against 300.
        last = position;
        map.m_Holders.push_back({*type, position});
    }
    if (problems.size() != before)
    {
        return std::nullopt;
    }
    return map;
}

void cLevelMapData::ValidateDataFile(std::vector<std::string>& problems)
{
    Load(DefaultPath(), problems);
}

std::vector<cScrollNodeHolder*> cLevelMapData::BuildHolders(GameObject& content) const
{
    std::vector<cScrollNodeHolder*> holders;
    holders.reserve(m_Holders.size());
    int i = 0;
    for (const Holder& h : m_Holders)
    {
        // Created switched off, so that its type and place are set before the holder becomes
        // active.
        GameObject* object = content.CreateChild(fmt::format("Holder{}", i++), false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->m_AnchorMin = {0.5f, 1.0f};
        rect->m_AnchorMax = {0.5f, 1.0f};
        rect->m_Pivot = {0.5f, 0.5f};
        rect->m_SizeDelta = {100.0f, 100.0f};
        // Anchored to the top centre of the content, where y grows upwards, so a position of 250
        // becomes -250 and later holders stand lower.
        rect->m_AnchoredPosition = {0.0f, -h.m_fPosition};
        auto* holder = object->AddComponent<cScrollNodeHolder>();
        holder->m_Type = h.m_Type;
        holders.push_back(holder);
    }
    // Switched on only once all are made, so the first one numbers them all.
    for (cScrollNodeHolder* holder : holders)
    {
        holder->GetGameObject()->SetActive(true);
    }
    return holders;
}
