/*
 * Ties one audio source to the sound switch of the audio manager. Start looks up both, registers
 * with the manager and applies the switch, and OnEnable applies it again whenever the object comes
 * back. The setters act on the source directly and do nothing until Start has found it.
 */
#include "interface/audio/cIngameSound.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "interface/audio/cAudioManager.h"

void cIngameSound::Start()
{
    m_AudioManager = Main::AudioManager;
    if (m_AudioManager != nullptr)
    {
        m_AudioManager->RegisterInGameSound(this);
    }
    m_AudioSource = GetGameObject()->GetComponent<AudioSource>();
    ApplySoundSwitch();
}

void cIngameSound::OnEnable()
{
    ApplySoundSwitch();
}

void cIngameSound::OnDestroy()
{
    // The manager keeps a list of these; a destroyed one must not stay in it.
    if (m_AudioManager != nullptr && Main::AudioManager == m_AudioManager)
    {
        // The stored pointer is used only while it is still the current manager, so one that was
        // replaced or cleared is not called.
        m_AudioManager->UnregisterInGameSound(this);
    }
}

// A source that is already playing is left alone, so enabling the object again does not restart
// its loop.
void cIngameSound::ApplySoundSwitch()
{
    if (m_AudioSource == nullptr || m_AudioManager == nullptr || !m_AudioSource->IsActiveAndEnabled())
    {
        return;
    }
    if (!m_AudioManager->IsAudioEnabled())
    {
        m_AudioSource->Stop();
    }
    else if (!m_AudioSource->IsPlaying() && m_bAutoPlay)
    {
        m_AudioSource->Play();
    }
}

void cIngameSound::SetSoundEnabled(bool enabled)
{
    if (m_AudioSource == nullptr)
    {
        return;
    }
    if (!enabled)
    {
        m_AudioSource->Stop();
    }
    else if (m_bAutoPlay)
    {
        m_AudioSource->Play();
    }
}

void cIngameSound::SetSoundPaused(bool paused)
{
    if (m_AudioSource == nullptr)
    {
        return;
    }
    if (paused)
    {
        m_AudioSource->Pause();
    }
    else
    {
        m_AudioSource->UnPause();
    }
}

void cIngameSound::UpdateAudioClip(std::shared_ptr<const AudioClip> clip)
{
    if (m_AudioSource != nullptr)
    {
        m_AudioSource->SetClip(std::move(clip));
    }
}
