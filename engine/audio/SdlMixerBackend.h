#pragma once
// The real sound output through SDL_mixer: one mixer channel per voice. Opening it starts SDL's
// audio subsystem (and stops it again on close when it was the one to start it); it is opened only
// when a window or sound is wanted, never in headless runs. Each clip is converted once to the
// device's format when it is first played and kept until the back end closes. The mixer has no
// pitch control: pitch is ignored here.

#include "engine/audio/IAudioBackend.h"

#include <unordered_map>
#include <vector>

struct Mix_Chunk;

class SdlMixerBackend : public IAudioBackend
{
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool Open(int voices) override;
    void Close() override;
    int VoiceCount() const override { return m_iVoices; }
    const char* Name() const override { return "sdl_mixer"; }

    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
               float pitch) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void SetPauseAll(bool paused) override;
    bool IsActive(int voice) const override;

    // Frees a clip's converted copy (halting any voice still playing it).
    void Forget(const AudioClip* clip) override;

private:
    struct Converted
    {
        std::shared_ptr<const AudioClip> m_Clip;
        std::vector<std::uint8_t> m_Data;
        Mix_Chunk* m_Chunk = nullptr;
    };

    bool Valid(int voice) const { return m_bOpen && voice >= 0 && voice < m_iVoices; }
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    bool m_bOpen = false;
    bool m_bStartedAudio = false;
    bool m_bPausedAll = false;
    int m_iVoices = 0;
    int m_iFrequency = 44100;
    std::uint16_t m_iFormat = 0;
    int m_iChannels = 2;
    std::vector<char> m_Paused;
    std::unordered_map<const AudioClip*, Converted> m_Converted;
};
