#pragma once
// The ear of the scene. Its static switches act on all output: pausing it pauses every sound
// (adverts with sound do this), and its volume scales every source that does not ignore it.

#include "engine/Component.h"

class AudioListener : public Component
{
public:
    static void SetPause(bool paused);
    static bool IsPaused();
    static void SetVolume(float volume);
    static float Volume();
};
