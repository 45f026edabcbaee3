#pragma once
// A back end that plays nothing but keeps, for each voice, what would be heard: the clip, its
// volume, loop flag and how far it has played; a clip that does not loop ends after its length
// (divided by its pitch). Tests and the headless driver read this state, and the list of clips
// started (the last MAX_HISTORY of them).

#include "engine/audio/IAudioBackend.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

class SilentBackend : public IAudioBackend
{
public:
    static constexpr std::size_t MAX_HISTORY = 256;

    struct Voice
    {
        std::shared_ptr<const AudioClip> m_Clip;
        float m_fVolume = 0.0f;
        bool m_bLoop = false;
        float m_fPitch = 1.0f;
        float m_fElapsed = 0.0f; // seconds of the clip heard
        bool m_bActive = false;
        bool m_bPaused = false;
    };

    struct Started
    {
        int m_iVoice = 0;
        std::shared_ptr<const AudioClip> m_Clip;
        bool m_bLoop = false;
    };

    bool Open(int voices) override;
    void Close() override;
    int VoiceCount() const override { return static_cast<int>(m_Voices.size()); }
    const char* Name() const override { return "silent"; }

    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
               float pitch) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void SetPauseAll(bool paused) override { m_bPausedAll = paused; }
    bool IsActive(int voice) const override;
    void Advance(float seconds) override;

    const Voice& GetVoice(int voice) const;
    bool IsPausedAll() const { return m_bPausedAll; }
    // The last MAX_HISTORY starts, oldest first.
    std::span<const Started> History() const
    {
        const std::size_t shown = std::min(m_History.size(), MAX_HISTORY);
        return std::span<const Started>(m_History).last(shown);
    }
    void ClearHistory() { m_History.clear(); }
    // Voices that would be heard now (active, not paused, output not paused).
    int AudibleCount() const;

private:
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(m_Voices.size()); }

    std::vector<Voice> m_Voices;
    // Every active voice lies in [m_iFirstInUse, m_iVoicesInUse): a step passes over the idle
    // voices at both ends of the list (a looping voice far down it often sounds alone).
    std::size_t m_iFirstInUse = 0;
    std::size_t m_iVoicesInUse = 0;
    // Up to twice MAX_HISTORY starts; the older half is dropped in one go when it fills, so a
    // start does not shift the whole list.
    std::vector<Started> m_History;
    bool m_bPausedAll = false;
};
