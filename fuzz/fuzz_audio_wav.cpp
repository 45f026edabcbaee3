// Feeds arbitrary bytes to the WAV reader: it must refuse or read them, never crash or overrun.
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    auto clip = AudioClip::FromWav({data, size}, "fuzz");
    if (clip != nullptr && clip->m_iChannels > 0)
    {
        volatile std::size_t frames = clip->FrameCount();
        (void)frames;
    }
    return 0;
}
