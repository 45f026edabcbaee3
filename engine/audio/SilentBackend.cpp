/*
 * Keeps the state of a fixed list of voices in place of real sound, and moves it on only when
 * Advance is called. Open sizes the list and has to come first, since calls naming a voice outside
 * it do nothing. Start fills a slot, Stop and Advance end it but leave its clip there to be read.
 * Start and Advance share the range of slots in use, which Start widens and Advance narrows again.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>

bool SilentBackend::Open(int voices)
{
    m_Voices.assign(static_cast<std::size_t>(std::max(0, voices)), Voice{});
    m_iFirstInUse = 0;
    m_iVoicesInUse = 0;
    m_History.clear();
    m_History.reserve(2 * MAX_HISTORY); // starting sounds then allocates nothing
    m_bPausedAll = false;
    return true;
}

void SilentBackend::Close()
{
    m_Voices.clear();
    m_iFirstInUse = 0;
    m_iVoicesInUse = 0;
}

void SilentBackend::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                          float pitch)
{
    if (!Valid(voice) || clip == nullptr)
    {
        return;
    }
    Voice& v = m_Voices[static_cast<std::size_t>(voice)];
    // Replaces the whole slot, so a voice paused earlier starts unpaused and from 0 seconds. A
    // pitch of zero or less counts as 1, or the clip would never move forward.
    v = Voice{clip, volume, loop, pitch > 0.0f ? pitch : 1.0f, 0.0f, true, false};
    const auto index = static_cast<std::size_t>(voice);
    // An empty range takes the index itself: a first start on voice 5 gives [5, 6), where a plain
    // minimum with 0 would give [0, 6).
    m_iFirstInUse = m_iFirstInUse < m_iVoicesInUse ? std::min(m_iFirstInUse, index) : index;
    m_iVoicesInUse = std::max(m_iVoicesInUse, index + 1);
    // At 512 entries the newest 255 stay and the new one makes 256, so History can still show a
    // full list.
    if (m_History.size() >= 2 * MAX_HISTORY)
    {
        m_History.erase(m_History.begin(), m_History.end() - static_cast<std::ptrdiff_t>(MAX_HISTORY - 1));
    }
    m_History.push_back(Started{voice, clip, loop});
}

void SilentBackend::Stop(int voice)
{
    if (Valid(voice))
    {
        Voice& v = m_Voices[static_cast<std::size_t>(voice)];
        v.m_bActive = false;
        v.m_bPaused = false;
    }
}

void SilentBackend::SetVolume(int voice, float volume)
{
    if (Valid(voice))
    {
        m_Voices[static_cast<std::size_t>(voice)].m_fVolume = volume;
    }
}

void SilentBackend::SetPaused(int voice, bool paused)
{
    if (Valid(voice))
    {
        m_Voices[static_cast<std::size_t>(voice)].m_bPaused = paused;
    }
}

bool SilentBackend::IsActive(int voice) const
{
    return Valid(voice) && m_Voices[static_cast<std::size_t>(voice)].m_bActive;
}

void SilentBackend::Advance(float seconds)
{
    if (m_bPausedAll || seconds <= 0.0f)
    {
        return;
    }
    std::size_t first = m_iVoicesInUse;
    std::size_t inUse = 0;
    for (std::size_t i = m_iFirstInUse; i < m_iVoicesInUse; ++i)
    {
        Voice& v = m_Voices[i];
        if (v.m_bActive)
        {
            first = std::min(first, i);
            inUse = i + 1;
        }
        if (!v.m_bActive || v.m_bPaused || v.m_Clip == nullptr)
        {
            continue;
        }
        v.m_fElapsed += seconds * v.m_fPitch;
        const float length = v.m_Clip->Length();
        if (v.m_bLoop)
        {
            // A looping clip of zero length would never leave the loop below.
            if (length > 0.0f)
            {
                // Keeps the overshoot: 5 seconds into a 2 second clip becomes 1.
                while (v.m_fElapsed >= length)
                {
                    v.m_fElapsed -= length;
                }
            }
        }
        else if (v.m_fElapsed >= length)
        {
            v.m_fElapsed = length;
            v.m_bActive = false;
        }
    }
    // From the first to the last voice that was active when the step began.
    m_iFirstInUse = inUse > 0 ? first : 0;
    m_iVoicesInUse = inUse;
}

const SilentBackend::Voice& SilentBackend::GetVoice(int voice) const
{
    // Shared answer for a voice out of range: inactive and without a clip.
    static const Voice none;
    return Valid(voice) ? m_Voices[static_cast<std::size_t>(voice)] : none;
}

int SilentBackend::AudibleCount() const
{
    if (m_bPausedAll)
    {
        return 0;
    }
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [](const Voice& v) { return v.m_bActive && !v.m_bPaused; }));
}
