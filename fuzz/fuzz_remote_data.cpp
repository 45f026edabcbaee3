// Any bytes given to the readers of remote data: the CRC manifest, the saved copy of a set (and what
// the tweakables make of it), the asset list and the saved asset manifest, and an asset overwriting
// a tuning table. No crash, no hang, no leak; a table never ends up breaking its own invariants.
// The first byte picks the reader; the rest is its input.

#include "core/cTweakablesManager.h"
#include "core/remotedata/RemoteAsset.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace
{
struct Table
{
    std::vector<std::int32_t> m_Steps{10, 20, 30};
    std::int32_t m_iCount = 3;
    std::string m_sTitle = "built-in";

    template <class V> void Visit(V& v)
    {
        v("m_Steps", m_Steps);
        v("m_iCount", m_iCount);
        v("m_sTitle", m_sTitle);
    }

    std::vector<std::string> CheckValues() const
    {
        std::vector<std::string> problems;
        if (m_Steps.empty() || m_iCount < 1 || m_iCount > static_cast<std::int32_t>(m_Steps.size()))
        {
            problems.push_back("broken");
        }
        for (std::int32_t step : m_Steps)
        {
            if (step <= 0)
            {
                problems.push_back("step");
            }
        }
        return problems;
    }
};

void Manifest(const std::string& text)
{
    std::string error;
    const auto manifest = cRemoteDataManager::ReadManifest(text, error);
    if (!manifest)
    {
        return;
    }
    for (const auto& entry : manifest->m_Crcs)
    {
        // What the manager hands to the sets must be a signed 32-bit decimal text.
        const long long value = std::stoll(entry.second);
        if (value < INT32_MIN || value > INT32_MAX || std::to_string(value) != entry.second)
        {
            __builtin_trap();
        }
    }
    (void)cRemoteDataManager::ReadLimits(manifest->m_Misc);
}

void SavedCopy(std::span<const std::uint8_t> bytes, cRemoteData::eFileType type)
{
    const std::optional<std::string> text = cRemoteData::DecodeLengthPrefixed(bytes);
    if (!text)
    {
        return;
    }
    if (text->size() >= bytes.size())
    {
        __builtin_trap(); // the prefix is part of the bytes
    }
    cRemoteData set("tweakables", type, "qvdl001.dat");
    if (!set.SetData(*text))
    {
        return;
    }
    if (type == cRemoteData::eFileType::XML)
    {
        cTweakablesManager tweakables;
        tweakables.onRemoteDataProcessed(&set, "tweakables");
        if (tweakables.m_nInitialGems < 0 || tweakables.m_RateMeRewardAmount < 0)
        {
            __builtin_trap();
        }
        (void)set.DataText();
    }
    else
    {
        (void)set.ParseJsonString();
    }
}

void AssetManifests(const std::string& text)
{
    nlohmann::ordered_json json;
    std::string error;
    if (!Json::Parse(text, json, error))
    {
        return;
    }
    if (const auto list = cRemoteAssetData::ReadAssetList(json))
    {
        for (const auto& asset : *list)
        {
            if (!cRemoteAssetData::IsSafeAssetName(asset.assetName))
            {
                __builtin_trap();
            }
        }
    }
    for (const auto& entry : cRemoteAssetData::ReadSavedManifest(json))
    {
        if (!cRemoteAssetData::IsSafeAssetName(entry.first))
        {
            __builtin_trap();
        }
    }
    (void)cRemoteAssetData::ReadBaseManifest(json);
}

void Overwrite(const std::string& text)
{
    cRemoteAssetData set("remote_data");
    set.SetAsset("Table.json", text, cRemoteData::CrcText(text), false);
    Table table;
    set.RegisterAsset(
        MakeRemoteAsset(&table, "Table", table, [](const Table& t) { return t.CheckValues(); }));
    if (!table.CheckValues().empty())
    {
        __builtin_trap(); // an overwrite never leaves a broken table
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    if (size == 0)
    {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string text(rest.begin(), rest.end());
    switch (data[0] % 5)
    {
    case 0:
        Manifest(text);
        break;
    case 1:
        SavedCopy(rest, cRemoteData::eFileType::XML);
        break;
    case 2:
        SavedCopy(rest, cRemoteData::eFileType::JSON);
        break;
    case 3:
        AssetManifests(text);
        break;
    default:
        Overwrite(text);
        break;
    }
    return 0;
}
