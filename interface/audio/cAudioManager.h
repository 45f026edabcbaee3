#pragma once
// The game's single audio service (Main.AudioManager), kept across scene loads.
//
// Sound effects play by id on a ring of channels (child sources "Channel_0".."Channel_31"): each
// sound takes the next channel of the ring, a one-shot still playing there is cut, a looping one is
// skipped while a free channel exists. Sounds of a group (the jukebox) come from a shuffle bag, so
// every member plays once before any repeats. Music plays on two sources ("Music_0", "Music_1") so
// that a new track can fade in after the old one fades out; an ambient loop has two sources of its
// own (no ambient track is defined in this game). The player's music and sound switches are applied
// here; an advert with sound pauses all output through the listener's global pause.
//
// Rules: all clips are loaded once at creation; playing creates no objects and allocates nothing;
// a sound that was not loaded logs and plays nothing. Main thread only.

#include "core/utils/cShuffleBag.h"
#include "engine/Component.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AudioClip;
class AudioSource;
class cIngameSound;

class cAudioManager : public Component
{
public:
    enum class eSound
    {
        NOT_SET = -1,
        BALLOON_POP = 0,
        FOOTSTEP_MALE_LEFT = 1,
        FOOTSTEP_MALE_RIGHT = 2,
        FOOTSTEP_FEMALE_LEFT = 3,
        FOOTSTEP_FEMAILE_RIGHT = 4,
        CAKE_BOX_APPEAR = 5,
        CAKE_BOX_OPEN = 6,
        MERGE_CAKE = 7,
        TRASH_CAKE = 8,
        BUTTON_PRESS = 9,
        PICKUP_CAKE = 10,
        MENU_TRANSITION = 11,
        POPUP_OPENS = 12,
        PURCHASE_COMPLETE = 13,
        PURCHASE_COMPLETE_IAP = 14,
        NEW_CAKE_UNLOCKED = 15,
        COINS_RECEIVED = 16,
        UPGRADE_COMPLETE = 17,
        JUKEBOX_1 = 18,
        JUKEBOX_2 = 19,
        JUKEBOX_3 = 20,
        JUKEBOX_4 = 21,
        JUKEBOX_5 = 22,
        PREMIUM_CHARACTER_ARRIVE = 23,
        SPINNER_SPINNING = 24,
        SPINNER_WIN = 25,
        LEVEL_UP = 26,
        CAKE_RECALL = 27,
        MERGE_CAKE_NEW_TIER_STING = 28,
        PUT_DOWN_CAKE = 29,
        REWARD_POPUP_STING = 30,
        VIP_STING = 31,
        COLLECTABLE_LIKE_POPOUT = 32,
        COLLECTABLE_LIKE_COLLECTED = 33,
        COUNT = 34, // also marks a free channel
    };
    enum class eGroup
    {
        NONE = 0,
        JUKEBOX = 1,
    };
    enum class eMusic
    {
        NOT_SET = -1,
        MAIN_MENU = 0,
        COUNT = 1,
    };
    enum class eAmbient
    {
        NOT_SET = -1,
        COUNT = 0,
    };
    enum class eAmbientTransitionType
    {
        FADE_IN_OUT = 0,
        CROSS_FADE = 1,
    };
    enum class eAmbientSwitchState
    {
        FADE_OUT = 0,
        RELOAD = 1,
        FADE_IN = 2,
        CROSS_FADE = 3,
        DONE = 4,
    };
    enum class eMusicSwitchState
    {
        FADE_OUT_THEN_IN = 0,
        FADE_IN = 1,
        FADE_OUT = 2,
        DONE = 3,
    };

    static constexpr int SOUND_COUNT = static_cast<int>(eSound::COUNT);
    static constexpr int MUSIC_COUNT = static_cast<int>(eMusic::COUNT);

    // One line of the sounds table.
    struct cSoundClipInfo
    {
        std::string name;
        eSound sound = eSound::NOT_SET;
        eGroup group = eGroup::NONE;
        std::string filePath; // read-only data path of the clip (.wav or .json synthesiser description)
        bool looped = false;
        float delay = 0.0f; // above 0: the sound's default delay in seconds
        bool UISound = false;
        float volume = 1.0f;
    };
    // One line of the music table.
    struct cMusicClipInfo
    {
        std::string name;
        eMusic music = eMusic::NOT_SET;
        std::string filePath;
        bool looped = true;
        float volume = 1.0f;
    };
    // One line of the ambient table (empty in this game).
    struct cAmbientClipInfo
    {
        std::string name;
        eAmbient ambient = eAmbient::NOT_SET;
        std::string filePath;
        float volume = 1.0f;
    };
    // A listed sound. Its clip is read from m_sClipPath the first time it is asked for: most sounds
    // are not heard in a session's first seconds, and a run without a sound device hears none.
    struct cSoundData
    {
        eSound m_Type = eSound::NOT_SET;
        bool m_bLoop = false;
        std::string m_sClipPath;
        float delay = 0.0f;
        float volume = 1.0f;

        // The clip, read now if it was not yet; none when it failed to load (logged once).
        const std::shared_ptr<const AudioClip>& Clip() const;

    private:
        mutable std::shared_ptr<const AudioClip> m_AudioClip;
        mutable bool m_bClipRead = false;
    };
    // A channel moving toward a volume.
    struct sSoundFade
    {
        float volume = 0.0f;
        int sound = 0; // channel index
    };
    // A queued music track.
    struct sQueue
    {
        eMusic m_Music = eMusic::NOT_SET;
        bool m_bOverrideFade = true;
        float m_fFadeTime = 0.0f;
        bool m_bFade = true;
        std::optional<float> m_fFadeAfter;
    };

    // Tables (editor data; the Main scene fills them from data/audio/sounds.json).
    std::vector<cSoundClipInfo> m_SoundsList;
    std::vector<cMusicClipInfo> m_MusicList;
    std::vector<cAmbientClipInfo> m_AmbientList;

    // Settings.
    bool m_AutoAttachToAudioListener = true;
    int m_AudioChannels = 32;
    bool m_MusicShouldFadeInOut = true;
    float m_MusicFadeTime = 0.5f;

    // Reads data/audio/sounds.json (relative to the read-only data folder) into the three tables.
    // Bad lines are logged and skipped; false when the file is missing or unreadable.
    bool LoadTables(const std::string& relativePath = "audio/sounds.json");

    // Sound effects.
    void TryPlaySound(eSound sound, std::optional<float> delay = std::nullopt, bool allowDuplicates = true,
                      bool bypassReverb = true, float fPitch = 1.0f,
                      std::optional<float> volume = std::nullopt, bool bFadeIn = false);
    // True when a sound of the group was handed to TryPlaySound.
    bool TryPlayGroupSound(eGroup group, std::optional<float> delay = std::nullopt,
                           bool allowDuplicates = true, bool bypassReverb = true, float fPitch = 1.0f,
                           std::optional<float> volume = std::nullopt, bool bFadeIn = false);
    void StopSound(eSound sound, bool bFadeOut = false);
    void StopAllSounds();
    // The first channel marked with the sound is playing.
    bool IsSoundPlaying(eSound sound) const;
    // Fades each channel playing the sound toward its table volume times the factor.
    void ChangeSoundVolume(eSound sound, float factor);
    bool IsAudioEnabled() const { return m_bSoundEnabled; }
    bool IsMusicEnabled() const { return m_bMusicEnabled; }

    // Music.
    void PlayMusic(eMusic music, float fFadeTime);
    // With the default fade settings; nothing when the track has no clip slot.
    void PlayMusic(eMusic music);
    void StopMusic(float fFadeOutTime, bool clearQueue = false);
    // With the default fade settings.
    void StopMusic();
    void QueueMusic(eMusic music, float fFadeTime, std::optional<float> fFadeAfter = std::nullopt);
    void QueueMusic(eMusic music, bool bFade, float fFadeTime,
                    std::optional<float> fFadeAfter = std::nullopt);
    void ClearQueue();
    std::size_t QueuedMusicCount() const { return m_MusicQueue.size(); }
    eMusic CurrentMusic() const { return m_CurrentMusic; }
    // The current music source plays a clip.
    bool IsMusicPlaying() const;
    eMusicSwitchState MusicSwitchState() const { return m_MusicSwitchState; }

    // Ambient loops (no caller in this game).
    void ChangeAmbient(eAmbient ambient, float fFadeTime = 0.0f,
                       eAmbientTransitionType transition = eAmbientTransitionType::FADE_IN_OUT);
    void StopAmbient(float fFadeOutTime = 0.0f);

    // Switches and pausing. The settings buttons flip the player setting, then call these.
    void ToggleMusicGlobal(bool enabled);
    void ToggleSoundsGlobal(bool enabled);
    void PauseIngameSounds(bool paused);
    void RegisterInGameSound(cIngameSound* sound);
    // A registered in-game sound going away.
    void UnregisterInGameSound(cIngameSound* sound);
    // Handler of AdFrameworkManager::AdvertsHaveAudio: an advert with sound pauses all output.
    void AdvertsHaveAudio(bool hasAudio);

    // Read access for the dump and the tests.
    AudioSource* Channel(int index) const;
    AudioSource* MusicSource(int index) const;
    int CurrentMusicSource() const { return m_CurrentMusicSource; }
    int NextFreeChannel() const { return m_NextFreeChannel; }
    eSound SoundOnChannel(int index) const;
    bool IsSoundLoaded(eSound sound) const;

    static std::string_view SoundName(eSound sound);
    static std::string_view MusicName(eMusic music);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayOnChannel(const cSoundData& data, eSound sound, std::optional<float> delay, bool bypassReverb,
                       float pitch, float volume, bool fadeIn);
    void UpdateAmbient(float dt);
    void UpdateMusic(float dt);
    void UpdateFades(float dt);
    void UpdateQueue();
    void FadeOutAmbientSource(int index, float t);
    AudioSource* CurrentMusicSourcePtr() const;
    AudioSource* OtherMusicSourcePtr() const;
    const cMusicClipInfo* MusicInfo(eMusic music) const;
    std::shared_ptr<const AudioClip> MusicClip(eMusic music) const;

    // Channels.
    std::vector<AudioSource*> m_Channels;
    std::vector<eSound> m_SoundsPlayedOnChannel;
    std::vector<bool> m_ChannelAudioPaused;
    int m_NextFreeChannel = 0;

    // Sound tables, indexed by sound id.
    std::array<bool, SOUND_COUNT> m_SoundIsLooped{};
    std::array<float, SOUND_COUNT> m_SoundVolume{};
    std::array<std::string, SOUND_COUNT> m_SoundsPath{};
    std::array<float, SOUND_COUNT> m_SoundIsDelayed{}; // 0: no default delay
    std::array<bool, SOUND_COUNT> m_SoundIsUsedInUI{};
    std::array<eGroup, SOUND_COUNT> m_SoundGroup{};
    std::array<std::optional<cSoundData>, SOUND_COUNT> m_SoundsLoaded{};
    // Group → a shuffle bag of its sounds (ids, so a draw copies nothing).
    std::map<eGroup, cShuffleBag<eSound>> m_GroupDictionary;

    // Music.
    std::array<AudioSource*, 2> m_MusicSource{};
    int m_CurrentMusicSource = 0;
    eMusic m_CurrentMusic = eMusic::NOT_SET;
    std::vector<std::shared_ptr<const AudioClip>> m_Musiclips;
    std::map<eMusic, cMusicClipInfo> m_MusicClipInfo;
    eMusicSwitchState m_MusicSwitchState = eMusicSwitchState::DONE;
    float m_fCurrentMusicFadeTime = 0.0f;
    float m_fMusicFadeTimer = 0.0f;
    float m_fMusicFadeStartVolume = 0.0f;
    float m_fMusicFadeEndVolume = 0.0f;
    std::vector<sQueue> m_MusicQueue;
    bool m_bMusicEnabled = true;

    // Ambient.
    std::array<AudioSource*, 2> m_Ambient{};
    int m_nActiveAmbient = 0;
    std::optional<cAmbientClipInfo> m_CurrentAmbient;
    std::shared_ptr<const AudioClip> m_AmbientRequest;
    bool m_bAmbientRequestPending = false;
    eAmbientSwitchState m_AmbientSwitchState = eAmbientSwitchState::DONE;
    float m_fCurrentAmbientFadeTime = 0.0f;
    float m_fAmbientFadeTimer = 0.0f;
    float m_fAmbientStartVolume = 0.0f;
    std::map<eAmbient, cAmbientClipInfo> m_AmbientClipInfo;

    bool m_bSoundEnabled = true;
    bool m_bSoundsPaused = false;
    std::vector<int> m_SoundsToFadeOut;
    std::vector<sSoundFade> m_SoundsToFade;
    std::vector<cIngameSound*> m_IngameSounds;
};
