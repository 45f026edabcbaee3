#pragma once
// A sound in memory: 16-bit PCM samples (mono or stereo, interleaved) at a sample rate. Clips come
// from WAV files (8-, 16-, 24- or 32-bit PCM, or 32-bit float; mono or stereo) or are made by the
// synthesiser. Clips are shared and never change once made.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip
{
public:
    // Files larger than this, or longer than MAX_SECONDS, are refused.
    static constexpr std::size_t MAX_FILE_BYTES = 32u << 20;
    static constexpr float MAX_SECONDS = 600.0f;

    std::string m_sName;
    int m_iSampleRate = 44100;
    int m_iChannels = 1;
    std::vector<std::int16_t> m_Samples;

    std::size_t FrameCount() const
    {
        return m_iChannels > 0 ? m_Samples.size() / static_cast<std::size_t>(m_iChannels) : 0;
    }
    // Seconds.
    float Length() const
    {
        return m_iSampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(m_iSampleRate)
                                 : 0.0f;
    }

    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);
    // Reads a WAV file's bytes; none, with an error line, when they are not a WAV this can play.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
    // Loads a ".wav" file, or a ".json" synthesiser description (see AudioSynth).
    static std::shared_ptr<AudioClip> Load(const std::string& path);
};
