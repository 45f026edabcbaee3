/*
 * Plays clips through SDL_mixer, with each voice number used directly as a mixer channel. Open
 * finds out which format the device really has, and ChunkFor converts a clip to that format at its
 * first start and keeps the result in m_Converted for later ones. A chunk points into the buffer
 * stored beside it, so the chunk has to be freed before its record goes. The mixer has one pause
 * state per channel, so m_Paused and m_bPausedAll record separately why a channel is held.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

SdlMixerBackend::~SdlMixerBackend()
{
    Close();
}

bool SdlMixerBackend::Open(int voices)
{
    if (m_bOpen)
    {
        Close();
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Log::Warning("Audio: no audio device ({})", SDL_GetError());
            return false;
        }
        // Remembers that the audio subsystem was started here, so that Close shuts it down only
        // then and leaves one started elsewhere running.
        m_bStartedAudio = true;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
    {
        Log::Warning("Audio: the mixer could not open the device ({})", Mix_GetError());
        if (m_bStartedAudio)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_bStartedAudio = false;
        }
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate than the 44100 asked for, and conversion must aim at what
    // it really uses.
    Mix_QuerySpec(&frequency, &format, &channels);
    m_iFrequency = frequency;
    m_iFormat = format;
    m_iChannels = channels;
    // The mixer returns the number of channels it has allocated, and that number sizes the pause
    // flags.
    m_iVoices = Mix_AllocateChannels(std::max(1, voices));
    m_Paused.assign(static_cast<std::size_t>(m_iVoices), 0);
    m_bPausedAll = false;
    m_bOpen = true;
    Log::Info("Audio: {} voices at {} Hz, {} channels", m_iVoices, m_iFrequency, m_iChannels);
    return true;
}

void SdlMixerBackend::Close()
{
    if (!m_bOpen)
    {
        return;
    }
    // Order matters: channels stop before their chunks are freed, chunks go before the buffers
    // they point into, and the mixer closes before the subsystem under it.
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : m_Converted)
    {
        Mix_FreeChunk(converted.m_Chunk);
    }
    m_Converted.clear();
    Mix_CloseAudio();
    if (m_bStartedAudio)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_bStartedAudio = false;
    }
    m_bOpen = false;
    m_iVoices = 0;
    m_Paused.clear();
}

// Gives null for a clip that is empty, too large or cannot be converted. Failures are not kept, so
// the next start tries again.
Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    if (auto it = m_Converted.find(clip.get()); it != m_Converted.end())
    {
        return it->second.m_Chunk;
    }
    const std::size_t sourceBytes = clip->Samples().size() * sizeof(std::int16_t);
    // SDL takes the length as a signed 32-bit integer, which sets the upper limit.
    if (sourceBytes == 0 || sourceBytes > 0x7FFFFFFF)
    {
        return nullptr;
    }
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->m_iChannels), clip->m_iSampleRate,
                          m_iFormat, static_cast<Uint8>(m_iChannels), m_iFrequency);
    if (built < 0)
    {
        Log::Error("Audio: cannot convert sound '{}' ({})", clip->m_sName, SDL_GetError());
        return nullptr;
    }
    Converted converted;
    converted.m_Clip = clip;
    // Zero means the clip already has the device's format, so a plain copy will do.
    if (built == 0)
    {
        converted.m_Data.resize(sourceBytes);
        std::memcpy(converted.m_Data.data(), clip->Samples().data(), sourceBytes);
    }
    else
    {
        cvt.len = static_cast<int>(sourceBytes);
        // SDL converts in place, so the buffer needs room for the largest intermediate size. Mono
        // at 22050 Hz going to stereo at 44100 Hz, for instance, ends about four times as long.
        converted.m_Data.resize(sourceBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(converted.m_Data.data(), clip->Samples().data(), sourceBytes);
        cvt.buf = converted.m_Data.data();
        if (SDL_ConvertAudio(&cvt) != 0)
        {
            Log::Error("Audio: cannot convert sound '{}' ({})", clip->m_sName, SDL_GetError());
            return nullptr;
        }
        // Cuts off the spare room, as the chunk takes its length from this size.
        converted.m_Data.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    converted.m_Chunk =
        Mix_QuickLoad_RAW(converted.m_Data.data(), static_cast<Uint32>(converted.m_Data.size()));
    if (converted.m_Chunk == nullptr)
    {
        Log::Error("Audio: cannot load sound '{}' ({})", clip->m_sName, Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the record is moved into the map.
    Mix_Chunk* chunk = converted.m_Chunk;
    m_Converted.emplace(clip.get(), std::move(converted));
    return chunk;
}

void SdlMixerBackend::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                            float /*pitch*/)
{
    if (!Valid(voice) || clip == nullptr)
    {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr)
    {
        return;
    }
    // Set before playing, so that the first samples do not come out at the volume of the channel's
    // previous sound.
    SetVolume(voice, volume);
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
    {
        Log::Warning("Audio: sound '{}' could not start ({})", clip->m_sName, Mix_GetError());
        return;
    }
    m_Paused[static_cast<std::size_t>(voice)] = 0;
    if (m_bPausedAll)
    {
        // A pause of all channels does not hold one started later, so the new one is paused by
        // itself.
        Mix_Pause(voice);
    }
}

void SdlMixerBackend::Stop(int voice)
{
    if (Valid(voice))
    {
        Mix_HaltChannel(voice);
        m_Paused[static_cast<std::size_t>(voice)] = 0;
    }
}

void SdlMixerBackend::SetVolume(int voice, float volume)
{
    if (Valid(voice))
    {
        // Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64. The clamp also matters because
        // a negative value would only query the volume.
        Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlMixerBackend::SetPaused(int voice, bool paused)
{
    if (!Valid(voice))
    {
        return;
    }
    // Recorded even while all output is paused; a voice resumed in that time starts moving again
    // when SetPauseAll lifts the pause.
    m_Paused[static_cast<std::size_t>(voice)] = paused ? 1 : 0;
    if (paused)
    {
        Mix_Pause(voice);
    }
    else if (!m_bPausedAll)
    {
        Mix_Resume(voice);
    }
}

void SdlMixerBackend::SetPauseAll(bool paused)
{
    if (!m_bOpen || paused == m_bPausedAll)
    {
        // With the mixer closed only the flag is kept, and Open clears it again.
        m_bPausedAll = paused;
        return;
    }
    m_bPausedAll = paused;
    if (paused)
    {
        Mix_Pause(-1);
        return;
    }
    // Resume only what was not paused on its own.
    for (int v = 0; v < m_iVoices; ++v)
    {
        if (m_Paused[static_cast<std::size_t>(v)] == 0)
        {
            Mix_Resume(v);
        }
    }
}

bool SdlMixerBackend::IsActive(int voice) const
{
    // Mix_Playing counts a paused channel as playing, so a paused voice is not taken for one that
    // has ended.
    return Valid(voice) && Mix_Playing(voice) != 0;
}

void SdlMixerBackend::Forget(const AudioClip* clip)
{
    auto it = m_Converted.find(clip);
    if (it == m_Converted.end())
    {
        return;
    }
    Mix_FreeChunk(it->second.m_Chunk); // halts any channel still playing it
    // Erased after the chunk is freed, because this releases the samples the chunk points to.
    m_Converted.erase(it);
}
