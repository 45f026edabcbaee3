// Feeds arbitrary text to the cross-promotion's readers of downloaded data: the catalogue, the CRC
// list's entries and the "xpro" placements. Each must refuse or read it, never crash; every name it
// takes must be a plain file name.
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/crosspromo/cCrossPromoVideoLocations.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cRemoteCrossPromoData::ReadCatalog(text);
    cCrossPromoVideoLocations locations;
    locations.ReadPlacements(text);
    nlohmann::ordered_json json;
    std::string error;
    if (Json::Parse(text, json, error) && json.is_object() && json.contains("crcs"))
    {
        for (const auto& asset : cRemoteCrossPromoData::ReadCrcs(json["crcs"]))
        {
            if (!cRemoteCrossPromoData::IsSafeFileName(cRemoteCrossPromoData::LocalName(asset.assetName)))
            {
                std::abort();
            }
        }
    }
    return 0;
}
