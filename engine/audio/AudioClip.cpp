/*
 * Builds clips in two ways: with their samples at hand, or with a maker that runs on the first
 * call to Samples. Load picks the reader by file ending, sending JSON descriptions to AudioSynth
 * and everything else to FromWav. FromWav first walks the chunks to find the format and the data,
 * then checks the format as a whole, and last converts each sample to 16 bits and passes them to
 * FromSamples. A file that is refused gives a log line and a null pointer, so callers must check
 * the result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/audio/AudioSynth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 192000;
// Format tags as a WAV file stores them; the extensible one means the real tag sits further on in
// the format chunk.
constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Puts the number together from little-endian bytes, so the result does not depend on the
// machine's byte order or on alignment. It checks no bounds: the caller must have four bytes from
// that position on.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Compares exactly four bytes, so tags shorter than that carry a trailing space, as "fmt " does.
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Infinite and NaN input becomes silence, and the rest is held to -1 to 1 before scaling, so the
// cast cannot overflow. For example, 0.5 gives 16384 and -3 gives -32767.
std::int16_t ToSample(float v)
{
    v = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// The format chunk's fields, with the sizes and the rate widened to int for the checks that
// follow.
struct Format
{
    std::uint16_t m_iTag = 0;
    int m_iChannels = 0;
    int m_iRate = 0;
    int m_iBits = 0;
    int m_iBlockAlign = 0;
};
} // namespace

// Out-of-range rates and channel counts are clamped here, not refused; a caller that wants an
// error must check first, as FromWav does.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples)
{
    auto clip = std::make_shared<AudioClip>();
    clip->m_sName = std::move(name);
    clip->m_iSampleRate = std::clamp(sampleRate, MIN_RATE, MAX_RATE);
    clip->m_iChannels = std::clamp(channels, 1, 2);
    clip->m_Samples = std::move(samples);
    // Drops an incomplete last frame, so 7 stereo samples become 6 and the clip has 3 frames.
    clip->m_Samples.resize(clip->m_Samples.size() -
                           clip->m_Samples.size() % static_cast<std::size_t>(clip->m_iChannels));
    clip->m_iFrames = clip->m_Samples.size() / static_cast<std::size_t>(clip->m_iChannels);
    return clip;
}

// Stores the frame count now, so FrameCount and Length answer without running the maker.
std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::size_t frames,
                                               SampleMaker maker)
{
    auto clip = std::make_shared<AudioClip>();
    clip->m_sName = std::move(name);
    clip->m_iSampleRate = std::clamp(sampleRate, MIN_RATE, MAX_RATE);
    clip->m_iChannels = 1;
    clip->m_iFrames = frames;
    clip->m_Maker = std::move(maker);
    return clip;
}

// Several threads may ask at once: one runs the maker while the others wait for it. The vector is
// not touched again afterwards, so the returned reference holds for the clip's lifetime. A clip
// from FromSamples has no maker and passes straight through.
const std::vector<std::int16_t>& AudioClip::Samples() const
{
    std::call_once(m_Made,
                   [this]()
                   {
                       if (m_Maker)
                       {
                           m_Samples = m_Maker();
                           // Length was promised from the frame count, so the samples are made to
                           // match it whatever the maker returned.
                           m_Samples.resize(m_iFrames * static_cast<std::size_t>(m_iChannels), 0);
                           // Frees whatever the maker captured, such as a synthesiser score.
                           m_Maker = nullptr;
                       }
                   });
    return m_Samples;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name)
{
    // Refers to the name without copying it, so the name may be moved away only once no failure
    // can follow.
    auto fail = [&name](const char* why) -> std::shared_ptr<AudioClip>
    {
        Log::Error("Sound '{}' is not a playable WAV file: {}", name, why);
        return nullptr;
    };
    if (bytes.size() > MAX_FILE_BYTES)
    {
        return fail("too large");
    }
    // The size field at byte 4 is not read; the walk below relies on the real number of bytes.
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
    {
        return fail("no RIFF/WAVE header");
    }
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // Each chunk has an 8-byte header of tag and size. Chunks with other tags are stepped over,
    // and the format may come before or after the data, since nothing is judged until the walk
    // ends.
    while (at + 8 <= bytes.size())
    {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        // A data chunk may claim more than the file holds (a stream cut short): take what is there.
        const std::size_t length = std::min<std::size_t>(size, available);
        if (Tag(bytes, at, "fmt "))
        {
            if (length < 16)
            {
                return fail("short format chunk");
            }
            Format f;
            f.m_iTag = U16(bytes, body);
            f.m_iChannels = U16(bytes, body + 2);
            // Capped before the cast, so a huge rate stays positive and is refused by the range
            // check below.
            f.m_iRate = static_cast<int>(std::min<std::uint32_t>(U32(bytes, body + 4), 0x7FFFFFFF));
            f.m_iBlockAlign = U16(bytes, body + 12);
            f.m_iBits = U16(bytes, body + 14);
            if (f.m_iTag == FORMAT_EXTENSIBLE)
            {
                if (length < 40)
                {
                    return fail("short extensible format chunk");
                }
                f.m_iTag = U16(bytes, body + 24); // the sub-format's first two bytes name it
            }
            format = f;
        }
        else if (Tag(bytes, at, "data") && !haveData)
        {
            data = bytes.subspan(body, length);
            haveData = true;
        }
        // The chunk runs past the end of the file, so nothing can follow it.
        if (size > available)
        {
            break;
        }
        // A chunk at byte 12 with size 5 has its body at 20, so the next one starts at 26.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    if (!format)
    {
        return fail("no format chunk");
    }
    if (!haveData)
    {
        return fail("no data chunk");
    }
    const Format& f = *format;
    if (f.m_iChannels < 1 || f.m_iChannels > 2)
    {
        return fail("only mono and stereo are supported");
    }
    if (f.m_iRate < MIN_RATE || f.m_iRate > MAX_RATE)
    {
        return fail("unsupported sample rate");
    }
    const bool pcm =
        f.m_iTag == FORMAT_PCM && (f.m_iBits == 8 || f.m_iBits == 16 || f.m_iBits == 24 || f.m_iBits == 32);
    const bool flt = f.m_iTag == FORMAT_FLOAT && f.m_iBits == 32;
    if (!pcm && !flt)
    {
        return fail("unsupported sample format");
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(f.m_iBits / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(f.m_iChannels);
    // A block size of 0 is let through; any other value must agree with the channels and bits, or
    // the samples would be read at wrong positions.
    if (f.m_iBlockAlign != 0 && static_cast<std::size_t>(f.m_iBlockAlign) != frameBytes)
    {
        return fail("inconsistent block size");
    }
    // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames. The divisor
    // cannot be zero after the checks above, and each read in the loop below stays inside the
    // data.
    const std::size_t frames = data.size() / frameBytes;
    if (static_cast<float>(frames) / static_cast<float>(f.m_iRate) > MAX_SECONDS)
    {
        return fail("too long");
    }

    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(f.m_iChannels));
    const std::size_t count = frames * static_cast<std::size_t>(f.m_iChannels);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t p = i * bytesPerSample;
        std::int16_t s = 0;
        if (flt)
        {
            float v = 0.0f;
            const std::uint32_t raw = U32(data, p);
            // Copies the bit pattern; a cast from the integer would convert its value instead.
            std::memcpy(&v, &raw, sizeof v);
            s = ToSample(v);
        }
        else if (f.m_iBits == 8)
        {
            // Moves the middle value 128 to 0, so 0 becomes -32768 and 255 becomes 32512.
            s = static_cast<std::int16_t>((static_cast<int>(data[p]) - 128) * 256); // unsigned
        }
        else
        {
            // Signed little-endian; keep the top 16 bits.
            s = static_cast<std::int16_t>(data[p + bytesPerSample - 2] | (data[p + bytesPerSample - 1] << 8));
        }
        samples.push_back(s);
    }
    return FromSamples(std::move(name), f.m_iRate, f.m_iChannels, std::move(samples));
}

// The ending is compared with case, so ".JSON" is read as a WAV file.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path)
{
    auto ends = [&path](std::string_view suffix)
    {
        return path.size() >= suffix.size() &&
               path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // The clip is named after the file, ending included: "sfx/click.wav" gives "click.wav".
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (ends(".json"))
    {
        auto text = Files::ReadText(path, 1u << 20);
        if (!text)
        {
            Log::Error("Sound file '{}' could not be read", path);
            return nullptr;
        }
        nlohmann::json json;
        std::string error;
        if (!Json::Parse(*text, json, error))
        {
            Log::Error("Sound file '{}' is not valid JSON", path);
            return nullptr;
        }
        return AudioSynth::FromJson(json, std::move(name));
    }
    auto bytes = Files::ReadBytes(path, MAX_FILE_BYTES);
    if (!bytes)
    {
        Log::Error("Sound file '{}' could not be read (missing or larger than {} bytes)", path,
                   MAX_FILE_BYTES);
        return nullptr;
    }
    return FromWav(*bytes, std::move(name));
}
