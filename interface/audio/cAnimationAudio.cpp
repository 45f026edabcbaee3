/*
 * Turns a character's animation events into sounds: OnAnimationEvent matches the event's function
 * name and hands its integer, cast to an enum, to PlaySound or PlaySoundGroup, which ask the audio
 * manager held in Main. Without an audio manager nothing is played, and events with other names
 * are ignored.
 */
#include "interface/audio/cAnimationAudio.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "floor/customers/cCharacter.h"

void cAnimationAudio::PlaySound(cAudioManager::eSound sound)
{
    cAudioManager* audio = Main::AudioManager;
    if (audio == nullptr)
    {
        return;
    }
    // Without a game manager the footstep volumes below fall back to 1.0, which leaves the sound's
    // table volume unchanged.
    const cGameplayConfiguration* config =
        Main::GameManager != nullptr ? &Main::GameManager->m_Configuration : nullptr;
    if (m_bIsCustomer)
    {
        // A z exactly at the exit position counts as outside too.
        if (m_Character == nullptr ||
            m_Character->GetGameObject()->WorldPosition().z <= m_Character->m_ExitPosition)
        {
            return; // outside the shop
        }
        audio->TryPlaySound(sound, std::nullopt, true, true, 1.0f,
                            config != nullptr ? config->m_fCustomerFootstepVolume : 1.0f);
        return;
    }
    if (m_bIsWaitress)
    {
        audio->TryPlaySound(sound, std::nullopt, true, true, 1.0f,
                            config != nullptr ? config->m_fWaitressFootstepVolume : 1.0f);
        return;
    }
    audio->TryPlaySound(sound);
}

void cAnimationAudio::PlaySoundGroup(cAudioManager::eGroup group)
{
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlayGroupSound(group);
    }
}

void cAnimationAudio::OnAnimationEvent(const AnimationEvent& event)
{
    if (event.m_sFunction == "PlaySound")
    {
        PlaySound(static_cast<cAudioManager::eSound>(event.m_iInt));
    }
    else if (event.m_sFunction == "PlaySoundGroup")
    {
        PlaySoundGroup(static_cast<cAudioManager::eGroup>(event.m_iInt));
    }
}
