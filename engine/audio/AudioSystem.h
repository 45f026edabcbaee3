#pragma once
// The engine's sound service: one back end (silent until a device is opened), a fixed set of
// voices handed to audio sources, and the rules of playback that do not depend on the back end:
//   - a start takes effect at the next audio step (the start of the next frame), with the loop
//     flag, volume and pitch the voice has then, so a sound set up over several calls starts as
//     set up; a delay counts from there;
//   - a voice is playing from the start call until its clip ends or it is stopped, and not while
//     it is paused on its own; while all output is paused it still counts as playing;
//   - fades and delays run on real (unscaled) frame time and stand still while output is paused;
//   - the listener volume (master) scales every voice that does not ignore it.
// The audio step runs once per frame from a frame-start hook of the world, installed on first use.

#include "engine/audio/IAudioBackend.h"

#include <memory>
#include <vector>

class SilentBackend;

class AudioSystem
{
public:
    static constexpr int DEFAULT_VOICES = 64;

    static AudioSystem& Get();
    // Back to a fresh silent back end with every voice free (tests, restart). The window build
    // calls it before shutting SDL down, so the device closes while SDL is still up.
    static void Reset();

    // Replaces the back end (stopping everything); falls back to silent when it does not open.
    bool UseBackend(std::unique_ptr<IAudioBackend> backend, int voices = DEFAULT_VOICES);
    IAudioBackend& Backend() { return *m_Backend; }
    // The back end when it is the silent one, else none.
    SilentBackend* Silent();
    // Changes when Reset or UseBackend frees every voice (sources then take a new one).
    long long Generation() const { return m_iGeneration; }

    // Voices. AcquireVoice gives -1 (with a log line) when every voice is taken.
    int AcquireVoice();
    void ReleaseVoice(int voice);
    int VoiceCount() const { return static_cast<int>(m_Voices.size()); }
    int FreeVoiceCount() const;

    void Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, float pitch = 1.0f,
              float delay = 0.0f);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    // Lowers the volume to silence over some seconds of real time, then stops.
    void FadeOut(int voice, float seconds);
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);
    // Read when the voice next starts.
    void SetLoop(int voice, bool loop);
    void SetIgnoreListenerVolume(int voice, bool ignore);
    bool IsPlaying(int voice) const;
    bool IsPaused(int voice) const;
    bool IsFading(int voice) const;
    // Seconds into the clip.
    float Position(int voice) const;
    const AudioClip* ClipOf(int voice) const;
    // Stops every voice playing a clip and lets the back end free what it kept for it (a clip
    // loaded for a while, such as an ambient loop, is unloaded this way).
    void Unload(const AudioClip* clip);

    // The switch that pauses all output.
    void SetPauseAll(bool paused);
    bool IsPausedAll() const { return m_bPausedAll; }
    void SetMasterVolume(float volume);
    float MasterVolume() const { return m_fMasterVolume; }

    // One audio step of this many real seconds (the frame hook calls it).
    void Update(float seconds);

private:
    enum class eState
    {
        IDLE,
        SCHEDULED,
        PLAYING,
    };

    struct Voice
    {
        bool m_bAllocated = false;
        std::shared_ptr<const AudioClip> m_Clip;
        float m_fVolume = 1.0f;
        float m_fPitch = 1.0f;
        bool m_bLoop = false;
        bool m_bIgnoreListenerVolume = false;
        eState m_State = eState::IDLE;
        float m_fDelay = 0.0f;
        bool m_bDelayRunning = false;
        bool m_bPaused = false;
        float m_fPosition = 0.0f;
        float m_fFadeTotal = 0.0f;
        float m_fFadeLeft = 0.0f;
        float m_fSentVolume = -1.0f;
    };

    AudioSystem();
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(m_Voices.size()); }
    float EffectiveVolume(const Voice& v) const;
    // Every change of a voice's state goes through here, so that m_Sounding stays its list.
    void SetState(std::size_t voice, eState state);
    void ResetSounding();
    void InstallHook();

    std::unique_ptr<IAudioBackend> m_Backend;
    std::vector<Voice> m_Voices;
    // The voices that are not idle (scheduled or playing, paused or not), in ascending order: a step
    // passes only these, most frames one or two of the many voices.
    std::vector<int> m_Sounding;
    std::vector<int> m_Passing; // the list as the step began, kept so that a step allocates nothing
    bool m_bPausedAll = false;
    float m_fMasterVolume = 1.0f;
    long long m_iGeneration = 1;
    bool m_bHookInstalled = false;
    bool m_bWarnedFull = false;
};
