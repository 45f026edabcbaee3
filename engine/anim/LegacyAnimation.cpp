/*
 * Keeps a list of named clips and plays one at a time, held as an index into that list. Entries
 * are only added or replaced in place, so the index stays valid for as long as a clip plays. Play
 * sets the index and rewinds the time; each Update then hands the frame time to Advance, which
 * moves the time, dispatches the events passed and writes the pose. Times are compared in
 * normalised form, where the whole part counts completed loops.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>

void LegacyAnimation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name)
{
    if (clip == nullptr)
    {
        return;
    }
    if (name.empty())
    {
        name = clip->m_sName;
    }
    if (m_sDefault.empty())
    {
        m_sDefault = name;
    }
    // A known name keeps its slot and only swaps the clip, so a playing index still points at the
    // same name.
    const int existing = Find(name);
    if (existing >= 0)
    {
        m_Clips[static_cast<std::size_t>(existing)].m_Clip = std::move(clip);
        return;
    }
    m_Clips.push_back(Entry{std::move(name), std::move(clip)});
}

int LegacyAnimation::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < m_Clips.size(); ++i)
    {
        if (m_Clips[i].m_sName == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimationClip* LegacyAnimation::GetClip(std::string_view name) const
{
    const int i = Find(name);
    return i >= 0 ? m_Clips[static_cast<std::size_t>(i)].m_Clip.get() : nullptr;
}

bool LegacyAnimation::Play()
{
    return Play(m_sDefault);
}

// The lookup comes first, so an unknown name leaves the clip now playing untouched.
bool LegacyAnimation::Play(std::string_view name)
{
    const int i = Find(name);
    if (i < 0)
    {
        Log::Warning("Animation on '{}': no clip named '{}'",
                     GetGameObject() != nullptr ? GetGameObject()->Name() : "?", name);
        return false;
    }
    m_iPlaying = i;
    m_fTime = 0.0f;
    m_bFirstStep = true;
    return true;
}

void LegacyAnimation::Stop()
{
    m_iPlaying = -1;
    m_fTime = 0.0f;
}

void LegacyAnimation::Stop(std::string_view name)
{
    if (IsPlaying(name))
    {
        Stop();
    }
}

bool LegacyAnimation::IsPlaying(std::string_view name) const
{
    return m_iPlaying >= 0 && m_Clips[static_cast<std::size_t>(m_iPlaying)].m_sName == name;
}

// An idle component gives 0. A clip of zero length counts as finished at 1, which also avoids
// dividing by zero.
float LegacyAnimation::NormalizedTime() const
{
    if (m_iPlaying < 0)
    {
        return 0.0f;
    }
    const float length = m_Clips[static_cast<std::size_t>(m_iPlaying)].m_Clip->m_fLength;
    return length > 0.0f ? m_fTime / length : 1.0f;
}

// Reads the game object without a null check, so callers must have made one, as Advance does.
bool LegacyAnimation::IsCulled() const
{
    return m_CullingType == eCullingType::BASED_ON_RENDERERS &&
           GetGameObject()->GetComponentInChildren<Graphic>() == nullptr;
}

// Writes the pose without moving time, dispatching events or asking IsCulled.
void LegacyAnimation::Sample()
{
    if (m_iPlaying < 0 || GetGameObject() == nullptr)
    {
        return;
    }
    const AnimationClip& clip = *m_Clips[static_cast<std::size_t>(m_iPlaying)].m_Clip;
    clip.Apply(*GetGameObject(), clip.SampleTime(NormalizedTime()), 1.0f, m_Targets);
}

void LegacyAnimation::Advance(float seconds)
{
    if (m_iPlaying < 0 || GetGameObject() == nullptr)
    {
        return;
    }
    // Holds its own reference, because an event listener may replace this entry through AddClip
    // while the loop below still walks the clip's events.
    const std::shared_ptr<const AnimationClip> clip = m_Clips[static_cast<std::size_t>(m_iPlaying)].m_Clip;
    const int playing = m_iPlaying;
    const float from = NormalizedTime();
    // A negative speed can run the time back to the start but not below it.
    m_fTime = std::fmax(0.0f, m_fTime + seconds * m_fSpeed);
    float to = NormalizedTime();
    const bool once = clip->m_WrapMode == AnimationClip::eWrapMode::ONCE;
    if (once && to > 1.0f)
    {
        to = 1.0f;
    }

    // Events, once per loop passed (a clip that does not repeat reaches each event once).
    const bool repeats = clip->IsLooping();
    const bool first = m_bFirstStep;
    // Cleared before dispatching, so a Play made by a listener can set it again for its own first
    // step.
    m_bFirstStep = false;
    for (const AnimationEvent& event : clip->m_Events)
    {
        // The first step includes its starting point, so an event at time 0 fires; later steps
        // leave it out, so an event on the border of two steps fires once.
        float start = from;
        bool inclusive = first;
        // At most 16 loops are served per event in one step, which bounds the work after a very
        // long frame.
        for (int n = 0; n < 16; ++n)
        {
            float mark = event.m_fTime;
            if (repeats)
            {
                // Finds the first repeat of the event at or after start. Going from 0.9 to 2.3
                // with an event at 0.25 gives 1.25, then 2.25, and stops at 3.25.
                mark += std::fmax(0.0f, std::ceil(start - event.m_fTime));
                if (!inclusive && mark <= start)
                {
                    mark += 1.0f;
                }
            }
            else if (inclusive ? mark < start : mark <= start)
            {
                break;
            }
            if (mark > to)
            {
                break;
            }
            m_Events.Dispatch(*GetGameObject(), event);
            if (!repeats || m_iPlaying != playing)
            {
                break;
            }
            start = mark;
            inclusive = false;
        }
        if (m_iPlaying != playing)
        {
            return; // an event started another clip or stopped this one
        }
    }

    if (!IsCulled())
    {
        clip->Apply(*GetGameObject(), clip->SampleTime(to), 1.0f, m_Targets);
    }
    // Tested after the last pose is written, so that pose stays on the object.
    if (once && NormalizedTime() >= 1.0f)
    {
        m_iPlaying = -1;
        m_fTime = 0.0f;
    }
}

void LegacyAnimation::OnEnable()
{
    // A clip still playing from before is not restarted.
    if (m_bPlayAutomatically && !m_sDefault.empty() && m_iPlaying < 0)
    {
        Play();
    }
}

void LegacyAnimation::Update()
{
    Advance(m_UpdateMode == Animator::eUpdateMode::UNSCALED_TIME ? Time::UnscaledDeltaTime()
                                                                 : Time::DeltaTime());
}
