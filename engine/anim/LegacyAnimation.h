#pragma once
// Plays named clips on its object without a state machine: Play starts a clip from its start
// (stopping any other), and the clip runs by its wrap mode: ONCE stops at the end (its last pose
// stays), LOOP and PING_PONG repeat, CLAMP_FOREVER holds the last pose and keeps playing. Events
// fire like an animator's, once per loop.
//
// Culling: with BASED_ON_RENDERERS the clip's time still runs while nothing at or below the object
// is drawn (no active graphic), but its values are not applied; ALWAYS_ANIMATE always applies them.

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventDispatcher.h"
#include "engine/anim/Animator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LegacyAnimation : public Component
{
public:
    enum class eCullingType
    {
        ALWAYS_ANIMATE,
        BASED_ON_RENDERERS,
    };

    eCullingType m_CullingType = eCullingType::ALWAYS_ANIMATE;
    Animator::eUpdateMode m_UpdateMode = Animator::eUpdateMode::NORMAL;
    bool m_bPlayAutomatically = true; // plays the default clip when enabled
    float m_fSpeed = 1.0f;

    // Adds a clip under its own name (or another one); the first clip added is the default.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    const AnimationClip* GetClip(std::string_view name) const;
    std::size_t ClipCount() const { return m_Clips.size(); }
    void SetDefaultClip(std::string_view name) { m_sDefault.assign(name.data(), name.size()); }

    // Starts the default clip, or a named one, from its start; false when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    // Stops a clip if it is the one playing.
    void Stop(std::string_view name);
    bool IsPlaying() const { return m_iPlaying >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The playing clip's time (seconds since it started, before wrapping) and normalised time.
    float Time() const { return m_fTime; }
    float NormalizedTime() const;
    // Applies the playing clip's values at its current time now.
    void Sample();

    int AddEventListener(std::string function, AnimationEventDispatcher::Listener listener)
    {
        return m_Events.AddListener(std::move(function), std::move(listener));
    }
    void RemoveEventListener(int id) { m_Events.RemoveListener(id); }

    // Moves the playing clip on by this many seconds (before speed).
    void Advance(float seconds);

    void OnEnable() override;
    void Update() override;

private:
    struct Entry
    {
        std::string m_sName;
        std::shared_ptr<const AnimationClip> m_Clip;
    };

    int Find(std::string_view name) const;
    bool IsCulled() const;

    std::vector<Entry> m_Clips;
    std::string m_sDefault;
    int m_iPlaying = -1;
    float m_fTime = 0.0f;
    bool m_bFirstStep = true;
    // Where the playing clip writes, found from its paths (looked up again when the clip or the
    // hierarchy changes).
    AnimationClip::TargetCache m_Targets;
    AnimationEventDispatcher m_Events;
};
