#include "engine/audio/AudioSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/SilentBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class AudioSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        AudioSystem::Get().UseBackend(std::make_unique<SilentBackend>(), 8);
        m_Scene = World::Get().CreateScene("Audio");
        m_Clip = AudioSynth::Tone("beep", 440.0f, 0.5f);
        m_Music = AudioSynth::Tone("theme", 220.0f, 2.0f);
    }
    void TearDown() override
    {
        World::Reset();
        AudioSystem::Reset();
    }

    AudioSource* MakeSource(const std::string& name)
    {
        auto* source = m_Scene->CreateObject(name)->AddComponent<AudioSource>();
        source->SetClip(m_Clip);
        return source;
    }
    static SilentBackend& Silent() { return *AudioSystem::Get().Silent(); }
    static void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(dt);
        }
    }

    Scene* m_Scene = nullptr;
    std::shared_ptr<AudioClip> m_Clip;
    std::shared_ptr<AudioClip> m_Music;
};

TEST_F(AudioSystemTest, ASoundPlaysForItsLengthThenEnds)
{
    AudioSource* source = MakeSource("a");
    ASSERT_GE(source->Voice(), 0);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()); // playing from the call, heard from the next frame
    EXPECT_FALSE(Silent().IsActive(source->Voice()));
    Frames(1);
    EXPECT_TRUE(Silent().IsActive(source->Voice()));
    ASSERT_EQ(Silent().History().size(), 1u);
    EXPECT_EQ(Silent().History()[0].m_Clip->m_sName, "beep");
    EXPECT_NEAR(Silent().History()[0].m_Clip->Length(), 0.5f, 1e-3f);
    Frames(4);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSystemTest, LoopFlagAndVolumeSetAfterPlayApplyToTheStart)
{
    // The game's channel code plays first and sets the loop flag after; both reach the start.
    AudioSource* source = MakeSource("loop");
    source->Play();
    source->SetLoop(true);
    source->SetVolume(0.25f);
    Frames(1);
    const SilentBackend::Voice& v = Silent().GetVoice(source->Voice());
    EXPECT_TRUE(v.m_bLoop);
    EXPECT_FLOAT_EQ(v.m_fVolume, 0.25f);
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(Silent().IsActive(source->Voice()));
}

TEST_F(AudioSystemTest, ChannelsRunOut)
{
    std::vector<AudioSource*> sources;
    Log::Capture log;
    for (int i = 0; i < 9; ++i)
    {
        sources.push_back(MakeSource("s" + std::to_string(i)));
    }
    EXPECT_EQ(AudioSystem::Get().FreeVoiceCount(), 0);
    EXPECT_EQ(sources.back()->Voice(), -1);
    EXPECT_EQ(log.Count("all 8 voices are taken"), 1);
    for (AudioSource* s : sources)
    {
        s->Play();
    }
    Frames(1);
    EXPECT_EQ(Silent().AudibleCount(), 8);
    EXPECT_FALSE(sources.back()->IsPlaying());

    // A destroyed source gives its voice back.
    GameObject::Destroy(sources.front()->GetGameObject());
    Frames(1);
    EXPECT_EQ(AudioSystem::Get().FreeVoiceCount(), 1);
    AudioSource* late = MakeSource("late");
    EXPECT_GE(late->Voice(), 0);
}

TEST_F(AudioSystemTest, FadeOutLowersTheVolumeThenStops)
{
    AudioSource* source = MakeSource("music");
    source->SetClip(m_Music);
    source->Play();
    Frames(1);
    source->FadeOut(0.4f);
    Frames(1);
    EXPECT_NEAR(Silent().GetVoice(source->Voice()).m_fVolume, 0.75f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(Silent().GetVoice(source->Voice()).m_fVolume, 0.25f, 1e-4f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(Silent().IsActive(source->Voice()));
    // A new start plays at full volume again.
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(Silent().GetVoice(source->Voice()).m_fVolume, 1.0f);
}

TEST_F(AudioSystemTest, PauseAllHoldsEverythingUntilResumed)
{
    AudioSource* music = MakeSource("music");
    music->SetClip(m_Music);
    music->Play();
    AudioSource* delayed = MakeSource("delayed");
    Frames(2);
    delayed->PlayDelayed(0.3f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(Silent().IsPausedAll());
    Frames(10);
    // Nothing moved: no time heard, the delay did not run, yet both still count as playing.
    EXPECT_NEAR(music->Time(), 0.1f, 1e-4f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(delayed->IsPlaying());
    EXPECT_FALSE(Silent().IsActive(delayed->Voice()));
    EXPECT_EQ(Silent().AudibleCount(), 0);

    AudioListener::SetPause(false);
    Frames(3);
    EXPECT_FALSE(Silent().IsActive(delayed->Voice()));
    Frames(1);
    EXPECT_TRUE(Silent().IsActive(delayed->Voice()));
    EXPECT_NEAR(music->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioSystemTest, PausingOneSourceAndSwitchingItOff)
{
    AudioSource* source = MakeSource("sfx");
    source->SetClip(m_Music);
    source->Play();
    Frames(2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Silent().GetVoice(source->Voice()).m_bPaused);
    Frames(5);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4f);
    // Resuming all output leaves a source paused on its own alone.
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    EXPECT_TRUE(Silent().GetVoice(source->Voice()).m_bPaused);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Silent().IsActive(source->Voice()));
}

TEST_F(AudioSystemTest, ListenerVolumeScalesAllButSourcesThatIgnoreIt)
{
    AudioSource* sfx = MakeSource("sfx");
    AudioSource* music = MakeSource("music");
    music->SetIgnoreListenerVolume(true);
    sfx->Play();
    music->Play();
    AudioListener::SetVolume(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Silent().GetVoice(sfx->Voice()).m_fVolume, 0.5f);
    EXPECT_FLOAT_EQ(Silent().GetVoice(music->Voice()).m_fVolume, 1.0f);
    music->SetVolume(0.3f); // a cross-fade step reaches the output on the next frame
    Frames(1);
    EXPECT_FLOAT_EQ(Silent().GetVoice(music->Voice()).m_fVolume, 0.3f);
}

TEST_F(AudioSystemTest, ABackEndThatDoesNotOpenFallsBackToSilence)
{
    struct Broken : SilentBackend
    {
        bool Open(int) override { return false; }
        const char* Name() const override { return "broken"; }
    };
    Log::Capture log;
    EXPECT_FALSE(AudioSystem::Get().UseBackend(std::make_unique<Broken>(), 4));
    EXPECT_TRUE(log.Contains("back end 'broken' did not open"));
    ASSERT_NE(AudioSystem::Get().Silent(), nullptr);
    EXPECT_EQ(AudioSystem::Get().VoiceCount(), 4);
}

// A step attends to the voices that sound, wherever they lie among the voices and in whatever order
// they start and stop: delayed starts, ends, fades, voice changes and a voice given back and taken
// again all keep their timing, and a voice that went quiet is not touched again.
TEST_F(AudioSystemTest, EveryVoiceThatSoundsKeepsItsTimingWhateverItsPlace)
{
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i)
    {
        sources.push_back(MakeSource("v" + std::to_string(i)));
    }
    AudioSource* last = sources[7];
    AudioSource* first = sources[0];
    AudioSource* middle = sources[4];
    last->SetClip(m_Music);
    last->Play();
    middle->PlayDelayed(0.25f);
    Frames(1);
    EXPECT_TRUE(Silent().IsActive(last->Voice()));
    EXPECT_FALSE(Silent().IsActive(middle->Voice()));
    first->Play();
    Frames(2);
    EXPECT_FALSE(Silent().IsActive(middle->Voice()));
    EXPECT_TRUE(Silent().IsActive(first->Voice()));
    EXPECT_NEAR(last->Time(), 0.2f, 1e-4f);
    Frames(1);
    EXPECT_TRUE(Silent().IsActive(middle->Voice())); // its delay ran out on the fourth frame
    last->FadeOut(0.15f);
    Frames(2);
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_FALSE(Silent().IsActive(last->Voice()));
    EXPECT_TRUE(first->IsPlaying());
    Frames(1); // the beep of the first ends after its 0.5 s
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(middle->IsPlaying());
    middle->SetVolume(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Silent().GetVoice(middle->Voice()).m_fVolume, 0.5f);

    // The last voice given back while quiet and taken again by a new source plays from the start.
    const int voice = last->Voice();
    GameObject::Destroy(last->GetGameObject());
    Frames(1);
    AudioSource* again = MakeSource("again");
    EXPECT_EQ(again->Voice(), voice);
    EXPECT_FALSE(again->IsPlaying());
    again->Play();
    Frames(2);
    EXPECT_TRUE(again->IsPlaying());
    EXPECT_NEAR(again->Time(), 0.1f, 1e-4f);
    middle->Stop();
    again->Stop();
    Frames(1);
    EXPECT_EQ(Silent().AudibleCount(), 0);
    EXPECT_FALSE(middle->IsPlaying());
}

// The history keeps exactly the last MAX_HISTORY starts, oldest first, however many came before,
// across the points where its older entries are dropped.
TEST(SilentBackendHistory, KeepsTheLastStartsInOrder)
{
    SilentBackend backend;
    ASSERT_TRUE(backend.Open(4));
    const std::shared_ptr<const AudioClip> clip = AudioSynth::Tone("beep", 440.0f, 0.5f);
    constexpr int MAX = static_cast<int>(SilentBackend::MAX_HISTORY);
    for (int started = 1; started <= 3 * MAX + 7; ++started)
    {
        backend.Start(started % 4, clip, 1.0f, started % 2 == 0, 1.0f);
        const auto history = backend.History();
        ASSERT_EQ(static_cast<int>(history.size()), std::min(started, MAX)) << started;
        EXPECT_EQ(history.back().m_iVoice, started % 4);
        EXPECT_EQ(history.back().m_bLoop, started % 2 == 0);
        // The oldest kept start is the one MAX starts back (or the first of all).
        const int oldest = std::max(1, started - MAX + 1);
        EXPECT_EQ(history.front().m_iVoice, oldest % 4) << started;
        EXPECT_EQ(history.front().m_bLoop, oldest % 2 == 0) << started;
    }
    backend.ClearHistory();
    EXPECT_TRUE(backend.History().empty());
    backend.Start(1, clip, 1.0f, false, 1.0f);
    EXPECT_EQ(backend.History().size(), 1u);
}

// A step moves every voice that sounds, whichever voices started, stopped or ended before it: each
// voice's time matches one kept by hand.
TEST(SilentBackendSteps, EveryActiveVoiceMovesWhereverItLies)
{
    SilentBackend backend;
    ASSERT_TRUE(backend.Open(8));
    const std::shared_ptr<const AudioClip> beep = AudioSynth::Tone("beep", 440.0f, 0.5f);
    const std::shared_ptr<const AudioClip> hum = AudioSynth::Tone("hum", 220.0f, 5.0f);
    std::vector<float> expected(8, 0.0f);
    auto step = [&](const char* when)
    {
        backend.Advance(0.1f);
        for (int i = 0; i < 8; ++i)
        {
            if (backend.IsActive(i))
            {
                expected[static_cast<std::size_t>(i)] += 0.1f;
            }
        }
        for (int i = 0; i < 8; ++i)
        {
            if (backend.IsActive(i))
            {
                EXPECT_FLOAT_EQ(backend.GetVoice(i).m_fElapsed, expected[static_cast<std::size_t>(i)])
                    << when << ", voice " << i;
            }
        }
    };
    auto start = [&](int voice, bool loop)
    {
        backend.Start(voice, loop ? hum : beep, 1.0f, loop, 1.0f);
        expected[static_cast<std::size_t>(voice)] = 0.0f;
    };
    start(6, true);
    step("one far down");
    start(1, false);
    step("one above it");
    start(3, false);
    step("one between");
    backend.Stop(6);
    step("the last stopped");
    start(7, true);
    step("one past the rest");
    for (int i = 0; i < 5; ++i)
    {
        step("the short ones ending");
    }
    EXPECT_FALSE(backend.IsActive(1));
    EXPECT_FALSE(backend.IsActive(3));
    start(0, false);
    step("the first after the others ended");
    EXPECT_TRUE(backend.IsActive(0));
    EXPECT_TRUE(backend.IsActive(7));
    EXPECT_NEAR(backend.GetVoice(7).m_fElapsed, 0.7f, 1e-4f);
}
