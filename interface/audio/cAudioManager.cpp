/*
 * Plays sound effects, music and ambience through a fixed set of audio sources. LoadTables fills
 * the lists, and Awake spreads them into arrays indexed by sound and creates the sources, so the
 * tables have to be in place before Awake. Effects go round a ring of channels, while music and
 * ambience own a pair of sources each, one current and one for the next track. Fades are set up by
 * the calls and carried out by Update, which moves the volumes frame by frame and looks at the
 * music queue last.
 */
#include "interface/audio/cAudioManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "interface/audio/cAudioTables.h"
#include "interface/audio/cIngameSound.h"
#include "services/adverts/AdFrameworkManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Volume per second lost by a fading channel, and gained or lost by a volume change.
constexpr float CHANNEL_FADE_SPEED = 3.0f;
// Volume per second moved between the two ambient sources in a cross-fade.
constexpr float AMBIENT_CROSS_FADE_SPEED = 0.5f;

constexpr EnumName<cAudioManager::eSound> SOUND_NAMES[] = {
    {cAudioManager::eSound::NOT_SET, "NOT_SET"},
    {cAudioManager::eSound::BALLOON_POP, "BALLOON_POP"},
    {cAudioManager::eSound::FOOTSTEP_MALE_LEFT, "FOOTSTEP_MALE_LEFT"},
    {cAudioManager::eSound::FOOTSTEP_MALE_RIGHT, "FOOTSTEP_MALE_RIGHT"},
    {cAudioManager::eSound::FOOTSTEP_FEMALE_LEFT, "FOOTSTEP_FEMALE_LEFT"},
    {cAudioManager::eSound::FOOTSTEP_FEMAILE_RIGHT, "FOOTSTEP_FEMAILE_RIGHT"},
    {cAudioManager::eSound::CAKE_BOX_APPEAR, "CAKE_BOX_APPEAR"},
    {cAudioManager::eSound::CAKE_BOX_OPEN, "CAKE_BOX_OPEN"},
    {cAudioManager::eSound::MERGE_CAKE, "MERGE_CAKE"},
    {cAudioManager::eSound::TRASH_CAKE, "TRASH_CAKE"},
    {cAudioManager::eSound::BUTTON_PRESS, "BUTTON_PRESS"},
    {cAudioManager::eSound::PICKUP_CAKE, "PICKUP_CAKE"},
    {cAudioManager::eSound::MENU_TRANSITION, "MENU_TRANSITION"},
    {cAudioManager::eSound::POPUP_OPENS, "POPUP_OPENS"},
    {cAudioManager::eSound::PURCHASE_COMPLETE, "PURCHASE_COMPLETE"},
    {cAudioManager::eSound::PURCHASE_COMPLETE_IAP, "PURCHASE_COMPLETE_IAP"},
    {cAudioManager::eSound::NEW_CAKE_UNLOCKED, "NEW_CAKE_UNLOCKED"},
    {cAudioManager::eSound::COINS_RECEIVED, "COINS_RECEIVED"},
    {cAudioManager::eSound::UPGRADE_COMPLETE, "UPGRADE_COMPLETE"},
    {cAudioManager::eSound::JUKEBOX_1, "JUKEBOX_1"},
    {cAudioManager::eSound::JUKEBOX_2, "JUKEBOX_2"},
    {cAudioManager::eSound::JUKEBOX_3, "JUKEBOX_3"},
    {cAudioManager::eSound::JUKEBOX_4, "JUKEBOX_4"},
    {cAudioManager::eSound::JUKEBOX_5, "JUKEBOX_5"},
    {cAudioManager::eSound::PREMIUM_CHARACTER_ARRIVE, "PREMIUM_CHARACTER_ARRIVE"},
    {cAudioManager::eSound::SPINNER_SPINNING, "SPINNER_SPINNING"},
    {cAudioManager::eSound::SPINNER_WIN, "SPINNER_WIN"},
    {cAudioManager::eSound::LEVEL_UP, "LEVEL_UP"},
    {cAudioManager::eSound::CAKE_RECALL, "CAKE_RECALL"},
    {cAudioManager::eSound::MERGE_CAKE_NEW_TIER_STING, "MERGE_CAKE_NEW_TIER_STING"},
    {cAudioManager::eSound::PUT_DOWN_CAKE, "PUT_DOWN_CAKE"},
    {cAudioManager::eSound::REWARD_POPUP_STING, "REWARD_POPUP_STING"},
    {cAudioManager::eSound::VIP_STING, "VIP_STING"},
    {cAudioManager::eSound::COLLECTABLE_LIKE_POPOUT, "COLLECTABLE_LIKE_POPOUT"},
    {cAudioManager::eSound::COLLECTABLE_LIKE_COLLECTED, "COLLECTABLE_LIKE_COLLECTED"},
    {cAudioManager::eSound::COUNT, "COUNT"},
};

// Values outside 0 to SOUND_COUNT - 1 give -1, so callers have to test the result before they
// index a per-sound array with it.
int Index(cAudioManager::eSound sound)
{
    const int i = static_cast<int>(sound);
    return i >= 0 && i < cAudioManager::SOUND_COUNT ? i : -1;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Fade progress: a fade time of 0 or less finishes at once.
float Advance(float t, float dt, float fadeTime)
{
    // The fade timers hold a fraction of the fade, not seconds: with dt 0.1 and a fade time of 2 a
    // call adds 0.05, so the fade takes 20 such calls. Testing the fade time first also avoids a
    // division by zero.
    return fadeTime <= 0.0f ? 1.0f : std::min(1.0f, t + dt / fadeTime);
}

// For the ambient sources the clip doubles as a mark of use: a source whose ambience has faded out
// gets a null clip, and the states wait for that.
bool HasClip(const AudioSource* source)
{
    return source != nullptr && source->Clip() != nullptr;
}
} // namespace

std::string_view cAudioManager::SoundName(eSound sound)
{
    return EnumNames::Name(SOUND_NAMES, sound, "UNKNOWN");
}

namespace
{
constexpr EnumName<cAudioManager::eMusic> MUSIC_NAMES[] = {
    {cAudioManager::eMusic::NOT_SET, "NOT_SET"},
    {cAudioManager::eMusic::MAIN_MENU, "MAIN_MENU"},
    {cAudioManager::eMusic::COUNT, "COUNT"},
};
} // namespace

std::string_view cAudioManager::MusicName(eMusic music)
{
    return EnumNames::Name(MUSIC_NAMES, music, "UNKNOWN");
}

// The lists are replaced only after a successful read, so a failure returns false and leaves the
// earlier lists as they were. Awake is what turns them into playable sounds, so lists loaded after
// it do not change what can be played.
bool cAudioManager::LoadTables(const std::string& relativePath)
{
    cAudioTables tables;
    if (!tables.Load(relativePath))
    {
        return false;
    }
    m_SoundsList = std::move(tables.m_Sounds);
    m_MusicList = std::move(tables.m_Music);
    m_AmbientList = std::move(tables.m_Ambient);
    return true;
}

void cAudioManager::Awake()
{
    // Paired with the Remove in OnDestroy; without that the event would go on calling a destroyed
    // manager.
    AdFrameworkManager::AdvertsHaveAudio.Add(this, &cAudioManager::AdvertsHaveAudio);
    Main::AudioManager = this;

    // The sound tables.
    m_SoundGroup.fill(eGroup::NONE);
    for (const cSoundClipInfo& info : m_SoundsList)
    {
        // A row whose sound lies outside the arrays is skipped, since i indexes all the per-sound
        // arrays below.
        const int i = Index(info.sound);
        if (i < 0)
        {
            continue;
        }
        if (info.looped)
        {
            m_SoundIsLooped[i] = true;
        }
        // If a sound has two rows, the later volume and path win, while a loop flag or a delay set
        // by the earlier row stays unless the later row gives a delay of its own.
        m_SoundVolume[i] = info.volume;
        m_SoundsPath[i] = info.filePath;
        if (info.delay > 0.0f)
        {
            m_SoundIsDelayed[i] = info.delay;
        }
        if (info.UISound)
        {
            m_SoundIsUsedInUI[i] = true;
        }
        // Membership is kept in both directions: the dictionary supplies a member to play, and
        // m_SoundGroup tells TryPlayGroupSound which group a busy channel belongs to.
        if (info.group != eGroup::NONE)
        {
            m_GroupDictionary[info.group].Add(info.sound);
        }
        m_SoundGroup[i] = info.group;
    }
    for (const cMusicClipInfo& info : m_MusicList)
    {
        m_MusicClipInfo[info.music] = info;
    }
    for (const cAmbientClipInfo& info : m_AmbientList)
    {
        m_AmbientClipInfo[info.ambient] = info;
    }

    // The channel ring.
    const int channels = std::max(1, m_AudioChannels);
    // The ring must hold at least one channel, because PlayOnChannel indexes it without a check
    // and takes the next index modulo its size.
    m_Channels.assign(static_cast<std::size_t>(channels), nullptr);
    // COUNT is the label of a channel that has no sound assigned.
    m_SoundsPlayedOnChannel.assign(static_cast<std::size_t>(channels), eSound::COUNT);
    m_ChannelAudioPaused.assign(static_cast<std::size_t>(channels), false);
    // A channel appears at most once in each fade list, so one entry per channel is enough room to
    // avoid growing them during play.
    m_SoundsToFadeOut.reserve(static_cast<std::size_t>(channels));
    m_SoundsToFade.reserve(static_cast<std::size_t>(channels));
    for (int i = 0; i < channels; ++i)
    {
        GameObject* child = GetGameObject()->CreateChild("Channel_" + std::to_string(i));
        auto* source = child->AddComponent<AudioSource>();
        source->m_bPlayOnAwake = false;
        m_Channels[static_cast<std::size_t>(i)] = source;
    }

    // The ambient and music sources.
    const char* ambientNames[2] = {"Ambient_01", "Ambient_02"};
    // Two sources let a cross-fade hold the old and the new ambience at the same time. Both are
    // set to ignore the listener volume, a setting the effect channels are not given.
    for (int i = 0; i < 2; ++i)
    {
        auto* source = GetGameObject()->CreateChild(ambientNames[i])->AddComponent<AudioSource>();
        source->m_bPlayOnAwake = false;
        source->SetLoop(true);
        source->m_bBypassReverbZones = false;
        source->SetIgnoreListenerVolume(true);
        m_Ambient[static_cast<std::size_t>(i)] = source;
    }
    // The music sources swap roles from track to track. Their loop flag is not set here, because
    // PlayMusic takes it from the table for each track.
    for (int i = 0; i < 2; ++i)
    {
        auto* source =
            GetGameObject()->CreateChild("Music_" + std::to_string(i))->AddComponent<AudioSource>();
        source->m_bPlayOnAwake = false;
        source->SetIgnoreListenerVolume(true);
        source->m_bBypassReverbZones = true;
        m_MusicSource[static_cast<std::size_t>(i)] = source;
    }

    // The sounds' clips are read when first played (see cSoundData::Clip).
    for (int i = 0; i < SOUND_COUNT; ++i)
    {
        // A sound without a path keeps an empty slot in m_SoundsLoaded, which the play, stop and
        // query methods treat as not loaded.
        if (m_SoundsPath[i].empty())
        {
            continue;
        }
        cSoundData data;
        data.m_Type = static_cast<eSound>(i);
        data.m_bLoop = m_SoundIsLooped[i];
        data.m_sClipPath = Paths::Join(Paths::ReadOnly(), m_SoundsPath[i]);
        data.delay = m_SoundIsDelayed[i];
        data.volume = m_SoundVolume[i];
        m_SoundsLoaded[i] = std::move(data);
    }
    // Unlike the effects, music is read up front. Only the main menu track is loaded, into slot 0;
    // other slots stay null.
    m_Musiclips.assign(static_cast<std::size_t>(MUSIC_COUNT), nullptr);
    if (const cMusicClipInfo* info = MusicInfo(eMusic::MAIN_MENU); info != nullptr && !info->filePath.empty())
    {
        m_Musiclips[0] = AudioClip::Load(Paths::Join(Paths::ReadOnly(), info->filePath));
    }
    m_MusicQueue.reserve(4);
}

void cAudioManager::Start()
{
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // The save stores flags for switched off, hence the negation. Without save data both
        // switches keep the values they already had.
        m_bMusicEnabled =
            !player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO);
        m_bSoundEnabled = !player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_DISBLED_SFX);
    }
    if (m_AutoAttachToAudioListener)
    {
        AudioListener* listener = nullptr;
        if (Scene* scene = GetGameObject()->GetScene())
        {
            // The search goes through the roots in order and stops at the first listener it finds.
            for (const auto& root : scene->Roots())
            {
                if ((listener = root->GetComponentInChildren<AudioListener>()) != nullptr)
                {
                    break;
                }
            }
        }
        if (listener == nullptr)
        {
            Log::Error("There is no Audio Listener in the scene!");
        }
        else
        {
            GetGameObject()->SetParent(listener->GetGameObject());
            // With a zero local position the manager sits exactly at the listener and moves along
            // with it.
            GetGameObject()->GetTransform().m_LocalPosition = {};
        }
    }
}

void cAudioManager::OnDestroy()
{
    AdFrameworkManager::AdvertsHaveAudio.Remove(this, &cAudioManager::AdvertsHaveAudio);
    // Another manager may have put itself into Main since; the test keeps this one from clearing a
    // pointer that is not its own.
    if (Main::AudioManager == this)
    {
        Main::AudioManager = nullptr;
    }
}

// ---- Sound effects ----

const std::shared_ptr<const AudioClip>& cAudioManager::cSoundData::Clip() const
{
    if (!m_bClipRead)
    {
        // Set before the load, so a file that fails is tried only once: later calls return the
        // same empty result without going to the disk again.
        m_bClipRead = true;
        m_AudioClip = AudioClip::Load(m_sClipPath);
    }
    return m_AudioClip;
}

// Resolves the sound to its loaded data, works out delay and volume, and leaves the choice of
// channel to PlayOnChannel. A sound without data or without a clip is logged and dropped.
void cAudioManager::TryPlaySound(eSound sound, std::optional<float> delay, bool allowDuplicates,
                                 bool bypassReverb, float fPitch, std::optional<float> volume, bool bFadeIn)
{
    const int i = Index(sound);
    const cSoundData* data = i >= 0 && m_SoundsLoaded[i] ? &*m_SoundsLoaded[i] : nullptr;
    if (!allowDuplicates && data != nullptr)
    {
        // A channel that is still playing this sound ends the call without a log entry. The label
        // alone would not do as a test, because it stays on the channel after a one-shot has run
        // out.
        for (std::size_t c = 0; c < m_Channels.size(); ++c)
        {
            if (m_SoundsPlayedOnChannel[c] == sound && m_Channels[c]->IsPlaying())
            {
                return;
            }
        }
    }
    if (data == nullptr || data->Clip() == nullptr)
    {
        Log::Error("Trying to play sound which was not loaded properly -> {}. Check sounds list.",
                   SoundName(sound));
        return;
    }
    // A delay passed by the caller wins, even one of 0; the table's delay counts only when none
    // was passed.
    if (!delay && data->delay > 0.0f)
    {
        delay = data->delay;
    }
    // The argument scales the table volume instead of replacing it: 0.5 in the table and 0.6
    // passed give 0.3.
    float finalVolume = data->volume;
    if (volume)
    {
        finalVolume *= *volume;
    }
    PlayOnChannel(*data, sound, delay, bypassReverb, fPitch, finalVolume, bFadeIn);
}

// Uses the channel whose turn it is, cutting a one-shot that still plays there, and looks for
// another only if that channel holds a running loop.
void cAudioManager::PlayOnChannel(const cSoundData& data, eSound sound, std::optional<float> delay,
                                  bool bypassReverb, float pitch, float volume, bool fadeIn)
{
    const int count = static_cast<int>(m_Channels.size());
    const int start = m_NextFreeChannel;
    int index = start;
    if (m_Channels[static_cast<std::size_t>(start)]->Loop() &&
        m_Channels[static_cast<std::size_t>(start)]->IsPlaying())
    {
        // Never cut a loop while another channel is free; with every channel busy, cut a one-shot.
        bool found = false;
        // First pass, for an idle channel. With 4 channels and start at 3 it tests 0, 1, 2 and
        // finally 3 itself.
        for (int step = 1; step <= count && !found; ++step)
        {
            index = (start + step) % count;
            found = !m_Channels[static_cast<std::size_t>(index)]->IsPlaying();
        }
        // Second pass, reached only when all channels are playing: the first one that does not
        // loop is taken.
        for (int step = 1; step <= count && !found; ++step)
        {
            index = (start + step) % count;
            found = !m_Channels[static_cast<std::size_t>(index)]->Loop();
        }
        // All channels hold running loops, so the one whose turn it is gives way after all.
        if (!found)
        {
            index = start;
        }
    }
    AudioSource* channel = m_Channels[static_cast<std::size_t>(index)];
    if (channel->IsPlaying() && m_bSoundEnabled)
    {
        channel->Stop();
    }
    // A channel taken for a new sound no longer follows the fades of the one it played before.
    std::erase(m_SoundsToFadeOut, index);
    // In these fade entries the field named sound holds a channel index, not an eSound.
    std::erase_if(m_SoundsToFade, [index](const sSoundFade& f) { return f.sound == index; });
    m_ChannelAudioPaused[static_cast<std::size_t>(index)] = false;

    // Label, clip and loop flag are set even while sounds are switched off; only the part that
    // starts the channel is left out then.
    m_SoundsPlayedOnChannel[static_cast<std::size_t>(index)] = sound;
    channel->SetClip(data.Clip());
    if (m_bSoundEnabled)
    {
        if (fadeIn)
        {
            // The entry carries the final volume as its target, and UpdateFades raises the channel
            // to it from the 0 set below.
            m_SoundsToFade.push_back({volume, index});
        }
        channel->SetVolume(fadeIn ? 0.0f : volume);
        channel->m_bBypassReverbZones = bypassReverb;
        channel->SetPitch(pitch);
        if (delay)
        {
            channel->PlayDelayed(*delay);
        }
        else
        {
            channel->Play();
        }
    }
    channel->SetLoop(data.m_bLoop);
    // The turn moves on by one from the old position, whichever channel was taken: with 4
    // channels, a turn at 1 that ended up on channel 3 is followed by 2.
    m_NextFreeChannel = (m_NextFreeChannel + 1) % count;
}

// Takes one member from the group and passes it to TryPlaySound with the same settings. True means
// that a member was passed on; if its clip turns out to be missing, that is logged there and the
// result is still true.
bool cAudioManager::TryPlayGroupSound(eGroup group, std::optional<float> delay, bool allowDuplicates,
                                      bool bypassReverb, float fPitch, std::optional<float> volume,
                                      bool bFadeIn)
{
    auto it = m_GroupDictionary.find(group);
    if (it == m_GroupDictionary.end() || it->second.GetNumberOfElements() == 0)
    {
        Log::Error("[cAudioManager] Play GroupSound: No group '{}' found, or does not contain any sounds.",
                   group == eGroup::JUKEBOX ? "JUKEBOX" : "NONE");
        return false;
    }
    // Duplicates are judged for the whole group here: one playing member blocks the others as
    // well, so a jukebox track does not start on top of another one.
    if (!allowDuplicates)
    {
        for (std::size_t c = 0; c < m_Channels.size(); ++c)
        {
            const int i = Index(m_SoundsPlayedOnChannel[c]);
            if (i >= 0 && m_SoundGroup[i] == group && m_Channels[c]->IsPlaying())
            {
                return false;
            }
        }
    }
    // Asked for only after the duplicate test, so a refused call does not take a member from the
    // group.
    const eSound next = it->second.GetNext();
    TryPlaySound(next, delay, allowDuplicates, bypassReverb, fPitch, volume, bFadeIn);
    return true;
}

// Acts on all channels labelled with the sound, so overlapping copies stop together. A sound that
// was never loaded cannot be on a playing channel and is ignored.
void cAudioManager::StopSound(eSound sound, bool bFadeOut)
{
    const int i = Index(sound);
    if (i < 0 || !m_SoundsLoaded[i])
    {
        return;
    }
    for (std::size_t c = 0; c < m_Channels.size(); ++c)
    {
        if (m_SoundsPlayedOnChannel[c] != sound)
        {
            continue;
        }
        const int channel = static_cast<int>(c);
        if (bFadeOut)
        {
            // The channel leaves the other fade list first; with an entry in both, UpdateFades
            // would lower and raise it in the same frame.
            auto fade = std::find_if(m_SoundsToFade.begin(), m_SoundsToFade.end(),
                                     [channel](const sSoundFade& f) { return f.sound == channel; });
            if (fade != m_SoundsToFade.end())
            {
                m_SoundsToFade.erase(fade);
            }
            if (std::find(m_SoundsToFadeOut.begin(), m_SoundsToFadeOut.end(), channel) ==
                m_SoundsToFadeOut.end())
            {
                m_SoundsToFadeOut.push_back(channel);
            }
        }
        else
        {
            m_Channels[c]->Stop();
            m_Channels[c]->SetLoop(false);
        }
        // Cleared even while the fade-out is still running, so from here on the sound counts as
        // stopped for IsSoundPlaying and the duplicate tests and can be started again at once.
        m_SoundsPlayedOnChannel[c] = eSound::COUNT;
    }
}

void cAudioManager::StopAllSounds()
{
    for (std::size_t c = 0; c < m_Channels.size(); ++c)
    {
        // Without this a later resume in PauseIngameSounds would call UnPause on a channel that
        // has been stopped.
        m_ChannelAudioPaused[c] = false;
        if (m_SoundsPlayedOnChannel[c] != eSound::COUNT)
        {
            // This clears the label on all channels with the same sound, so the loop skips further
            // copies when it reaches them.
            StopSound(m_SoundsPlayedOnChannel[c], false);
        }
    }
}

bool cAudioManager::IsSoundPlaying(eSound sound) const
{
    const int i = Index(sound);
    if (i < 0 || !m_SoundsLoaded[i])
    {
        return false;
    }
    for (std::size_t c = 0; c < m_Channels.size(); ++c)
    {
        if (m_SoundsPlayedOnChannel[c] == sound)
        {
            return m_Channels[c]->IsPlaying();
        }
    }
    return false;
}

// The factor applies to the table volume, not to the present one, so repeated calls do not add up:
// with 0.8 in the table a factor of 0.5 leads to 0.4 however often it is used. The change is
// gradual, since UpdateFades moves the channel there.
void cAudioManager::ChangeSoundVolume(eSound sound, float factor)
{
    const int i = Index(sound);
    if (i < 0)
    {
        return;
    }
    const float target = m_SoundVolume[i] * factor;
    for (std::size_t c = 0; c < m_Channels.size(); ++c)
    {
        if (m_SoundsPlayedOnChannel[c] != sound)
        {
            continue;
        }
        const int channel = static_cast<int>(c);
        // A channel already fading takes the new target instead of a second fade.
        auto fade = std::find_if(m_SoundsToFade.begin(), m_SoundsToFade.end(),
                                 [channel](const sSoundFade& f) { return f.sound == channel; });
        if (fade != m_SoundsToFade.end())
        {
            fade->volume = target;
        }
        else
        {
            m_SoundsToFade.push_back({target, channel});
        }
    }
}

// ---- Music ----

const cAudioManager::cMusicClipInfo* cAudioManager::MusicInfo(eMusic music) const
{
    // The result points into the map, and is null for a track without a table row.
    auto it = m_MusicClipInfo.find(music);
    return it != m_MusicClipInfo.end() ? &it->second : nullptr;
}

// A value out of range and a track whose clip was not read both give null.
std::shared_ptr<const AudioClip> cAudioManager::MusicClip(eMusic music) const
{
    const int i = static_cast<int>(music);
    return i >= 0 && i < static_cast<int>(m_Musiclips.size()) ? m_Musiclips[static_cast<std::size_t>(i)]
                                                              : nullptr;
}

AudioSource* cAudioManager::CurrentMusicSourcePtr() const
{
    return m_MusicSource[static_cast<std::size_t>(m_CurrentMusicSource)];
}

AudioSource* cAudioManager::OtherMusicSourcePtr() const
{
    // The index is 0 or 1, so 1 minus it is the other source.
    return m_MusicSource[static_cast<std::size_t>(1 - m_CurrentMusicSource)];
}

bool cAudioManager::IsMusicPlaying() const
{
    const AudioSource* current = CurrentMusicSourcePtr();
    return HasClip(current) && current->IsPlaying();
}

// Takes the fade time from the manager's own settings; with fading turned off it passes 0, which
// makes the other overload switch at once.
void cAudioManager::PlayMusic(eMusic music)
{
    const int i = static_cast<int>(music);
    if (i < 0 || i >= static_cast<int>(m_Musiclips.size()))
    {
        return;
    }
    PlayMusic(music, m_MusicShouldFadeInOut ? m_MusicFadeTime : 0.0f);
}

// Depending on the fade time and on whether music is running, this switches at once, fades in on
// the current source, or fades the old track out before the new one comes in. m_CurrentMusic names
// the new track from the call on, even while the old one can still be heard.
void cAudioManager::PlayMusic(eMusic music, float fFadeTime)
{
    AudioSource* current = CurrentMusicSourcePtr();
    if (current == nullptr)
    {
        return;
    }
    // Only a settled, audible track counts as already playing. One that is fading out after
    // StopMusic is not in state DONE, so asking for it again goes on and brings it back.
    if (music == m_CurrentMusic && HasClip(current) && current->IsPlaying() && current->Volume() > 0.0f &&
        m_MusicSwitchState == eMusicSwitchState::DONE)
    {
        return;
    }
    const cMusicClipInfo* info = MusicInfo(music);
    const std::shared_ptr<const AudioClip> clip = MusicClip(music);
    // A track without a table row loops at full volume.
    const bool loop = info != nullptr ? info->looped : true;
    const float volume = info != nullptr ? info->volume : 1.0f;

    if (fFadeTime <= 0.0f)
    {
        if (HasClip(current) && m_bMusicEnabled)
        {
            current->Stop();
        }
        // Swapping first puts the new track on the other source, which is the current one from
        // here on.
        m_CurrentMusicSource = 1 - m_CurrentMusicSource;
        AudioSource* next = CurrentMusicSourcePtr();
        next->SetClip(clip);
        next->SetLoop(loop);
        next->SetVolume(volume);
        if (m_bMusicEnabled)
        {
            next->Play();
        }
        m_CurrentMusic = music;
        // An immediate switch ends any fade that was running, so it cannot touch the new track.
        m_MusicSwitchState = eMusicSwitchState::DONE;
        return;
    }

    m_fCurrentMusicFadeTime = fFadeTime;
    m_fMusicFadeTimer = 0.0f;
    // Nothing audible has to go first, so the current source is reused and fades in without a
    // swap.
    if (!HasClip(current) || !current->IsPlaying())
    {
        current->SetClip(clip);
        current->SetLoop(loop);
        current->SetVolume(0.0f);
        m_CurrentMusic = music;
        if (m_bMusicEnabled)
        {
            current->Play();
        }
        m_MusicSwitchState = eMusicSwitchState::FADE_IN;
        m_fMusicFadeStartVolume = 0.0f;
        m_fMusicFadeEndVolume = volume;
        return;
    }
    // The new track waits at volume 0 on the other source. UpdateMusic starts it and swaps the
    // sources when the old one has reached silence.
    AudioSource* other = OtherMusicSourcePtr();
    other->SetClip(clip);
    other->SetLoop(loop);
    other->SetVolume(0.0f);
    m_MusicSwitchState = eMusicSwitchState::FADE_OUT_THEN_IN;
    // Starting from the present volume keeps an interrupted fade from jumping: a track that has
    // only reached 0.3 goes down from 0.3, not from its table volume.
    m_fMusicFadeStartVolume = current->Volume();
    m_fMusicFadeEndVolume = volume;
    m_CurrentMusic = music;
}

// With a fade time this only sets the state and lets UpdateMusic do the stopping; with 0 or less
// the source stops here. Unless clearQueue is set, UpdateQueue may start the next entry as soon as
// the state is DONE.
void cAudioManager::StopMusic(float fFadeOutTime, bool clearQueue)
{
    m_fCurrentMusicFadeTime = fFadeOutTime;
    AudioSource* current = CurrentMusicSourcePtr();
    if (fFadeOutTime > 0.0f)
    {
        m_MusicSwitchState = eMusicSwitchState::FADE_OUT;
        m_fMusicFadeTimer = 0.0f;
        m_fMusicFadeStartVolume = current != nullptr ? current->Volume() : 0.0f;
    }
    else if (current != nullptr)
    {
        current->Stop();
        m_MusicSwitchState = eMusicSwitchState::DONE;
    }
    if (clearQueue)
    {
        ClearQueue();
    }
}

// Leaves the queue in place, so waiting music can still follow.
void cAudioManager::StopMusic()
{
    StopMusic(m_MusicShouldFadeInOut ? m_MusicFadeTime : 0.0f, false);
}

// Without fFadeAfter the entry waits until the current track stops. With it, the entry may take
// over once that track's play time has passed the given value.
void cAudioManager::QueueMusic(eMusic music, float fFadeTime, std::optional<float> fFadeAfter)
{
    m_MusicQueue.push_back({music, true, fFadeTime, true, fFadeAfter});
}

void cAudioManager::QueueMusic(eMusic music, bool bFade, float fFadeTime, std::optional<float> fFadeAfter)
{
    m_MusicQueue.push_back({music, true, fFadeTime, bFade, fFadeAfter});
}

void cAudioManager::ClearQueue()
{
    m_MusicQueue.clear();
}

// ---- Ambient ----

void cAudioManager::ChangeAmbient(eAmbient ambient, float fFadeTime, eAmbientTransitionType transition)
{
    // m_CurrentAmbient holds the ambience last asked for, even while the old one is still fading,
    // so repeating a request does not restart its transition.
    const eAmbient current = m_CurrentAmbient ? m_CurrentAmbient->ambient : eAmbient::NOT_SET;
    if (ambient == current)
    {
        return;
    }
    // Copied before m_CurrentAmbient changes, because the transition and its start volume depend
    // on what was wanted until now.
    std::optional<cAmbientClipInfo> old = m_CurrentAmbient;
    auto it = m_AmbientClipInfo.find(ambient);
    if (ambient == eAmbient::NOT_SET || it == m_AmbientClipInfo.end())
    {
        // NOT_SET and an ambience without a table row both mean silence, so a clip that is still
        // waiting to start is dropped as well.
        m_CurrentAmbient.reset();
        m_bAmbientRequestPending = false;
        m_AmbientRequest = nullptr;
    }
    else
    {
        m_CurrentAmbient = it->second;
        m_AmbientRequest = AudioClip::Load(Paths::Join(Paths::ReadOnly(), it->second.filePath));
        m_bAmbientRequestPending = true;
    }
    m_fCurrentAmbientFadeTime = fFadeTime;
    m_fAmbientFadeTimer = 0.0f;
    if (!old)
    {
        // With no earlier ambience there is nothing to fade out, and the new clip can go onto its
        // source in the next ambient step.
        m_AmbientSwitchState = m_CurrentAmbient ? eAmbientSwitchState::RELOAD : eAmbientSwitchState::DONE;
        return;
    }
    if (m_CurrentAmbient && transition == eAmbientTransitionType::CROSS_FADE)
    {
        m_AmbientSwitchState = eAmbientSwitchState::CROSS_FADE;
        return;
    }
    // UpdateAmbient goes on from here to RELOAD if a new ambience is wanted, or to DONE if not.
    m_AmbientSwitchState = eAmbientSwitchState::FADE_OUT;
    m_fAmbientStartVolume = old->volume;
    if (!m_CurrentAmbient)
    {
        m_nActiveAmbient = 0;
        m_fAmbientStartVolume = 0.0f;
    }
}

// Forgetting both the wanted ambience and its waiting clip is what makes the fade-out end in DONE
// instead of RELOAD.
void cAudioManager::StopAmbient(float fFadeOutTime)
{
    m_CurrentAmbient.reset();
    m_bAmbientRequestPending = false;
    m_AmbientRequest = nullptr;
    m_fCurrentAmbientFadeTime = fFadeOutTime;
    m_fAmbientFadeTimer = 0.0f;
    // The active source may be empty while the other one still sounds, so the start volume is read
    // from whichever holds a clip, with the active one preferred.
    const AudioSource* holder = HasClip(m_Ambient[static_cast<std::size_t>(m_nActiveAmbient)])
                                    ? m_Ambient[static_cast<std::size_t>(m_nActiveAmbient)]
                                    : m_Ambient[static_cast<std::size_t>(1 - m_nActiveAmbient)];
    m_fAmbientStartVolume = HasClip(holder) ? holder->Volume() : 0.0f;
    m_AmbientSwitchState = eAmbientSwitchState::FADE_OUT;
}

// Clearing the clip at the end is what lets UpdateAmbient go on, since its FADE_OUT state lasts
// until neither source holds one.
void cAudioManager::FadeOutAmbientSource(int index, float t)
{
    AudioSource* source = m_Ambient[static_cast<std::size_t>(index)];
    source->SetVolume(Lerp(m_fAmbientStartVolume, 0.0f, t));
    if (t >= 1.0f)
    {
        if (m_bSoundEnabled)
        {
            source->Stop();
        }
        source->SetClip(nullptr);
    }
}

// Runs one frame of the ambient states. While sounds are paused everything here stands still, so a
// fade carries on later from where it was.
void cAudioManager::UpdateAmbient(float dt)
{
    if (m_AmbientSwitchState == eAmbientSwitchState::DONE || m_bSoundsPaused)
    {
        return;
    }
    AudioSource* active = m_Ambient[static_cast<std::size_t>(m_nActiveAmbient)];
    AudioSource* inactive = m_Ambient[static_cast<std::size_t>(1 - m_nActiveAmbient)];
    switch (m_AmbientSwitchState)
    {
    case eAmbientSwitchState::FADE_OUT:
        m_fAmbientFadeTimer = Advance(m_fAmbientFadeTimer, dt, m_fCurrentAmbientFadeTime);
        // One source is handled per frame. If both hold a clip after an interrupted cross-fade,
        // the timer is already at 1 when the second gets its turn, and it is cut at once. The
        // state changes one frame later, when both are empty.
        if (HasClip(active))
        {
            FadeOutAmbientSource(m_nActiveAmbient, m_fAmbientFadeTimer);
        }
        else if (HasClip(inactive))
        {
            FadeOutAmbientSource(1 - m_nActiveAmbient, m_fAmbientFadeTimer);
        }
        else
        {
            m_AmbientSwitchState = m_CurrentAmbient ? eAmbientSwitchState::RELOAD : eAmbientSwitchState::DONE;
        }
        break;
    case eAmbientSwitchState::RELOAD:
        if (m_bAmbientRequestPending)
        {
            active->SetClip(m_AmbientRequest);
            if (m_bSoundEnabled)
            {
                active->Play();
            }
            m_bAmbientRequestPending = false;
            m_AmbientRequest = nullptr;
            m_fAmbientFadeTimer = 0.0f;
            m_fAmbientStartVolume = 0.0f;
            m_fCurrentAmbientFadeTime = m_MusicFadeTime;
            m_AmbientSwitchState = eAmbientSwitchState::FADE_IN;
        }
        break;
    case eAmbientSwitchState::FADE_IN:
        m_fAmbientFadeTimer = Advance(m_fAmbientFadeTimer, dt, m_fCurrentAmbientFadeTime);
        active->SetVolume(Lerp(m_fAmbientStartVolume, m_CurrentAmbient ? m_CurrentAmbient->volume : 0.0f,
                               m_fAmbientFadeTimer));
        if (m_fAmbientFadeTimer >= 1.0f)
        {
            m_AmbientSwitchState = eAmbientSwitchState::DONE;
        }
        break;
    case eAmbientSwitchState::CROSS_FADE:
    {
        // This frame only starts the new clip on the inactive source at volume 0; the volumes
        // begin to move in the next one.
        if (m_bAmbientRequestPending)
        {
            inactive->SetClip(m_AmbientRequest);
            inactive->SetVolume(0.0f);
            if (m_bSoundEnabled)
            {
                inactive->Play();
            }
            m_bAmbientRequestPending = false;
            m_AmbientRequest = nullptr;
            break;
        }
        // Both volumes move at a fixed speed instead of over a fade time: at 0.5 per second, an
        // old ambience at 0.8 needs 1.6 seconds to vanish.
        const float step = AMBIENT_CROSS_FADE_SPEED * dt;
        if (HasClip(active))
        {
            active->SetVolume(std::max(0.0f, active->Volume() - step));
            if (active->Volume() <= 0.0f)
            {
                active->Stop();
                // An empty clip tells the test below that the old ambience has gone.
                active->SetClip(nullptr);
            }
        }
        const float target = m_CurrentAmbient ? m_CurrentAmbient->volume : 0.0f;
        inactive->SetVolume(std::min(target, inactive->Volume() + step));
        // Both halves have to be finished, as they can take different times. The sources then swap
        // roles, so m_nActiveAmbient points again at the one that is heard.
        if (inactive->Volume() >= target && !HasClip(active))
        {
            m_AmbientSwitchState = eAmbientSwitchState::DONE;
            m_nActiveAmbient = 1 - m_nActiveAmbient;
        }
        break;
    }
    case eAmbientSwitchState::DONE:
        break;
    }
}

// ---- Frame step ----

void cAudioManager::UpdateMusic(float dt)
{
    AudioSource* current = CurrentMusicSourcePtr();
    // While music is switched off a fade does not advance, and its timer and state are kept.
    if (!m_bMusicEnabled || m_MusicSwitchState == eMusicSwitchState::DONE || current == nullptr)
    {
        return;
    }
    switch (m_MusicSwitchState)
    {
    case eMusicSwitchState::FADE_OUT_THEN_IN:
        m_fMusicFadeTimer = Advance(m_fMusicFadeTimer, dt, m_fCurrentMusicFadeTime);
        current->SetVolume(Lerp(m_fMusicFadeStartVolume, 0.0f, m_fMusicFadeTimer));
        if (m_fMusicFadeTimer >= 1.0f)
        {
            // The waiting source becomes current and FADE_IN raises it to the end volume PlayMusic
            // stored. The timer starts again, so the fade time counts for each half: a time of 2
            // means 2 seconds down and then 2 seconds up.
            current->Stop();
            m_CurrentMusicSource = 1 - m_CurrentMusicSource;
            AudioSource* next = CurrentMusicSourcePtr();
            next->SetVolume(0.0f);
            if (m_bMusicEnabled)
            {
                next->Play();
            }
            m_MusicSwitchState = eMusicSwitchState::FADE_IN;
            m_fMusicFadeStartVolume = 0.0f;
            m_fMusicFadeTimer = 0.0f;
        }
        break;
    case eMusicSwitchState::FADE_IN:
        m_fMusicFadeTimer = Advance(m_fMusicFadeTimer, dt, m_fCurrentMusicFadeTime);
        current->SetVolume(Lerp(m_fMusicFadeStartVolume, m_fMusicFadeEndVolume, m_fMusicFadeTimer));
        if (m_fMusicFadeTimer >= 1.0f)
        {
            m_MusicSwitchState = eMusicSwitchState::DONE;
        }
        break;
    case eMusicSwitchState::FADE_OUT:
        m_fMusicFadeTimer = Advance(m_fMusicFadeTimer, dt, m_fCurrentMusicFadeTime);
        current->SetVolume(Lerp(m_fMusicFadeStartVolume, 0.0f, m_fMusicFadeTimer));
        if (m_fMusicFadeTimer >= 1.0f)
        {
            current->Stop();
            // DONE also opens the way for UpdateQueue, which waits during a fade.
            m_MusicSwitchState = eMusicSwitchState::DONE;
        }
        break;
    case eMusicSwitchState::DONE:
        break;
    }
}

void cAudioManager::UpdateFades(float dt)
{
    // At 60 frames per second a step is 0.05, so a channel at full volume is silent after about 20
    // frames.
    const float step = CHANNEL_FADE_SPEED * dt;
    for (std::size_t i = 0; i < m_SoundsToFadeOut.size();)
    {
        const int c = m_SoundsToFadeOut[i];
        AudioSource* channel = m_Channels[static_cast<std::size_t>(c)];
        channel->SetVolume(std::max(0.0f, channel->Volume() - step));
        if (channel->Volume() <= 0.0f)
        {
            channel->Stop();
            channel->SetLoop(false);
            m_SoundsPlayedOnChannel[static_cast<std::size_t>(c)] = eSound::COUNT;
            // Erasing moves the following entry to position i, so i must not advance here or that
            // entry would miss a frame.
            m_SoundsToFadeOut.erase(m_SoundsToFadeOut.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < m_SoundsToFade.size();)
    {
        const sSoundFade fade = m_SoundsToFade[i];
        AudioSource* channel = m_Channels[static_cast<std::size_t>(fade.sound)];
        const float v = channel->Volume();
        // Approaches the target from either side without passing it: from 0.30 toward 0.32 with a
        // step of 0.05 the result is 0.32.
        const float next =
            v < fade.volume ? std::min(fade.volume, v + step) : std::max(fade.volume, v - step);
        // A remainder this small counts as arrived. The exact target is then set, so no rounding
        // error stays in the volume.
        if (std::fabs(next - fade.volume) < 1e-4f)
        {
            channel->SetVolume(fade.volume);
            m_SoundsToFade.erase(m_SoundsToFade.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        channel->SetVolume(next);
        ++i;
    }
}

void cAudioManager::UpdateQueue()
{
    // A running fade holds the queue back, so a queued track cannot break into a switch that is
    // under way.
    if (m_MusicQueue.empty() || m_MusicSwitchState != eMusicSwitchState::DONE)
    {
        return;
    }
    // A copy, because the entry is still needed after it has been erased from the queue.
    const sQueue entry = m_MusicQueue.front();
    const AudioSource* current = CurrentMusicSourcePtr();
    if (current != nullptr && current->IsPlaying())
    {
        // A track that is playing keeps the queue waiting. With m_fFadeAfter at 30 the entry goes
        // ahead once the time is above 30; without it, a looping track holds the queue for as long
        // as it plays.
        if (!entry.m_fFadeAfter || current->Time() <= *entry.m_fFadeAfter)
        {
            return;
        }
    }
    m_MusicQueue.erase(m_MusicQueue.begin());
    // An entry can bring its own fade time; otherwise the manager's default applies.
    if (entry.m_bOverrideFade)
    {
        PlayMusic(entry.m_Music, entry.m_fFadeTime);
    }
    else
    {
        PlayMusic(entry.m_Music);
    }
}

// The queue comes after UpdateMusic, so a fade-out that ends in this frame can be followed by the
// next track without a frame in between.
void cAudioManager::Update()
{
    const float dt = Time::DeltaTime();
    UpdateAmbient(dt);
    UpdateMusic(dt);
    UpdateFades(dt);
    UpdateQueue();
}

// ---- Switches and pausing ----

void cAudioManager::ToggleMusicGlobal(bool enabled)
{
    if (enabled == m_bMusicEnabled)
    {
        return;
    }
    // Set before PlayMusic is called, because that starts a source only while this flag is on.
    m_bMusicEnabled = enabled;
    if (enabled)
    {
        if (m_CurrentMusic != eMusic::NOT_SET)
        {
            // The sources were stopped when music was switched off, so this starts the last
            // requested track again.
            PlayMusic(m_CurrentMusic);
        }
        return;
    }
    // Both sources are stopped, since either may hold a track from an earlier switch.
    for (AudioSource* source : m_MusicSource)
    {
        if (HasClip(source))
        {
            source->Stop();
        }
    }
}

void cAudioManager::ToggleSoundsGlobal(bool enabled)
{
    if (!enabled)
    {
        for (std::size_t c = 0; c < m_Channels.size(); ++c)
        {
            if (HasClip(m_Channels[c]))
            {
                m_Channels[c]->Stop();
            }
            m_SoundsPlayedOnChannel[c] = eSound::COUNT;
        }
        // With the channels stopped and their labels cleared, no fade has anything left to work
        // on.
        m_SoundsToFadeOut.clear();
        m_SoundsToFade.clear();
    }
    m_bSoundEnabled = enabled;
    // The registered sounds own their playback, so they are told about the switch rather than
    // stopped from here.
    for (cIngameSound* sound : m_IngameSounds)
    {
        sound->SetSoundEnabled(enabled);
    }
    AudioSource* ambient = m_Ambient[static_cast<std::size_t>(m_nActiveAmbient)];
    // Ambience follows the sound switch, not the music switch.
    if (HasClip(ambient))
    {
        if (enabled)
        {
            ambient->Play();
        }
        else
        {
            ambient->Stop();
        }
    }
}

void cAudioManager::PauseIngameSounds(bool paused)
{
    if (!m_bSoundEnabled)
    {
        return;
    }
    for (cIngameSound* sound : m_IngameSounds)
    {
        sound->SetSoundPaused(paused);
    }
    AudioSource* ambient = m_Ambient[static_cast<std::size_t>(m_nActiveAmbient)];
    if (m_CurrentAmbient && ambient != nullptr)
    {
        if (paused)
        {
            ambient->Pause();
        }
        else
        {
            ambient->UnPause();
        }
    }
    for (std::size_t c = 0; c < m_Channels.size(); ++c)
    {
        if (paused)
        {
            // Sounds marked for the UI play on, so that buttons and the like can still be heard
            // while the in-game sounds are paused.
            const int i = Index(m_SoundsPlayedOnChannel[c]);
            const bool uiSound = i >= 0 && m_SoundIsUsedInUI[i];
            if (m_Channels[c]->IsPlaying() && !uiSound)
            {
                m_Channels[c]->Pause();
                // Only channels paused here get the mark, so resuming leaves all others alone.
                m_ChannelAudioPaused[c] = true;
            }
        }
        else if (m_ChannelAudioPaused[c])
        {
            m_Channels[c]->UnPause();
            m_ChannelAudioPaused[c] = false;
        }
    }
    // UpdateAmbient reads this flag and holds its fades while it is set.
    m_bSoundsPaused = paused;
}

// Null and repeated registrations are ignored. The list holds plain pointers that are called on
// every switch and pause, so a sound has to unregister before it is destroyed.
void cAudioManager::RegisterInGameSound(cIngameSound* sound)
{
    if (sound != nullptr &&
        std::find(m_IngameSounds.begin(), m_IngameSounds.end(), sound) == m_IngameSounds.end())
    {
        m_IngameSounds.push_back(sound);
    }
}

void cAudioManager::UnregisterInGameSound(cIngameSound* sound)
{
    // Does nothing for a sound that is not in the list.
    std::erase(m_IngameSounds, sound);
}

void cAudioManager::AdvertsHaveAudio(bool hasAudio)
{
    // The pause goes to the listener, not to single sources, so the channel labels, fades and
    // pause marks kept here do not change during an advert.
    AudioListener::SetPause(hasAudio);
}

// ---- Read access ----

AudioSource* cAudioManager::Channel(int index) const
{
    // An index outside the ring gives null, so callers can probe without knowing the channel
    // count.
    return index >= 0 && index < static_cast<int>(m_Channels.size())
               ? m_Channels[static_cast<std::size_t>(index)]
               : nullptr;
}

AudioSource* cAudioManager::MusicSource(int index) const
{
    return index >= 0 && index < 2 ? m_MusicSource[static_cast<std::size_t>(index)] : nullptr;
}

cAudioManager::eSound cAudioManager::SoundOnChannel(int index) const
{
    // COUNT stands both for an index outside the ring and for a channel without a sound.
    return index >= 0 && index < static_cast<int>(m_SoundsPlayedOnChannel.size())
               ? m_SoundsPlayedOnChannel[static_cast<std::size_t>(index)]
               : eSound::COUNT;
}

bool cAudioManager::IsSoundLoaded(eSound sound) const
{
    const int i = Index(sound);
    // More than a lookup: Clip() reads the file on its first use, so this call can load from disk.
    return i >= 0 && m_SoundsLoaded[i] && m_SoundsLoaded[i]->Clip() != nullptr;
}
