#pragma once
// One floating coin amount ("+1.50K") with a puff of particles. It shows for m_fTime seconds,
// floating upward, and is then free again; the coin popup manager pools 20 of them.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

class GameObject;
class LegacyAnimation;
class Text;
class cPickupParticles;
class cSlot;

class cCoinSpaff : public Component
{
public:
    GameObject* m_Container = nullptr; // the shown part
    Text* m_Text = nullptr;
    LegacyAnimation* m_Animation = nullptr;
    cPickupParticles* m_ParticleSystem = nullptr;
    float m_fTime = 3.0f;            // seconds on screen
    float m_fTimer = 0.0f;           // seconds left; free at or below 0
    cSlot* m_SpawningSlot = nullptr; // the table it shows over (no caller queues one)
    float m_fRise = 120.0f;          // canvas units it floats up over its time
    int m_iZPosition = -1;

    bool IsFree() const { return m_fTimer <= 0.0f; }
    // Shows "+" and the amount text at an interface position.
    void Activate(std::string_view text, const Vec3& interfacePosition);
    // Hides it and frees it.
    void Deactivate();

    void Update() override;

private:
    void Place();

    std::string m_sText; // reused, so that showing a popup allocates nothing once it has grown
    Vec3 m_Position;
};
