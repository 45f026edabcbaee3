#include "platform/runtime/PlatformUtils.h"

#include "engine/Log.h"

#include <string>

namespace
{
// True when a "/"- or "\"-separated segment of the name is "..".
bool LeavesFolder(std::string_view name)
{
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..")
        {
            return true;
        }
        start = end + 1;
    }
    return false;
}
} // namespace

std::optional<Bytes> PlatformUtils::ReadStreamingAssetBytes(std::string_view fileName)
{
    if (LeavesFolder(fileName))
    {
        Log::Warning("Read-only data file name \"{}\" leaves the data folder; not read", fileName);
        return std::nullopt;
    }
    return Files::ReadBytes(Paths::Join(Paths::ReadOnly(), fileName), MAX_STREAMING_ASSET_BYTES);
}
