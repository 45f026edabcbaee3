/*
 * Asks the audio manager for m_SFX on every enable, unless unset.
 */
#include "interface/audio/cPlaySFXOnEnable.h"

#include "core/Main.h"

void cPlaySFXOnEnable::OnEnable()
{
    if (m_SFX != cAudioManager::eSound::NOT_SET && Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(m_SFX);
    }
}
