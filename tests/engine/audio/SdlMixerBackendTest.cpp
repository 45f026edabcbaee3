#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/AudioSynth.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The real mixer on SDL's dummy audio driver: no sound card needed, the mixer still runs.
TEST(SdlMixerBackendTest, PlaysStopsAndPausesOnTheDummyDevice)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerBackend backend;
    if (!backend.Open(4))
    {
        GTEST_SKIP() << "SDL dummy audio driver unavailable";
    }
    EXPECT_EQ(backend.VoiceCount(), 4);
    auto clip = AudioSynth::Tone("t", 440.0f, 2.0f);
    backend.Start(1, clip, 0.5f, false, 1.0f);
    EXPECT_TRUE(backend.IsActive(1));
    EXPECT_FALSE(backend.IsActive(0));
    backend.SetPauseAll(true);
    EXPECT_TRUE(backend.IsActive(1)); // paused still counts
    backend.SetPaused(1, true);
    backend.SetPauseAll(false);
    backend.SetPaused(1, false);
    backend.Stop(1);
    EXPECT_FALSE(backend.IsActive(1));
    backend.Start(7, clip, 1.0f, true, 1.0f); // no such voice: ignored
    backend.Close();
    EXPECT_EQ(backend.VoiceCount(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u); // it started the subsystem, so it stopped it
}
