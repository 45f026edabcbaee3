#pragma once
// Plays one sound each time its object is switched on (a popup's sting, say).

#include "engine/Component.h"
#include "interface/audio/cAudioManager.h"

class cPlaySFXOnEnable : public Component
{
public:
    cAudioManager::eSound m_SFX = cAudioManager::eSound::NOT_SET;

    void OnEnable() override;
};
