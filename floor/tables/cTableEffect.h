#pragma once
// A table's particle effect, drawn from shapes: a flat picture that shows while the effect plays.
// A burst (Play with a duration) switches itself off when its time is up; a running effect
// (Play with no duration) shows until Stop. Stands in for the particle systems a table plays
// (placement puff, VIP glow, the appear puff).

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

class cTableEffect : public Component
{
public:
    // Seconds a burst shows.
    float m_fBurstTime = 0.4f;

    // Starts a burst (or, with loop, a running effect).
    void Play(bool loop = false)
    {
        m_bLooping = loop;
        m_fTimer = loop ? 0.0f : m_fBurstTime;
        m_bPlaying = true;
        Show(true);
        WakeFrameSteps();
    }
    void Stop()
    {
        m_bPlaying = false;
        m_bLooping = false;
        Show(false);
    }
    bool IsPlaying() const { return m_bPlaying; }

    void Awake() override
    {
        m_Renderer = GetGameObject()->GetComponent<SpriteRenderer>();
        Show(m_bPlaying);
    }
    void Update() override
    {
        if (m_bPlaying && !m_bLooping)
        {
            m_fTimer -= Time::DeltaTime();
            if (m_fTimer <= 0.0f)
            {
                Stop();
            }
        }
        // Only a burst counts down: a running or stopped effect waits for the next Play.
        if (!m_bPlaying || m_bLooping)
        {
            SleepFrameSteps();
        }
    }

private:
    void Show(bool visible)
    {
        if (m_Renderer != nullptr)
        {
            m_Renderer->m_bHasSprite = visible;
        }
    }

    SpriteRenderer* m_Renderer = nullptr;
    float m_fTimer = 0.0f;
    bool m_bPlaying = false;
    bool m_bLooping = false;
};
