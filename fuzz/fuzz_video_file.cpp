// Feeds arbitrary bytes to the video decoder as a downloaded video file: it must refuse or play it,
// never crash, never read past what it was given, and never decode a frame larger than allowed.
#include "engine/Log.h"
#include "engine/video/VideoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = []
    {
        Log::SetEcho(false);
        return (std::filesystem::temp_directory_path() /
                ("cakeshop-fuzz-video-" + std::to_string(::getpid())))
            .string();
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (bool decode : {false, true})
    {
        VideoDecoder decoder;
        if (!decoder.Open(path, decode))
        {
            continue;
        }
        if (decoder.Info().m_iWidth * static_cast<std::int64_t>(decoder.Info().m_iHeight) >
            VideoDecoder::MAX_PIXELS)
        {
            __builtin_trap();
        }
        std::vector<std::uint8_t> pixels;
        for (int frame = 0; frame < 64; ++frame)
        {
            const VideoDecoder::eRead read = decoder.Next();
            if (read == VideoDecoder::eRead::END && frame < 32)
            {
                decoder.Rewind();
                continue;
            }
            if (read != VideoDecoder::eRead::FRAME)
            {
                break;
            }
            decoder.ToRgba(pixels);
        }
    }
    std::remove(path.c_str());
    return 0;
}
