#pragma once
// A sound player on a scene object: one clip at a time on a voice of its own (taken when the
// component wakes, given back when it is destroyed). Switching the component or its object off
// stops it. Playback rules are the audio system's (see AudioSystem.h).

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>

class AudioSource : public Component
{
public:
    bool m_bPlayOnAwake = false;       // plays its clip whenever it is enabled
    bool m_bBypassReverbZones = false; // kept for the game's settings; there are no reverb zones

    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_Clip = std::move(clip); }
    float Volume() const { return m_fVolume; }
    void SetVolume(float volume);
    float Pitch() const { return m_fPitch; }
    void SetPitch(float pitch);
    bool Loop() const { return m_bLoop; }
    void SetLoop(bool loop);
    bool IgnoreListenerVolume() const { return m_bIgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    void FadeOut(float seconds);
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    // The voice it plays on, or -1 (every voice taken).
    int Voice() const { return m_iVoice; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool EnsureVoice();
    bool HasVoice() const;

    std::shared_ptr<const AudioClip> m_Clip;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    bool m_bLoop = false;
    bool m_bIgnoreListenerVolume = false;
    int m_iVoice = -1;
    long long m_iGeneration = 0;
};
