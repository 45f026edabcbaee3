#pragma once
// An audio source placed in the scene (a loop on the shop floor, say) that follows the player's
// sound switch: it stops while sounds are off and, with auto play, starts again when they come back.
// It registers with the audio manager on its first frame, which also pauses it with the in-game
// sounds.

#include "engine/Component.h"

#include <memory>

class AudioClip;
class AudioSource;
class cAudioManager;

class cIngameSound : public Component
{
public:
    AudioSource* m_AudioSource = nullptr;
    cAudioManager* m_AudioManager = nullptr;
    bool m_bAutoPlay = true;

    // Sounds switched on or off: stops the source, or starts it when it plays by itself.
    void SetSoundEnabled(bool enabled);
    void SetSoundPaused(bool paused);
    void UpdateAudioClip(std::shared_ptr<const AudioClip> clip);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ApplySoundSwitch();
};
