/*
 * Drives cAudioManager through a real scene and checks which channel each sound lands on, how
 * music fades, and how the sound, music and pause switches act. The fixture puts in a silent
 * backend that records voice starts, so the tests can compare the manager's own view with what
 * would have been heard. Time moves only when a test runs frames, so volumes and end times follow
 * from frame count times step. Channels are handed out in ring order from 0 on a fresh manager,
 * and many expectations rest on counting the requests made so far.
 */
#include "interface/audio/cAudioManager.h"

#include "core/Main.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "floor/customers/cCharacter.h"
#include "interface/audio/cAnimationAudio.h"
#include "interface/audio/cIngameSound.h"
#include "interface/audio/cPlaySFXOnEnable.h"
#include "services/adverts/AdFrameworkManager.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <set>

using eSound = cAudioManager::eSound;
using eGroup = cAudioManager::eGroup;
using eMusic = cAudioManager::eMusic;

// Gives each test a fresh scene, a silent audio backend and cleared static state. The scene holds
// no AudioListener unless a test adds one.
class AudioManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    // Clips of the game's own data: a one-shot long enough to still play a few frames later, a
    // short one, a loop and three jukebox tunes.
    static constexpr const char* LONG_CLIP = "audio/sfx/level_up.json";
    static constexpr const char* SHORT_CLIP = "audio/sfx/button_press.json";

    // Time scale and listener pause are static, so both are set here instead of relying on what an
    // earlier test left behind.
    void SetUp() override
    {
        Time::SetTimeScale(1.0f);
        // The backend goes in before any object exists, so each source created later plays through
        // it and shows up in its history.
        AudioSystem::Get().UseBackend(std::make_unique<SilentBackend>(), 64);
        AudioListener::SetPause(false);
        m_Scene = World::Get().CreateScene("Main");
    }
    void TearDown() override
    {
        // The world goes first, so that scene objects being torn down still find the audio system
        // in place.
        World::Reset();
        AudioSystem::Reset();
        AudioListener::SetPause(false);
        StaticState::Reset();
    }

    // Builds a manager with a small hand-written table instead of the shipped one. CAKE_RECALL
    // points at a file that does not exist and VIP_STING is left out, which gives the tests one
    // sound of each failing kind.
    cAudioManager* MakeManager()
    {
        // Created inactive so that the lists and the attach flag below are set before activation
        // starts the manager up.
        GameObject* object = m_Scene->CreateObject("AudioManager", false);
        auto* audio = object->AddComponent<cAudioManager>();
        // In each row the first flag is looping, the last number is the table volume, and the flag
        // before that volume marks an interface sound, which keeps playing when in-game sounds are
        // paused.
        audio->m_SoundsList = {
            {"Level up", eSound::LEVEL_UP, eGroup::NONE, LONG_CLIP, false, 0.0f, true, 0.8f},
            {"Button", eSound::BUTTON_PRESS, eGroup::NONE, SHORT_CLIP, false, 0.0f, true, 1.0f},
            {"Spinner", eSound::SPINNER_SPINNING, eGroup::NONE, "audio/sfx/spinner_spinning.json", true, 0.0f,
             false, 0.7f},
            {"Jukebox 1", eSound::JUKEBOX_1, eGroup::JUKEBOX, "audio/sfx/jukebox_1.json", false, 0.0f, false,
             1.0f},
            {"Jukebox 2", eSound::JUKEBOX_2, eGroup::JUKEBOX, "audio/sfx/jukebox_2.json", false, 0.0f, false,
             1.0f},
            {"Jukebox 3", eSound::JUKEBOX_3, eGroup::JUKEBOX, "audio/sfx/jukebox_3.json", false, 0.0f, false,
             1.0f},
            {"Broken", eSound::CAKE_RECALL, eGroup::NONE, "audio/sfx/no_such_clip.json", false, 0.0f, false,
             1.0f},
        };
        // The volume of 0.5 is the full level that the music fade tests calculate from.
        audio->m_MusicList = {{"Theme", eMusic::MAIN_MENU, LONG_CLIP, true, 0.5f}};
        // With no listener in the scene, leaving this on would make the first frame log an error,
        // as WithoutAListenerTheManagerLogsAndStaysPut shows.
        audio->m_AutoAttachToAudioListener = false;
        object->SetActive(true);
        Frames(1); // first frame: the switches are read
        return audio;
    }

    // Dereferences the result directly, so it relies on SetUp having installed a SilentBackend.
    static SilentBackend& Silent() { return *AudioSystem::Get().Silent(); }
    // Advances the world by n steps of dt seconds. With the default step, Frames(20) is 0.2 s,
    // enough for the short clip to end but not the long one.
    static void Frames(int n, float dt = 0.01f)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(dt);
        }
    }
    // Counts channels whose source is really playing, whatever sound they are marked with. Music
    // sources are not included, and a channel that is fading out after StopSound still counts.
    static int Playing(const cAudioManager& audio)
    {
        int n = 0;
        for (int c = 0; c < audio.m_AudioChannels; ++c)
        {
            n += audio.Channel(c)->IsPlaying() ? 1 : 0;
        }
        return n;
    }

    // Belongs to the world, so it must be fetched again after World::Reset, as the listener test
    // does.
    Scene* m_Scene = nullptr;
};

// Checks the child objects by name, because the channels and music sources are built by the
// manager itself and not by MakeManager.
TEST_F(AudioManagerTest, CreationBuildsTheChannelRingAndTwoMusicSources)
{
    cAudioManager* audio = MakeManager();
    EXPECT_EQ(Main::AudioManager, audio);
    GameObject* object = audio->GetGameObject();
    for (int c = 0; c < 32; ++c)
    {
        ASSERT_NE(object->FindChild("Channel_" + std::to_string(c)), nullptr) << c;
        EXPECT_EQ(audio->SoundOnChannel(c), eSound::COUNT); // free
    }
    EXPECT_EQ(object->FindChild("Channel_32"), nullptr);
    EXPECT_NE(object->FindChild("Music_0"), nullptr);
    EXPECT_NE(object->FindChild("Music_1"), nullptr);
    EXPECT_NE(object->FindChild("Ambient_01"), nullptr);
    EXPECT_NE(object->FindChild("Ambient_02"), nullptr);
    // Nothing has been played yet, so these queries are themselves the first request for the
    // clips.
    EXPECT_TRUE(audio->IsSoundLoaded(eSound::LEVEL_UP));
    EXPECT_FALSE(audio->IsSoundLoaded(eSound::CAKE_RECALL)); // its clip failed to load
    EXPECT_FALSE(audio->IsSoundLoaded(eSound::VIP_STING));   // never listed
}

// Fills all 32 channels with one-shots, so the ring position wraps from 31 back to 0 and the next
// sound has to take over the oldest one.
TEST_F(AudioManagerTest, TheThirtyThirdOneShotInARowCutsTheFirst)
{
    cAudioManager* audio = MakeManager();
    for (int i = 0; i < 32; ++i)
    {
        audio->TryPlaySound(eSound::LEVEL_UP);
    }
    // The frame lets the sources start in the backend, so that channel 0 has a voice to read
    // below.
    Frames(1);
    EXPECT_EQ(Playing(*audio), 32);
    EXPECT_EQ(audio->NextFreeChannel(), 0);
    const int firstVoice = audio->Channel(0)->Voice();
    ASSERT_TRUE(Silent().IsActive(firstVoice));
    // Comparing against this count shows that the extra sound causes exactly one start and does
    // not restart the other channels.
    const std::size_t startsBefore = Silent().History().size();

    audio->TryPlaySound(eSound::BUTTON_PRESS);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::BUTTON_PRESS);
    EXPECT_EQ(audio->NextFreeChannel(), 1);
    Frames(1);
    ASSERT_EQ(Silent().History().size(), startsBefore + 1);
    EXPECT_EQ(Silent().History().back().m_iVoice, firstVoice); // the first channel was reused
    EXPECT_EQ(Silent().History().back().m_Clip.get(), audio->Channel(0)->Clip().get());
    // Channels 1 to 31 must keep both their mark and their playback, which proves that only the
    // oldest sound was cut.
    for (int c = 1; c < 32; ++c)
    {
        EXPECT_EQ(audio->SoundOnChannel(c), eSound::LEVEL_UP) << c;
        EXPECT_TRUE(audio->Channel(c)->IsPlaying()) << c;
    }
}

// A looping sound sits at the ring position while later channels have gone quiet. The search must
// step over the loop and use channel 1.
TEST_F(AudioManagerTest, ALoopIsSkippedWhileAFreeChannelExists)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::SPINNER_SPINNING); // channel 0, looping
    // One loop plus 31 one-shots is 32 requests, which brings the ring position back to the loop
    // on channel 0.
    for (int i = 0; i < 31; ++i)
    {
        audio->TryPlaySound(eSound::BUTTON_PRESS);
    }
    Frames(20); // the short sounds end, the loop goes on
    ASSERT_TRUE(audio->Channel(0)->IsPlaying());
    // The ring position is only where the next search begins, so it may name a channel that is
    // still busy.
    ASSERT_EQ(audio->NextFreeChannel(), 0);
    audio->TryPlaySound(eSound::LEVEL_UP);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::SPINNER_SPINNING);
    EXPECT_EQ(audio->SoundOnChannel(1), eSound::LEVEL_UP);
    EXPECT_TRUE(audio->Channel(0)->IsPlaying());
}

// No channel is free here: 0 loops and 1 to 31 hold long one-shots. The search starts at 0, spares
// the loop and cuts the one-shot on channel 1.
TEST_F(AudioManagerTest, WithEveryChannelBusyTheNextOneShotAfterTheLoopIsReused)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::SPINNER_SPINNING);
    for (int i = 0; i < 31; ++i)
    {
        audio->TryPlaySound(eSound::LEVEL_UP);
    }
    Frames(1);
    audio->TryPlaySound(eSound::BUTTON_PRESS);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::SPINNER_SPINNING);
    EXPECT_EQ(audio->SoundOnChannel(1), eSound::BUTTON_PRESS);
    EXPECT_TRUE(audio->Channel(0)->IsPlaying());
}

// With sounds off a request still marks its channel and moves the ring on, but no voice is
// started. Two requests therefore leave the position at 2 with an empty history.
TEST_F(AudioManagerTest, SoundsOffPlayNothingButStillAdvanceTheRing)
{
    cAudioManager* audio = MakeManager();
    audio->ToggleSoundsGlobal(false);
    // Cleared after the switch, so the history holds only what the two requests below might start.
    Silent().ClearHistory();
    audio->TryPlaySound(eSound::LEVEL_UP);
    audio->TryPlaySound(eSound::BUTTON_PRESS);
    EXPECT_EQ(audio->NextFreeChannel(), 2);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::LEVEL_UP);
    EXPECT_EQ(audio->SoundOnChannel(1), eSound::BUTTON_PRESS);
    Frames(2);
    EXPECT_EQ(Playing(*audio), 0);
    EXPECT_TRUE(Silent().History().empty());
    EXPECT_FALSE(audio->IsAudioEnabled());

    audio->ToggleSoundsGlobal(true);
    audio->TryPlaySound(eSound::LEVEL_UP);
    Frames(1);
    // A count of one also shows that the two requests made while sounds were off are not played
    // late.
    EXPECT_EQ(Playing(*audio), 1);
}

// The switch reaches one-shots and loops alike and takes effect at once: no frame runs between
// turning it off and the checks.
TEST_F(AudioManagerTest, TurningSoundsOffStopsAndFreesEveryChannel)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::LEVEL_UP);
    audio->TryPlaySound(eSound::SPINNER_SPINNING);
    Frames(1);
    audio->ToggleSoundsGlobal(false);
    EXPECT_EQ(Playing(*audio), 0);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::COUNT);
    EXPECT_EQ(audio->SoundOnChannel(1), eSound::COUNT);
}

// The third argument of TryPlaySound set to false refuses a sound that is already playing. A
// refused request must not move the ring.
TEST_F(AudioManagerTest, DuplicatesDisallowedWhileTheSoundPlays)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::LEVEL_UP);
    // No frame has run since the first request, so a sound counts as playing from the moment it is
    // asked for.
    audio->TryPlaySound(eSound::LEVEL_UP, std::nullopt, false);
    EXPECT_EQ(audio->NextFreeChannel(), 1); // nothing happened

    // A channel still marked with the sound but no longer playing does not hold it back.
    audio->TryPlaySound(eSound::BUTTON_PRESS);
    Frames(20);
    ASSERT_FALSE(audio->Channel(1)->IsPlaying());
    // Freeing channel 0 does not move the ring back. The position is 2 after the first two
    // accepted sounds, so the last request uses channel 2 and leaves it at 3.
    audio->StopSound(eSound::LEVEL_UP);
    audio->TryPlaySound(eSound::BUTTON_PRESS, std::nullopt, false);
    EXPECT_EQ(audio->NextFreeChannel(), 3);
}

// Covers a sound missing from the list, a listed sound whose clip cannot be read, and the NOT_SET
// value. Each logs one line with the enum name and leaves the ring where it was.
TEST_F(AudioManagerTest, ASoundThatWasNotLoadedLogsAndPlaysNothing)
{
    cAudioManager* audio = MakeManager();
    struct Case
    {
        eSound m_Sound;
        const char* m_sLine;
    };
    const Case cases[] = {
        {eSound::VIP_STING,
         "Trying to play sound which was not loaded properly -> VIP_STING. Check sounds list."},
        {eSound::CAKE_RECALL,
         "Trying to play sound which was not loaded properly -> CAKE_RECALL. Check sounds list."},
        {eSound::NOT_SET,
         "Trying to play sound which was not loaded properly -> NOT_SET. Check sounds list."},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the counts apart, so exactly one line is expected each
        // time.
        Log::Capture capture;
        audio->TryPlaySound(c.m_Sound);
        EXPECT_EQ(capture.Count(c.m_sLine), 1) << c.m_sLine;
        EXPECT_EQ(audio->NextFreeChannel(), 0);
    }
    EXPECT_FALSE(audio->IsSoundPlaying(eSound::VIP_STING));
}

// Clips are loaded lazily and a failed load is remembered, so a missing file does not cost a read
// and a log line on each request.
TEST_F(AudioManagerTest, AClipIsReadOnceWhenFirstAskedFor)
{
    cAudioManager* audio = nullptr;
    {
        // This capture ends with its block, so messages from creation are not mixed with those
        // from playing.
        Log::Capture capture;
        audio = MakeManager();
        EXPECT_EQ(capture.Count("Sound file"), 0); // nothing read at creation
    }
    Log::Capture capture;
    // Three plays and three queries ask for the same missing clip six times, yet only one load
    // attempt may be logged.
    for (int i = 0; i < 3; ++i)
    {
        audio->TryPlaySound(eSound::CAKE_RECALL);
        EXPECT_FALSE(audio->IsSoundLoaded(eSound::CAKE_RECALL));
    }
    EXPECT_EQ(capture.Count("Sound file"), 1); // the missing clip is tried once
    audio->TryPlaySound(eSound::LEVEL_UP);
    EXPECT_TRUE(audio->IsSoundPlaying(eSound::LEVEL_UP));
}

// A group draws its members without repeats until all have been used, then refills. Three draws
// from the three jukebox tunes must therefore give each tune once, in each of three passes.
TEST_F(AudioManagerTest, GroupSoundsComeThroughTheShuffleBag)
{
    cAudioManager* audio = MakeManager();
    for (int pass = 0; pass < 3; ++pass)
    {
        std::set<eSound> heard;
        for (int i = 0; i < 3; ++i)
        {
            // Read before the call, because playing moves the ring on. It is the only way here to
            // learn which member was drawn, as the call itself returns just a bool.
            const int channel = audio->NextFreeChannel();
            ASSERT_TRUE(audio->TryPlayGroupSound(eGroup::JUKEBOX));
            heard.insert(audio->SoundOnChannel(channel));
        }
        // Every member once per pass, whatever the order.
        EXPECT_EQ(heard, (std::set<eSound>{eSound::JUKEBOX_1, eSound::JUKEBOX_2, eSound::JUKEBOX_3})) << pass;
    }
}

// The bag would offer a different tune on the second tap, so the refusal shows that the duplicate
// check covers the whole group and not just the drawn sound.
TEST_F(AudioManagerTest, AJukeboxTapWhileOneOfItsTunesPlaysIsRefused)
{
    cAudioManager* audio = MakeManager();
    ASSERT_TRUE(audio->TryPlayGroupSound(eGroup::JUKEBOX, std::nullopt, false));
    EXPECT_FALSE(audio->TryPlayGroupSound(eGroup::JUKEBOX, std::nullopt, false));
    EXPECT_EQ(audio->NextFreeChannel(), 1);
}

// Builds the manager by hand to leave its sound list empty. The answer is false and the log names
// the group, even before a first frame has run.
TEST_F(AudioManagerTest, AGroupWithoutSoundsLogsAndAnswersFalse)
{
    GameObject* object = m_Scene->CreateObject("AudioManager", false);
    auto* audio = object->AddComponent<cAudioManager>();
    audio->m_AutoAttachToAudioListener = false;
    object->SetActive(true);
    Log::Capture capture;
    EXPECT_FALSE(audio->TryPlayGroupSound(eGroup::JUKEBOX));
    EXPECT_TRUE(capture.Contains(
        "[cAudioManager] Play GroupSound: No group 'JUKEBOX' found, or does not contain any sounds."));
}

// The channel's mark and its source part ways here: the mark is cleared at once, so the channel
// counts as free, while the source goes on playing until the fade reaches zero.
TEST_F(AudioManagerTest, StopSoundWithFadeFreesTheChannelAtOnceAndFadesAtThreeUnitsASecond)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::LEVEL_UP); // table volume 0.8
    Frames(1);
    audio->StopSound(eSound::LEVEL_UP, true);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::COUNT);
    EXPECT_TRUE(audio->Channel(0)->IsPlaying());
    // At 3 units a second, 0.1 s takes 0.3 off the volume: 0.8 becomes 0.5, then 0.2, and the
    // third step reaches zero and stops the source.
    Frames(1, 0.1f);
    EXPECT_NEAR(audio->Channel(0)->Volume(), 0.5f, 1e-4f);
    Frames(2, 0.1f);
    EXPECT_FALSE(audio->Channel(0)->IsPlaying());
}

// The advert event pauses the listener, which silences music and channels together without
// stopping them. Both must be audible again afterwards with no new request.
TEST_F(AudioManagerTest, AnAdvertWithSoundPausesAllOutputMusicIncluded)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f);
    audio->TryPlaySound(eSound::SPINNER_SPINNING);
    Frames(1);
    // One music source and one looping channel make two. The loop is used so that the sound cannot
    // end by itself during the test.
    ASSERT_EQ(Silent().AudibleCount(), 2);

    AdFrameworkManager::AdvertsHaveAudio.Raise(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    // The listener flag changes as soon as the event is raised, while the backend's audible count
    // is read after a frame.
    Frames(1);
    EXPECT_EQ(Silent().AudibleCount(), 0);
    EXPECT_TRUE(audio->IsMusicPlaying()); // paused, not stopped

    AdFrameworkManager::AdvertsHaveAudio.Raise(false);
    Frames(1);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(Silent().AudibleCount(), 2);
}

// The advert event is static and outlives the manager, so a handler left behind would be called on
// a destroyed object.
TEST_F(AudioManagerTest, TheManagerStopsListeningWhenDestroyed)
{
    cAudioManager* audio = MakeManager();
    EXPECT_EQ(AdFrameworkManager::AdvertsHaveAudio.Count(), 1u);
    GameObject::Destroy(audio->GetGameObject());
    // The destruction is carried out by the frame, so the count is read after it.
    Frames(1);
    EXPECT_EQ(AdFrameworkManager::AdvertsHaveAudio.Count(), 0u);
}

// A fade-in runs linearly from zero to the table volume over the given time. Ten steps of 0.1 s
// complete the one-second fade and move the state to DONE.
TEST_F(AudioManagerTest, MusicFadesInOverItsFadeTime)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 1.0f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::FADE_IN);
    AudioSource* source = audio->MusicSource(audio->CurrentMusicSource());
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    Frames(5, 0.1f);
    EXPECT_NEAR(source->Volume(), 0.25f, 1e-3f); // half of the table volume 0.5
    Frames(5, 0.1f);
    EXPECT_NEAR(source->Volume(), 0.5f, 1e-4f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);

    // Asked again while it plays: no restart.
    const std::size_t starts = Silent().History().size();
    audio->PlayMusic(eMusic::MAIN_MENU, 1.0f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);
    Frames(1);
    EXPECT_EQ(Silent().History().size(), starts);
}

// With a fade time of zero both stopping and starting happen within the call. The two music
// sources are numbered 0 and 1, so 1 - first is the other one.
TEST_F(AudioManagerTest, AnImmediateSwitchPlaysOnTheOtherSourceWithNoFade)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f);
    const int first = audio->CurrentMusicSource();
    Frames(1);
    // Without this stop the next request would be for a track that is already playing and would be
    // ignored.
    audio->StopMusic(0.0f);
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f); // immediate: switches source, no fade state
    EXPECT_EQ(audio->CurrentMusicSource(), 1 - first);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);
    EXPECT_TRUE(audio->MusicSource(audio->CurrentMusicSource())->IsPlaying());
}

// The same track is ignored once its fade is done, but during a fade a new request is honoured:
// the current source fades out first, then the other one fades in.
TEST_F(AudioManagerTest, AskingAgainDuringAFadeFadesOutThenInOnTheOtherSource)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 1.0f);
    const int first = audio->CurrentMusicSource();
    Frames(5, 0.1f);
    audio->PlayMusic(eMusic::MAIN_MENU, 1.0f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::FADE_OUT_THEN_IN);
    Frames(5, 0.1f);
    // The fade-out starts from the volume reached so far, not from the table volume. Half of the
    // fade-in gave 0.25, and half of the fade-out leaves 0.125.
    EXPECT_NEAR(audio->MusicSource(first)->Volume(), 0.125f, 1e-3f);
    Frames(5, 0.1f);
    EXPECT_FALSE(audio->MusicSource(first)->IsPlaying());
    EXPECT_EQ(audio->CurrentMusicSource(), 1 - first);
    // The second fade-in begins only after the first source has stopped, so the whole change takes
    // two fade times.
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::FADE_IN);
    Frames(10, 0.1f);
    EXPECT_NEAR(audio->MusicSource(1 - first)->Volume(), 0.5f, 1e-4f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);
}

// The fade runs from 0.5 to zero in 0.5 s. After 0.3 s two fifths remain, which is 0.2, and the
// sixth step is past the end.
TEST_F(AudioManagerTest, StopMusicFadesOutThenStops)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f);
    Frames(1);
    audio->StopMusic(0.5f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::FADE_OUT);
    Frames(3, 0.1f);
    // A stopped track does not change the current source, so this pointer stays right for the
    // checks after the fade.
    AudioSource* source = audio->MusicSource(audio->CurrentMusicSource());
    EXPECT_NEAR(source->Volume(), 0.2f, 1e-3f);
    Frames(3, 0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);
}

// Switching music off stops it but keeps the track in mind. Switching it on again fades in over
// 0.5 s, even though the track was first requested with no fade.
TEST_F(AudioManagerTest, MusicSwitchedOffAndOnRestartsWithTheDefaultFadeIn)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f);
    Frames(1);
    audio->ToggleMusicGlobal(false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_FALSE(audio->IsMusicEnabled());
    audio->ToggleMusicGlobal(true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::FADE_IN);
    Frames(5, 0.1f); // 0.5 s
    EXPECT_NEAR(audio->MusicSource(audio->CurrentMusicSource())->Volume(), 0.5f, 1e-4f);
    EXPECT_EQ(audio->MusicSwitchState(), cAudioManager::eMusicSwitchState::DONE);
}

// A request made while music is off is stored instead of dropped, and the switch starts it without
// a second call to PlayMusic.
TEST_F(AudioManagerTest, MusicAskedForWhileMusicIsOffWaitsSilently)
{
    cAudioManager* audio = MakeManager();
    audio->ToggleMusicGlobal(false);
    audio->PlayMusic(eMusic::MAIN_MENU, 2.0f);
    Frames(3);
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->ToggleMusicGlobal(true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CurrentMusic(), eMusic::MAIN_MENU);
}

// QueueMusic only stores the request. The frame update takes it from the queue, so one frame is
// needed before anything plays.
TEST_F(AudioManagerTest, QueuedMusicStartsOnceNothingPlays)
{
    cAudioManager* audio = MakeManager();
    audio->QueueMusic(eMusic::MAIN_MENU, 0.0f);
    Frames(1);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CurrentMusic(), eMusic::MAIN_MENU);
}

// The table's interface flag decides who is paused: LEVEL_UP on channel 0 has it, SPINNER_SPINNING
// on channel 1 does not. The result is read from the backend voices.
TEST_F(AudioManagerTest, PausingInGameSoundsKeepsInterfaceSoundsPlaying)
{
    cAudioManager* audio = MakeManager();
    audio->TryPlaySound(eSound::LEVEL_UP);         // an interface sound
    audio->TryPlaySound(eSound::SPINNER_SPINNING); // an in-game sound
    Frames(1);
    audio->PauseIngameSounds(true);
    Frames(1);
    EXPECT_FALSE(Silent().GetVoice(audio->Channel(0)->Voice()).m_bPaused);
    EXPECT_TRUE(Silent().GetVoice(audio->Channel(1)->Voice()).m_bPaused);
    audio->PauseIngameSounds(false);
    Frames(1);
    EXPECT_FALSE(Silent().GetVoice(audio->Channel(1)->Voice()).m_bPaused);
}

// This sound plays on its own AudioSource outside the manager's channels, and cIngameSound ties it
// to the manager's switch. The switch acts on it at once, without a frame in between.
TEST_F(AudioManagerTest, AnInGameSoundFollowsTheSoundSwitch)
{
    cAudioManager* audio = MakeManager();
    GameObject* object = m_Scene->CreateObject("Jukebox hum");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load(Paths::Join(Paths::ReadOnly(), LONG_CLIP)));
    // Looping keeps the source from ending by itself, so a change in IsPlaying can only come from
    // the switch.
    source->SetLoop(true);
    object->AddComponent<cIngameSound>();
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    audio->ToggleSoundsGlobal(false);
    EXPECT_FALSE(source->IsPlaying());
    audio->ToggleSoundsGlobal(true);
    EXPECT_TRUE(source->IsPlaying());
    // Gone before the manager: the manager forgets it.
    GameObject::Destroy(object);
    Frames(1);
    audio->ToggleSoundsGlobal(false); // must not reach the destroyed sound
}

// Leaves the attach flag at its default, unlike MakeManager. The manager looks for a listener in
// its first frame and becomes a child of the listener's object if there is one.
TEST_F(AudioManagerTest, WithoutAListenerTheManagerLogsAndStaysPut)
{
    GameObject* object = m_Scene->CreateObject("AudioManager", false);
    object->AddComponent<cAudioManager>();
    object->SetActive(true);
    // Capturing may begin after activation because the search happens in the frame, not when the
    // object is activated.
    Log::Capture capture;
    Frames(1);
    EXPECT_TRUE(capture.Contains("There is no Audio Listener in the scene!"));
    EXPECT_EQ(object->Parent(), nullptr);

    // Removes the first manager and its scene, so the second half starts with a listener present
    // and a single manager.
    World::Reset();
    m_Scene = World::Get().CreateScene("Main");
    GameObject* ear = m_Scene->CreateObject("Camera");
    ear->AddComponent<AudioListener>();
    GameObject* second = m_Scene->CreateObject("AudioManager");
    second->AddComponent<cAudioManager>();
    Frames(1);
    EXPECT_EQ(second->Parent(), ear);
}

// Neither component plays anything itself: both ask the manager, so the ring position and channel
// marks show whether a request came through.
TEST_F(AudioManagerTest, ASoundOnEnableAndAnimationSoundsGoThroughTheManager)
{
    cAudioManager* audio = MakeManager();
    // Inactive at first so that the sound is chosen before the component is enabled. Each later
    // activation plays it again on the next channel.
    GameObject* popup = m_Scene->CreateObject("Popup", false);
    popup->AddComponent<cPlaySFXOnEnable>()->m_SFX = eSound::BUTTON_PRESS;
    popup->SetActive(true);
    EXPECT_EQ(audio->SoundOnChannel(0), eSound::BUTTON_PRESS);
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(audio->SoundOnChannel(1), eSound::BUTTON_PRESS);

    // A customer's footsteps are heard only inside the shop, in front of its exit.
    GameObject* customer = m_Scene->CreateObject("Customer");
    auto* character = customer->AddComponent<cCharacter>();
    character->m_ExitPosition = 5.0f;
    auto* steps = customer->AddComponent<cAnimationAudio>();
    steps->m_bIsCustomer = true;
    steps->m_Character = character;
    // The last field carries the enum value as an integer, and the function name decides whether
    // it is read as a sound or as a group.
    const AnimationEvent step{0.5f, "PlaySound", "", 0.0f, static_cast<int>(eSound::LEVEL_UP)};
    // Standing exactly at the exit position of 5 is still silent, so the ring stays at 2. At 6 the
    // step is heard on channel 2.
    customer->GetTransform().m_LocalPosition = {0.0f, 0.0f, 5.0f};
    steps->OnAnimationEvent(step);
    EXPECT_EQ(audio->NextFreeChannel(), 2);
    customer->GetTransform().m_LocalPosition = {0.0f, 0.0f, 6.0f};
    steps->OnAnimationEvent(step);
    EXPECT_EQ(audio->SoundOnChannel(2), eSound::LEVEL_UP);
    EXPECT_NEAR(audio->Channel(2)->Volume(), 0.8f, 1e-5f); // no game manager: footstep factor 1

    steps->OnAnimationEvent(
        AnimationEvent{0.5f, "PlaySoundGroup", "", 0.0f, static_cast<int>(eGroup::JUKEBOX)});
    // The heard footstep moved the ring to 3 and the group sound to 4.
    EXPECT_EQ(audio->NextFreeChannel(), 4);
}

// The optional third argument of QueueMusic holds the request back until the playing track has
// reached that time. It has no effect when nothing is playing.
TEST_F(AudioManagerTest, AQueuedTrackWithAFadeAfterTimeWaitsForThePlayingOne)
{
    cAudioManager* audio = MakeManager();
    audio->PlayMusic(eMusic::MAIN_MENU, 0.0f);
    const int first = audio->CurrentMusicSource();
    Frames(1);
    audio->QueueMusic(eMusic::MAIN_MENU, 0.0f, std::optional<float>(0.5f));
    // With the earlier frame the track stands at about 0.31 s, short of the 0.5 s limit. The next
    // ten frames bring it to about 0.61 s.
    Frames(10, 0.03f); // 0.3 s into the track
    EXPECT_EQ(audio->QueuedMusicCount(), 1u);
    Frames(10, 0.03f); // past 0.5 s: taken (the same track playing is not restarted)
    EXPECT_EQ(audio->QueuedMusicCount(), 0u);
    EXPECT_EQ(audio->CurrentMusicSource(), first);

    audio->StopMusic(0.0f);
    audio->QueueMusic(eMusic::MAIN_MENU, 0.0f, std::optional<float>(0.5f));
    Frames(1); // nothing plays: at once
    EXPECT_EQ(audio->QueuedMusicCount(), 0u);
    EXPECT_TRUE(audio->IsMusicPlaying());
    // The stop made this a real start, so it moved to the other source, unlike the request above
    // that was taken without one.
    EXPECT_EQ(audio->CurrentMusicSource(), 1 - first);
}
