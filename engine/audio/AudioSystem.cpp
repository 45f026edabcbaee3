/*
 * Keeps a table of numbered voices and decides, once per frame, what the back end should start,
 * stop or make louder. Calls that set up a sound write into the voice's record, and Update carries
 * that record to the back end in three passes: ended clips and fades, then due starts, then
 * changed volumes. A voice goes from IDLE through SCHEDULED to PLAYING and back to IDLE, and
 * m_Sounding must list exactly the voices that are not IDLE. UseBackend wipes the whole table and
 * raises the generation number, so a voice number taken earlier no longer belongs to its holder.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>

namespace
{
// Frame times add up with rounding errors; a fade or delay this close to its end is over.
constexpr float TIME_EPSILON = 1e-5f;
} // namespace

AudioSystem::AudioSystem()
{
    m_Backend = std::make_unique<SilentBackend>();
    m_Backend->Open(DEFAULT_VOICES);
    m_Voices.assign(static_cast<std::size_t>(DEFAULT_VOICES), Voice{});
    ResetSounding();
}

AudioSystem& AudioSystem::Get()
{
    static AudioSystem system;
    // Runs on every call, since the hook itself comes through here each frame; the flag in
    // InstallHook keeps it to one registration.
    system.InstallHook();
    return system;
}

void AudioSystem::InstallHook()
{
    if (m_bHookInstalled)
    {
        return;
    }
    // Set before the hook is added, so that a call to Get during the registration cannot add a
    // second one.
    m_bHookInstalled = true;
    World::Get().AddFrameStartHook([] { AudioSystem::Get().Update(Time::UnscaledDeltaTime()); });
}

void AudioSystem::Reset()
{
    AudioSystem& s = Get();
    // The installed hook stays as it is and goes on driving the same object with its new back end.
    s.UseBackend(std::make_unique<SilentBackend>(), DEFAULT_VOICES);
    s.m_fMasterVolume = 1.0f;
}

// Gives false whenever the silent back end had to step in, also for a null argument, which is
// replaced without a warning. The system is usable either way.
bool AudioSystem::UseBackend(std::unique_ptr<IAudioBackend> backend, int voices)
{
    if (m_Backend != nullptr)
    {
        // The old output closes before the new one opens, so the two never hold the device
        // together. It also ends what was sounding, which is why the voices below are wiped
        // without a Stop for each.
        m_Backend->Close();
    }
    voices = std::max(1, voices);
    bool opened = backend != nullptr && backend->Open(voices);
    if (!opened)
    {
        if (backend != nullptr)
        {
            Log::Warning("Audio: back end '{}' did not open; sound is off", backend->Name());
        }
        backend = std::make_unique<SilentBackend>();
        backend->Open(voices);
    }
    m_Backend = std::move(backend);
    // The back end may grant fewer voices than asked for: 64 wanted and 32 granted leaves 32 here,
    // so every valid index exists on both sides.
    m_Voices.assign(static_cast<std::size_t>(std::min(voices, m_Backend->VoiceCount())), Voice{});
    ResetSounding();
    m_bPausedAll = false;
    m_bWarnedFull = false;
    // Raised even when the new back end failed to open, because the voices were freed all the
    // same.
    ++m_iGeneration;
    return opened;
}

SilentBackend* AudioSystem::Silent()
{
    return dynamic_cast<SilentBackend*>(m_Backend.get());
}

int AudioSystem::AcquireVoice()
{
    for (std::size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (!m_Voices[i].m_bAllocated)
        {
            // Play does not ask whether a voice is allocated, so a free one may still be listed as
            // sounding. It has to leave the list before the assignment below overwrites its state.
            SetState(i, eState::IDLE);
            m_Voices[i] = Voice{};
            m_Voices[i].m_bAllocated = true;
            return static_cast<int>(i);
        }
    }
    if (!m_bWarnedFull)
    {
        // One log line until the next UseBackend, however many sources ask in vain.
        m_bWarnedFull = true;
        Log::Error("Audio: all {} voices are taken; further audio sources stay silent", m_Voices.size());
    }
    return -1;
}

void AudioSystem::ReleaseVoice(int voice)
{
    if (!Valid(voice))
    {
        return;
    }
    Stop(voice);
    SetState(static_cast<std::size_t>(voice), eState::IDLE);
    // Drops the reference to the clip and any setting the next owner should not inherit. The state
    // is already IDLE here, so the list stays right.
    m_Voices[static_cast<std::size_t>(voice)] = Voice{};
}

int AudioSystem::FreeVoiceCount() const
{
    return static_cast<int>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return !v.m_bAllocated; }));
}

// The product of the voice's own volume, the part of the fade still left and the master volume.
// With volume 0.8, 0.5 s left of a 2 s fade and master 0.5 it gives 0.8 * 0.25 * 0.5 = 0.1.
float AudioSystem::EffectiveVolume(const Voice& v) const
{
    float volume = std::clamp(v.m_fVolume, 0.0f, 1.0f);
    if (v.m_fFadeTotal > 0.0f)
    {
        volume *= std::clamp(v.m_fFadeLeft / v.m_fFadeTotal, 0.0f, 1.0f);
    }
    if (!v.m_bIgnoreListenerVolume)
    {
        volume *= m_fMasterVolume;
    }
    return volume;
}

void AudioSystem::SetState(std::size_t voice, eState state)
{
    Voice& v = m_Voices[voice];
    const bool was = v.m_State != eState::IDLE;
    const bool is = state != eState::IDLE;
    v.m_State = state;
    // A move from SCHEDULED to PLAYING, or to the same state, leaves the list untouched; it
    // changes only on the way into or out of IDLE.
    if (was == is)
    {
        return;
    }
    const int index = static_cast<int>(voice);
    // The search finds the place that keeps the order: voice 5 goes between 2 and 7.
    auto at = std::lower_bound(m_Sounding.begin(), m_Sounding.end(), index);
    if (is)
    {
        m_Sounding.insert(at, index);
    }
    else if (at != m_Sounding.end() && *at == index)
    {
        m_Sounding.erase(at);
    }
}

void AudioSystem::ResetSounding()
{
    // Room for every voice, so that starting and stopping sounds allocates nothing.
    m_Sounding.clear();
    // A voice is listed at most once, so this capacity is never outgrown.
    m_Sounding.reserve(m_Voices.size());
    m_Passing.clear();
    m_Passing.reserve(m_Voices.size());
}

// Only schedules the sound; the back end hears of it in the second pass of a later Update. A
// second Play before that simply replaces the first, and a null clip leaves the voice idle.
void AudioSystem::Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, float pitch,
                       float delay)
{
    if (!Valid(voice))
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    if (v.m_State == eState::PLAYING)
    {
        m_Backend->Stop(voice); // the new sound replaces the old one at once
    }
    v.m_Clip = std::move(clip);
    v.m_fVolume = volume;
    v.m_bLoop = loop;
    // A pitch of zero, below zero or NaN fails the comparison and becomes normal speed.
    v.m_fPitch = pitch > 0.0f ? pitch : 1.0f;
    SetState(static_cast<std::size_t>(voice), v.m_Clip != nullptr ? eState::SCHEDULED : eState::IDLE);
    v.m_fDelay = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
    v.m_bDelayRunning = false;
    v.m_bPaused = false;
    v.m_fPosition = 0.0f;
    v.m_fFadeTotal = 0.0f;
    v.m_fFadeLeft = 0.0f;
}

void AudioSystem::Stop(int voice)
{
    if (!Valid(voice))
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    // The back end knows nothing of a SCHEDULED voice, so only a PLAYING one has to be stopped
    // there. The clip stays in the record, and ClipOf still returns it afterwards.
    if (v.m_State == eState::PLAYING)
    {
        m_Backend->Stop(voice);
    }
    SetState(static_cast<std::size_t>(voice), eState::IDLE);
    v.m_bPaused = false;
    v.m_fPosition = 0.0f;
    v.m_fFadeTotal = 0.0f;
    v.m_fFadeLeft = 0.0f;
}

void AudioSystem::Pause(int voice)
{
    if (!Valid(voice))
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    if (v.m_State == eState::IDLE || v.m_bPaused)
    {
        return;
    }
    // For a SCHEDULED voice the flag is enough: Update skips it, so its delay stands still until
    // Resume.
    v.m_bPaused = true;
    if (v.m_State == eState::PLAYING)
    {
        m_Backend->SetPaused(voice, true);
    }
}

void AudioSystem::Resume(int voice)
{
    if (!Valid(voice))
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    if (!v.m_bPaused)
    {
        return;
    }
    v.m_bPaused = false;
    if (v.m_State == eState::PLAYING)
    {
        m_Backend->SetPaused(voice, false);
    }
}

void AudioSystem::FadeOut(int voice, float seconds)
{
    if (!Valid(voice))
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    if (v.m_State == eState::IDLE)
    {
        return;
    }
    // Written as a negation so that NaN stops the sound at once too, as zero and negative times
    // do.
    if (!(seconds > 0.0f))
    {
        Stop(voice);
        return;
    }
    // The countdown runs only while the voice is PLAYING, so a fade asked for during the delay
    // begins once the sound has started.
    v.m_fFadeTotal = seconds;
    v.m_fFadeLeft = seconds;
}

void AudioSystem::SetVolume(int voice, float volume)
{
    if (Valid(voice))
    {
        // Stored without clamping, which EffectiveVolume does; the third pass of Update sends the
        // result on.
        m_Voices[static_cast<std::size_t>(voice)].m_fVolume = std::isfinite(volume) ? volume : 0.0f;
    }
}

void AudioSystem::SetPitch(int voice, float pitch)
{
    if (Valid(voice) && pitch > 0.0f)
    {
        m_Voices[static_cast<std::size_t>(voice)].m_fPitch = pitch;
    }
}

void AudioSystem::SetLoop(int voice, bool loop)
{
    if (Valid(voice))
    {
        m_Voices[static_cast<std::size_t>(voice)].m_bLoop = loop;
    }
}

void AudioSystem::SetIgnoreListenerVolume(int voice, bool ignore)
{
    if (Valid(voice))
    {
        m_Voices[static_cast<std::size_t>(voice)].m_bIgnoreListenerVolume = ignore;
    }
}

bool AudioSystem::IsPlaying(int voice) const
{
    if (!Valid(voice))
    {
        return false;
    }
    const Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    return v.m_State != eState::IDLE && !v.m_bPaused;
}

bool AudioSystem::IsPaused(int voice) const
{
    return Valid(voice) && m_Voices[static_cast<std::size_t>(voice)].m_bPaused;
}

bool AudioSystem::IsFading(int voice) const
{
    return Valid(voice) && m_Voices[static_cast<std::size_t>(voice)].m_fFadeTotal > 0.0f;
}

float AudioSystem::Position(int voice) const
{
    // Update's own count of elapsed time, not a reading from the back end, so it moves in steps of
    // one frame.
    return Valid(voice) ? m_Voices[static_cast<std::size_t>(voice)].m_fPosition : 0.0f;
}

const AudioClip* AudioSystem::ClipOf(int voice) const
{
    return Valid(voice) ? m_Voices[static_cast<std::size_t>(voice)].m_Clip.get() : nullptr;
}

void AudioSystem::Unload(const AudioClip* clip)
{
    if (clip == nullptr)
    {
        return;
    }
    // Looks at idle voices as well, since they keep their last clip and would otherwise hold a
    // reference to it.
    for (std::size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].m_Clip.get() == clip)
        {
            Stop(static_cast<int>(i));
            m_Voices[i].m_Clip = nullptr;
        }
    }
    // Comes last because the back end may free its data for the clip, which no voice may be
    // playing by then.
    m_Backend->Forget(clip);
}

void AudioSystem::SetPauseAll(bool paused)
{
    if (paused == m_bPausedAll)
    {
        return;
    }
    m_bPausedAll = paused;
    m_Backend->SetPauseAll(paused);
}

void AudioSystem::SetMasterVolume(float volume)
{
    // Nothing is sent here; the next Update that is not held by the pause sees the changed product
    // for each playing voice.
    m_fMasterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::Update(float seconds)
{
    const float dt = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    if (m_bPausedAll)
    {
        return; // nothing moves while output is paused
    }
    // 1. Time passes for what was already sounding; clips that ended are done.
    m_Backend->Advance(dt);
#ifndef NDEBUG
    // Catches a state that was changed without SetState.
    const auto sounding = std::count_if(m_Voices.begin(), m_Voices.end(),
                                        [](const Voice& v) { return v.m_State != eState::IDLE; });
    if (sounding != static_cast<std::ptrdiff_t>(m_Sounding.size()))
    {
        Log::Error("Audio: {} voices sound but {} are listed", sounding, m_Sounding.size());
    }
#endif
    // The passes visit only the voices that sound, in voice order: no pass wakes an idle voice, and
    // one that falls idle on the way stays in this copy of the list, to be passed by its state.
    m_Passing.assign(m_Sounding.begin(), m_Sounding.end());
    for (const int voice : m_Passing)
    {
        Voice& v = m_Voices[static_cast<std::size_t>(voice)];
        if (v.m_State != eState::PLAYING)
        {
            continue;
        }
        // Also the way out for a clip the back end could not start: Start reports nothing, but the
        // voice is then not active at the next step.
        if (!m_Backend->IsActive(voice))
        {
            SetState(static_cast<std::size_t>(voice), eState::IDLE);
            v.m_fPosition = 0.0f;
            v.m_fFadeTotal = 0.0f;
            v.m_fFadeLeft = 0.0f;
            v.m_bPaused = false;
            continue;
        }
        if (v.m_bPaused)
        {
            continue;
        }
        const float length = v.m_Clip != nullptr ? v.m_Clip->Length() : 0.0f;
        // Counted in clip seconds. From 1.9 in a 2 s clip, a step of 0.1 at pitch 2 gives 2.1,
        // which becomes 0.1 when looping and 2.0 when not.
        v.m_fPosition += dt * v.m_fPitch;
        if (v.m_bLoop && length > 0.0f)
        {
            v.m_fPosition = std::fmod(v.m_fPosition, length);
        }
        else
        {
            v.m_fPosition = std::min(v.m_fPosition, length);
        }
        if (v.m_fFadeTotal > 0.0f)
        {
            v.m_fFadeLeft -= dt;
            if (v.m_fFadeLeft <= TIME_EPSILON)
            {
                Stop(voice);
                continue;
            }
        }
    }
    // 2. Scheduled starts whose delay has run out begin now.
    for (const int voice : m_Passing)
    {
        Voice& v = m_Voices[static_cast<std::size_t>(voice)];
        if (v.m_State != eState::SCHEDULED || v.m_bPaused)
        {
            continue;
        }
        // The delay counts from the step that would have started the sound.
        if (v.m_bDelayRunning)
        {
            // The first step only arms the countdown. With a delay of 0.5 and steps of 0.25, the
            // first leaves 0.5, the second 0.25 and the third 0, when the sound starts; a delay of
            // 0 starts in the first.
            v.m_fDelay -= dt;
        }
        v.m_bDelayRunning = true;
        if (v.m_fDelay > TIME_EPSILON)
        {
            continue;
        }
        const float volume = EffectiveVolume(v);
        m_Backend->Start(voice, v.m_Clip, volume, v.m_bLoop, v.m_fPitch);
        // Remembered so that the third pass does not send the same volume again.
        v.m_fSentVolume = volume;
        SetState(static_cast<std::size_t>(voice), eState::PLAYING);
        v.m_fPosition = 0.0f;
    }
    // 3. Volumes that changed reach the back end.
    for (const int voice : m_Passing)
    {
        Voice& v = m_Voices[static_cast<std::size_t>(voice)];
        if (v.m_State != eState::PLAYING)
        {
            continue;
        }
        const float volume = EffectiveVolume(v);
        // An exact comparison is enough, as unchanged inputs give the same product again.
        if (volume != v.m_fSentVolume)
        {
            m_Backend->SetVolume(voice, volume);
            v.m_fSentVolume = volume;
        }
    }
}
