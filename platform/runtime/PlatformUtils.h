#pragma once
// Platform utilities: what the game asks of the device beyond files and the clock.

#include "engine/Files.h"

#include <optional>
#include <string_view>

class PlatformUtils
{
public:
    // Largest file read from the read-only data folder.
    static constexpr std::size_t MAX_STREAMING_ASSET_BYTES = 64u << 20;

    // The whole file of the read-only data folder at this relative name; none when it is missing,
    // cannot be read, is too large, or the name would leave the folder ("..").
    static std::optional<Bytes> ReadStreamingAssetBytes(std::string_view fileName);
};
