#pragma once
// What plays the sound: a fixed set of voices, each playing one clip at a time. The audio system
// decides what plays where and when; a back end only carries it out. Two back ends exist: SDL_mixer
// (a real device) and a silent one (headless runs and tests) that only keeps count of what would
// be heard.

#include "engine/audio/AudioClip.h"

#include <memory>

class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;

    // Opens the output with this many voices; false (with a log line) when it cannot.
    virtual bool Open(int voices) = 0;
    virtual void Close() = 0;
    virtual int VoiceCount() const = 0;
    virtual const char* Name() const = 0;

    // Starts a clip on a voice from its beginning (replacing what the voice played).
    virtual void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                       float pitch) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // The switch that pauses all output (and resumes it, leaving paused voices paused).
    virtual void SetPauseAll(bool paused) = 0;
    // The voice holds a started clip that has neither ended nor been stopped (paused counts).
    virtual bool IsActive(int voice) const = 0;
    // Real time passes (back ends that count time themselves; a device counts its own).
    virtual void Advance(float /*seconds*/) {}
    // Drops anything kept for a clip that will not be played again (after it has stopped).
    virtual void Forget(const AudioClip* /*clip*/) {}
};
