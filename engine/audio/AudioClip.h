#pragma once
// A sound in memory: 16-bit PCM samples (mono or stereo, interleaved) at a sample rate. Clips come
// from WAV files (8-, 16-, 24- or 32-bit PCM, or 32-bit float; mono or stereo) or are made by the
// synthesiser. Clips are shared and never change once made; a synthesised clip works out its
// samples the first time they are asked for (a run without a sound device never asks), its length
// is known from the start.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class AudioClip
{
public:
    // Files larger than this, or longer than MAX_SECONDS, are refused.
    static constexpr std::size_t MAX_FILE_BYTES = 32u << 20;
    static constexpr float MAX_SECONDS = 600.0f;

    using SampleMaker = std::function<std::vector<std::int16_t>()>;

    std::string m_sName;
    int m_iSampleRate = 44100;
    int m_iChannels = 1;

    std::size_t FrameCount() const { return m_iFrames; }
    // Seconds.
    float Length() const
    {
        return m_iSampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(m_iSampleRate)
                                 : 0.0f;
    }
    // The interleaved samples, FrameCount() × channels of them (made now for a synthesised clip).
    const std::vector<std::int16_t>& Samples() const;

    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);
    // A mono clip of that many frames whose samples the maker gives when first asked for; a maker
    // that gives another count is padded with silence or cut to it.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, std::size_t frames,
                                               SampleMaker maker);
    // Reads a WAV file's bytes; none, with an error line, when they are not a WAV this can play.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
    // Loads a ".wav" file, or a ".json" synthesiser description (see AudioSynth).
    static std::shared_ptr<AudioClip> Load(const std::string& path);

private:
    std::size_t m_iFrames = 0;
    mutable std::once_flag m_Made;
    mutable SampleMaker m_Maker;
    mutable std::vector<std::int16_t> m_Samples;
};
