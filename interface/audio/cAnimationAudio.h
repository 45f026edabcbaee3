#pragma once
// Sounds played from animation events of a character: "PlaySound" (the event's whole number is the
// eSound) and "PlaySoundGroup" (the eGroup). Customers' footsteps are heard only inside the shop
// (in front of the exit) and at the configured footstep volume; the waitress's at hers.

#include "engine/Component.h"
#include "engine/anim/AnimationEvent.h"
#include "interface/audio/cAudioManager.h"

class cCharacter;

class cAnimationAudio : public Component, public IAnimationEventReceiver
{
public:
    bool m_bIsCustomer = false;
    bool m_bIsWaitress = false;
    cCharacter* m_Character = nullptr;

    void PlaySound(cAudioManager::eSound sound);
    void PlaySoundGroup(cAudioManager::eGroup group);
    void OnAnimationEvent(const AnimationEvent& event) override;
};
