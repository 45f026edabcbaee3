// The cost of one video frame on the game's thread: decoding a title-panel sized frame and turning it
// into RGBA for its texture, against only walking the file's frames as a headless run does. The
// video is made by the ffmpeg tool in a temporary folder; without the tool the benchmark is skipped.
#include "engine/Log.h"
#include "engine/video/VideoDecoder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A 4-second 480x270 video at 30 frames a second, made once per run and removed at exit.
struct BenchVideo
{
    std::string m_sPath; // empty when it could not be made

    BenchVideo()
    {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            fmt::format("cakeshop-bench-video-{}.mp4", static_cast<long>(::getpid()));
        const std::string command = fmt::format("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                                "'testsrc=size=480x270:rate=30' -t 4 -pix_fmt yuv420p '{}'",
                                                file.string());
        if (std::system(command.c_str()) == 0)
        {
            m_sPath = file.string();
        }
    }
    ~BenchVideo()
    {
        std::error_code ec;
        std::filesystem::remove(m_sPath, ec);
    }
    BenchVideo(const BenchVideo&) = delete;
    BenchVideo& operator=(const BenchVideo&) = delete;
};

const std::string& PanelVideo()
{
    static const BenchVideo video;
    return video.m_sPath;
}

void Frames(benchmark::State& state, bool decode)
{
    Log::SetEcho(false);
    if (PanelVideo().empty())
    {
        state.SkipWithError("the ffmpeg tool is not installed");
        return;
    }
    VideoDecoder decoder;
    if (!decoder.Open(PanelVideo(), decode))
    {
        state.SkipWithError(decoder.Error().c_str());
        return;
    }
    std::vector<std::uint8_t> pixels;
    for (auto _ : state)
    {
        if (decoder.Next() != VideoDecoder::eRead::FRAME)
        {
            decoder.Rewind();
            decoder.Next();
        }
        if (decode)
        {
            decoder.ToRgba(pixels);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_VideoFrameDecodedToRgba(benchmark::State& state)
{
    Frames(state, true);
}
BENCHMARK(BM_VideoFrameDecodedToRgba);

void BM_VideoFrameCounted(benchmark::State& state)
{
    Frames(state, false);
}
BENCHMARK(BM_VideoFrameCounted);
} // namespace
