// Any bytes given to the encrypted-file reader: no crash, no hang, no leak.
// The first byte picks the road: as they stand (almost always rejected by the IV, length or padding
// checks), or encrypted first with the game's key so that the decoder and the JSON parser see
// arbitrary decrypted text.

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <span>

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
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0)
    {
        RemoteDataFile::Result<std::string> text = RemoteDataFile::DecryptText(rest, "fuzz.dat");
        if (text.m_Value)
        {
            RemoteDataFile::ParseJson(*text.m_Value, "fuzz.dat");
        }
        return 0;
    }
    std::optional<std::vector<std::uint8_t>> file =
        StreamEncryption::Encrypt(RemoteDataFile::GameIDKey(), rest);
    if (!file)
    {
        return 0;
    }
    RemoteDataFile::Result<std::string> text = RemoteDataFile::DecryptText(*file, "fuzz.dat");
    if (!text.m_Value)
    {
        __builtin_trap(); // what the game writes must read back
    }
    RemoteDataFile::Result<nlohmann::ordered_json> json =
        RemoteDataFile::ParseJson(*text.m_Value, "fuzz.dat");
    if (json.m_Value)
    {
        // Written back the way the game writes JSON files.
        (void)json.m_Value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return 0;
}
