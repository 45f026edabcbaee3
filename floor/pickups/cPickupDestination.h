#pragma once
// A HUD target that pickups fly to (the like bar, the coin balance, the feature buttons). It
// registers with the pickup manager when created and when enabled; on arrivals it plays its
// effects: a spin that a stream of arrivals keeps going, then a gentle sway while idle, an
// animation restart and particles. Rotations are about the local y axis, in degrees; the interface
// shows them as the target's width turning (a coin seen edge-on is a line).

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/anim/AnimationCurve.h"
#include "floor/pickups/cPickupManager.h"

#include <functional>

class LegacyAnimation;
class cPickupParticles;

class cPickupDestination : public Component
{
public:
    enum class eState
    {
        ROTATE = 0,
        IDLE = 1,
    };

    using PickupEffectsEvent = cEvent<int>;
    using PickupKilledEvent = cEvent<int>;

    GameObject* m_Transform = nullptr; // the target's object (its own by default)
    // Raised with the amount when a pickup's effects play here / on every arrival here.
    PickupEffectsEvent m_OnPickupEffectsEvent;
    PickupKilledEvent m_OnPickupKilledEvent;
    std::function<void()> m_OnPickupComplete = [] {};
    cPickupManager::ePickupDestination m_PickupDestination = cPickupManager::ePickupDestination::NOT_SET;
    cPickupParticles* m_Particles = nullptr;
    LegacyAnimation* m_Animation = nullptr;
    // Spin.
    cPickupParticles* m_RotationParticles = nullptr;
    AnimationCurve m_RotationCurve;
    float m_DurationPerPickup = 0.0f;
    int m_RotationsPerPickup = 0;
    bool m_Rotate = false;
    // Sway.
    cPickupParticles* m_SwayParticles = nullptr;
    AnimationCurve m_SwayCurve;
    float m_SwayDuration = 0.0f;
    float m_SwayAmount = 0.0f;
    bool m_Sway = false;
    // Runtime.
    eState m_State = eState::IDLE;
    float m_fStartingRotation = 0.0f;
    float m_fCurrentRotation = 0.0f;
    float m_fRotation = 0.0f; // the spin's start
    float m_fDuration = 0.0f;
    float m_fTimer = 0.0f;

    // Plays the arrival effects for an amount.
    void DoEffects(int amount);
    // Registers with the manager (again is harmless) and takes the resting angle once.
    void Register();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyRotation(float angle);

    bool m_bAngleTaken = false;
    float m_fRestingScaleX = 1.0f;
};
