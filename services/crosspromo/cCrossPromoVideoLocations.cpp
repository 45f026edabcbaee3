/*
 * Turns the remote placement set into the tags and per-location limits that the video player and
 * the panel use. Start finds the set, subscribes to its processed event and handles the present
 * content once by the same path. ReadPlacements collects the new values in local variables and
 * moves them into the members after the last check, and the player on the same object is then told
 * to rebuild its list. The player reads the tags during that rebuild, so the new placements must
 * be in place first.
 */
#include "services/crosspromo/cCrossPromoVideoLocations.h"

#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "services/crosspromo/CrossPromoDebug.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"

#include <charconv>
#include <optional>

namespace
{
// Register and unregister must use the same tag, as it identifies this subscription together with
// the component.
constexpr int CONSUMER_TAG = 1;

// A JSON value whose text is a whole number within 32 bits ("2" or 2).
std::optional<std::int32_t> WholeNumberOf(const nlohmann::ordered_json& value)
{
    // Other JSON types go through their printed form, so 2 and "2" both give 2, while 2.5, true
    // and null are refused below.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::string_view view = text;
    // std::from_chars does not accept a leading plus sign, so "+3" is read as "3".
    if (!view.empty() && view.front() == '+')
    {
        view.remove_prefix(1);
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), number);
    // from_chars stops at the first character it cannot use: "2x" would give 2, and the end check
    // refuses it. 3000000000 sets the error because it does not fit 32 bits.
    if (view.empty() || error != std::errc() || end != view.data() + view.size())
    {
        return std::nullopt;
    }
    return number;
}
} // namespace

void cCrossPromoVideoLocations::Start()
{
    cRemoteDataManager* manager = cRemoteDataManager::Instance;
    if (m_RemoteDataName.empty() || manager == nullptr)
    {
        return;
    }
    m_RemoteData = manager->GetRemoteDataSetWithName(m_RemoteDataName);
    if (m_RemoteData == nullptr)
    {
        return;
    }
    cRemoteDataManager::RegisterComponent(
        this, CONSUMER_TAG,
        [this](cRemoteData* set, const std::string& name) { OnRemoteDataProcessed(set, name); },
        m_RemoteDataName);
    // The set may have been processed before this component subscribed, so its present text is
    // read now and not at the next event.
    OnRemoteDataProcessed(m_RemoteData, m_RemoteDataName);
}

void cCrossPromoVideoLocations::OnDestroy()
{
    // The registered callback holds this pointer, so it must not outlive the component.
    cRemoteDataManager::UnregisterComponent(this, CONSUMER_TAG);
}

const cCrossPromoVideoLocations::cXProLocationInfo*
cCrossPromoVideoLocations::GetLocationInfo(const std::string& location) const
{
    if (m_Locations.empty())
    {
        CrossPromoDebug::Log("locations = 0");
        return nullptr;
    }
    for (const cXProLocationInfo& info : m_Locations)
    {
        if (info.name == location)
        {
            // Points into m_Locations, so it is valid just until the next successful
            // ReadPlacements; use it at once and do not store it.
            return &info;
        }
    }
    return nullptr;
}

void cCrossPromoVideoLocations::OnRemoteDataProcessed(cRemoteData* remoteData, const std::string& crcName)
{
    if (crcName != m_RemoteDataName || remoteData == nullptr)
    {
        return;
    }
    CrossPromoDebug::Log("locations remotedata processed started");
    const std::string& text = remoteData->GetJsonString();
    // Unchanged data is skipped once there are placements. While the list is empty the text is
    // read even if unchanged, which lets the first call from Start through.
    if (text.empty() || (!remoteData->m_bDataChanged && !m_Locations.empty()))
    {
        return;
    }
    if (!ReadPlacements(text))
    {
        return;
    }
    if (auto* player = GetGameObject()->GetComponent<cCrossPromoVideoPlayer>())
    {
        player->UpdateCatalog();
    }
}

bool cCrossPromoVideoLocations::ReadPlacements(const std::string& text)
{
    nlohmann::ordered_json json;
    std::string error;
    // Text that does not parse, or has no "crosspromo" key, empties tags and locations but leaves
    // m_bDisabledOnNoAds alone. The failures further down leave all three untouched.
    if (!Json::Parse(text, json, error) || !json.is_object() || !json.contains("crosspromo"))
    {
        m_RemoteTags.clear();
        m_Locations.clear();
        return false;
    }
    const nlohmann::ordered_json& config = json["crosspromo"];
    // Logs the reason and returns false, so a check can leave with one statement.
    auto broken = [this](const std::string& why)
    {
        CrossPromoDebug::Log("\"" + m_RemoteDataName + "\" " + why + "; the placements stay as they were");
        return false;
    };
    if (!config.is_object())
    {
        return broken("\"crosspromo\" is not an object");
    }
    const auto tags = config.find("tags");
    const auto locations = config.find("locations");
    if (tags == config.end() || !tags->is_array())
    {
        return broken("has no array \"tags\"");
    }
    if (locations == config.end() || !locations->is_object())
    {
        return broken("has no object \"locations\"");
    }
    std::vector<std::string> newTags;
    for (const auto& tag : *tags)
    {
        // A tag that is not a string does not reject the set; an empty string takes its place.
        newTags.push_back(tag.is_string() ? tag.get<std::string>() : std::string());
    }
    std::vector<cXProLocationInfo> newLocations;
    for (auto it = locations->begin(); it != locations->end(); ++it)
    {
        if (!it.value().is_object())
        {
            return broken("location " + it.key() + " is not an object");
        }
        // Defaults for absent keys: {"videoloops": "2"} gives 2 loops and 0 games. A key that is
        // present but unreadable rejects the whole set.
        std::int32_t loops = -1;
        std::int32_t games = 0;
        if (const auto v = it.value().find("videoloops"); v != it.value().end())
        {
            const std::optional<std::int32_t> number = WholeNumberOf(*v);
            if (!number)
            {
                return broken("location " + it.key() + " \"videoloops\" is not a whole number");
            }
            loops = *number;
        }
        if (const auto g = it.value().find("gamesplayed"); g != it.value().end())
        {
            const std::optional<std::int32_t> number = WholeNumberOf(*g);
            if (!number)
            {
                return broken("location " + it.key() + " \"gamesplayed\" is not a whole number");
            }
            games = *number;
        }
        newLocations.emplace_back(it.key(), loops, games);
    }
    // Stays empty when the key is absent, which differs from 0: 0 turns the switch off, 1 turns it
    // on, and absence keeps the old value.
    std::optional<bool> disabled;
    if (const auto n = config.find("noAdsDisables"); n != config.end())
    {
        const std::optional<std::int32_t> number = WholeNumberOf(*n);
        if (!number)
        {
            return broken("\"noAdsDisables\" is not a whole number");
        }
        disabled = *number > 0;
    }
    // Nothing can fail from here on. New checks belong above this line, or a refused set would be
    // half applied.
    m_RemoteTags = std::move(newTags);
    m_Locations = std::move(newLocations);
    if (disabled)
    {
        m_bDisabledOnNoAds = *disabled;
    }
    return true;
}
