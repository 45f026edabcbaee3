/*
 * Keeps the sound's settings and passes them to a voice borrowed from AudioSystem. Setters store
 * the value first and forward it only while a voice is held, so settings made earlier still reach
 * the voice when Play hands them over. Calls that need a voice do nothing without one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

// A voice number counts only within the generation it was taken in; after that changes, the old
// number is treated as no voice.
bool AudioSource::HasVoice() const
{
    return m_iVoice >= 0 && m_iGeneration == AudioSystem::Get().Generation();
}

// Returns false when no voice could be had; the next Play tries again.
bool AudioSource::EnsureVoice()
{
    if (HasVoice())
    {
        return true;
    }
    AudioSystem& audio = AudioSystem::Get();
    m_iVoice = audio.AcquireVoice();
    m_iGeneration = audio.Generation();
    if (m_iVoice < 0)
    {
        return false;
    }
    // Play passes volume, loop and pitch but not this flag, so a new voice must be told here.
    audio.SetIgnoreListenerVolume(m_iVoice, m_bIgnoreListenerVolume);
    return true;
}

void AudioSource::SetVolume(float volume)
{
    m_fVolume = volume;
    if (HasVoice())
    {
        AudioSystem::Get().SetVolume(m_iVoice, volume);
    }
}

// A pitch of 0 or less is ignored and the former one stays.
void AudioSource::SetPitch(float pitch)
{
    if (pitch <= 0.0f)
    {
        return;
    }
    m_fPitch = pitch;
    if (HasVoice())
    {
        AudioSystem::Get().SetPitch(m_iVoice, pitch);
    }
}

void AudioSource::SetLoop(bool loop)
{
    m_bLoop = loop;
    if (HasVoice())
    {
        AudioSystem::Get().SetLoop(m_iVoice, loop);
    }
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    m_bIgnoreListenerVolume = ignore;
    if (HasVoice())
    {
        AudioSystem::Get().SetIgnoreListenerVolume(m_iVoice, ignore);
    }
}

void AudioSource::Play()
{
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds)
{
    if (m_Clip == nullptr || !EnsureVoice())
    {
        return;
    }
    AudioSystem::Get().Play(m_iVoice, m_Clip, m_fVolume, m_bLoop, m_fPitch, seconds);
}

void AudioSource::Stop()
{
    if (HasVoice())
    {
        AudioSystem::Get().Stop(m_iVoice);
    }
}

void AudioSource::Pause()
{
    if (HasVoice())
    {
        AudioSystem::Get().Pause(m_iVoice);
    }
}

void AudioSource::UnPause()
{
    if (HasVoice())
    {
        AudioSystem::Get().Resume(m_iVoice);
    }
}

void AudioSource::FadeOut(float seconds)
{
    if (HasVoice())
    {
        AudioSystem::Get().FadeOut(m_iVoice, seconds);
    }
}

bool AudioSource::IsPlaying() const
{
    return HasVoice() && AudioSystem::Get().IsPlaying(m_iVoice);
}

float AudioSource::Time() const
{
    return HasVoice() ? AudioSystem::Get().Position(m_iVoice) : 0.0f;
}

void AudioSource::Awake()
{
    EnsureVoice();
}

void AudioSource::OnEnable()
{
    if (m_bPlayOnAwake)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    // Gives back only a voice of the current generation, since an outdated number is no longer
    // this source's to release.
    if (HasVoice())
    {
        AudioSystem::Get().ReleaseVoice(m_iVoice);
    }
    m_iVoice = -1;
}
