/*
 * Passes each static call on to the one AudioSystem, so pause and volume are shared, not kept per
 * listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

void AudioListener::SetPause(bool paused)
{
    AudioSystem::Get().SetPauseAll(paused);
}

bool AudioListener::IsPaused()
{
    return AudioSystem::Get().IsPausedAll();
}

void AudioListener::SetVolume(float volume)
{
    AudioSystem::Get().SetMasterVolume(volume);
}

float AudioListener::Volume()
{
    return AudioSystem::Get().MasterVolume();
}
