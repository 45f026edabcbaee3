/*
 * Gives a HUD target its reaction to arriving pickups and its idle motion. Register records the
 * resting pose and announces the target to the manager; DoEffects starts or extends a spin, and
 * Update plays it out before returning to the sway. Spin and sway share m_fTimer, m_fDuration and
 * m_fRotation, so each has to set them up before using them. Angles pass through ApplyRotation,
 * which works from the resting pose.
 */
#include "floor/pickups/cPickupDestination.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/LegacyAnimation.h"
#include "floor/pickups/cPickupParticles.h"

#include <cmath>
#include <numbers>

namespace
{
// How far through a run of `duration` seconds with `left` seconds left (1 for a run of no length).
float Progress(float left, float duration)
{
    // With 0.25 of 1 second left the result is 0.75.
    return duration > 0.0f ? 1.0f - left / duration : 1.0f;
}
} // namespace

void cPickupDestination::Register()
{
    if (m_Transform == nullptr)
    {
        m_Transform = GetGameObject();
    }
    // Taken once only: Register runs again on every enable, when a spin or sway may have changed
    // the angle and width, and reading them then would shift the resting pose.
    if (!m_bAngleTaken && m_Transform != nullptr)
    {
        m_bAngleTaken = true;
        m_fStartingRotation = m_Transform->GetTransform().m_LocalEulerAngles.y;
        m_fCurrentRotation = m_fStartingRotation;
        m_fRotation = m_fStartingRotation;
        m_fRestingScaleX = m_Transform->GetTransform().m_LocalScale.x;
    }
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->RegisterPickupDestination(this);
    }
}

void cPickupDestination::Awake()
{
    Register();
}

void cPickupDestination::OnEnable()
{
    Register();
    if (m_RotationParticles != nullptr)
    {
        m_RotationParticles->Stop();
    }
    if (m_Particles != nullptr)
    {
        m_Particles->Stop();
    }
    if (m_SwayParticles != nullptr)
    {
        m_SwayParticles->Play();
    }
}

void cPickupDestination::OnDestroy()
{
    if (Main::PickupManager != nullptr)
    {
        Main::PickupManager->UnregisterPickupDestination(this);
    }
}

void cPickupDestination::DoEffects(int amount)
{
    m_OnPickupEffectsEvent.Raise(amount);
    if (m_Rotate)
    {
        // From idle the timer still holds sway time, or has run below zero, so it is cleared.
        // During a spin it is kept, because the time left has to be added to.
        if (m_State == eState::IDLE)
        {
            if (m_RotationParticles != nullptr)
            {
                m_RotationParticles->Play();
            }
            if (m_SwayParticles != nullptr)
            {
                m_SwayParticles->Stop();
            }
            m_fTimer = 0.0f;
        }
        if (m_RotationsPerPickup > 0)
        {
            // Whole turns are added, so the target looks the same at this instant. With 2 turns
            // per pickup, an arrival at angle 300 gives 1020, from which Update unwinds.
            ApplyRotation(m_fCurrentRotation + static_cast<float>(m_RotationsPerPickup) * 360.0f);
            m_fRotation = m_fCurrentRotation;
        }
        m_State = eState::ROTATE;
        // A stream of arrivals keeps the target spinning: each one adds its time to what is left.
        m_fTimer = m_fTimer + m_DurationPerPickup;
        // The duration becomes all the time now left, so progress starts again from 0: 0.4 left
        // plus 1.0 gives a run of 1.4.
        m_fDuration = m_fTimer;
    }
    if (m_Animation != nullptr)
    {
        m_Animation->Play();
    }
    if (m_Particles != nullptr)
    {
        m_Particles->Play();
    }
}

void cPickupDestination::Update()
{
    m_fTimer -= Time::DeltaTime();
    if (m_State == eState::ROTATE && m_Rotate)
    {
        if (m_fTimer > 0.0f)
        {
            // With no turns set, the state still lasts its time, which keeps the rotation
            // particles playing and the sway paused.
            if (m_RotationsPerPickup > 0)
            {
                // The target unwinds its extra turns back to its resting angle.
                const float t = Progress(m_fTimer, m_fDuration);
                ApplyRotation(m_fRotation +
                              (m_fStartingRotation - m_fRotation) * m_RotationCurve.Evaluate(t));
            }
        }
        else
        {
            if (m_RotationsPerPickup > 0)
            {
                // Ends on the exact resting angle even if the curve doesn't finish at 1.
                ApplyRotation(m_fStartingRotation);
            }
            if (m_RotationParticles != nullptr)
            {
                m_RotationParticles->Stop();
            }
            if (m_SwayParticles != nullptr)
            {
                m_SwayParticles->Play();
            }
            m_State = eState::IDLE;
            // A timer at zero makes the next idle Update begin a fresh sway cycle.
            m_fTimer = 0.0f;
        }
        return;
    }
    if (m_State == eState::IDLE && m_Sway)
    {
        if (m_fTimer <= 0.0f)
        {
            m_fDuration = m_SwayDuration;
            m_fTimer = m_SwayDuration;
            m_fRotation = m_fStartingRotation - m_SwayAmount; // the far angle of this cycle
        }
        const float t = Progress(m_fTimer, m_fDuration);
        // With a resting angle of 0, a sway amount of 20 and a curve value of 0.5 the angle is
        // -10. To return smoothly within a cycle the curve has to end where it began.
        ApplyRotation(m_fStartingRotation + (m_fRotation - m_fStartingRotation) * m_SwayCurve.Evaluate(t));
    }
}

void cPickupDestination::ApplyRotation(float angle)
{
    m_fCurrentRotation = angle;
    if (m_Transform == nullptr)
    {
        return;
    }
    Transform& transform = m_Transform->GetTransform();
    transform.m_LocalEulerAngles.y = angle;
    // The interface draws no rotations: a turn about y shows as the width narrowing.
    const float radians = (angle - m_fStartingRotation) * std::numbers::pi_v<float> / 180.0f;
    // Computed from the resting width, not the current one, so the narrowing can't build up. A
    // difference of 60 degrees halves the width; full turns such as 720 leave it unchanged.
    transform.m_LocalScale.x = m_fRestingScaleX * std::cos(radians);
}
