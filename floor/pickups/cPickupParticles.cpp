#include "floor/pickups/cPickupParticles.h"

#include "engine/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace
{
// A burst particle slows with this drag, so it covers its spread in its life and then drifts.
constexpr float BURST_DRAG = 2.0f;
} // namespace

void cPickupParticles::Setup()
{
    if (m_System != nullptr || GetGameObject() == nullptr)
    {
        return;
    }
    GameObject* object = GetGameObject();
    if (object->GetComponent<RectTransform>() == nullptr)
    {
        object->AddComponent<RectTransform>()->Stretch();
    }
    m_System = object->AddComponent<ParticleSystem>();
    ParticleSystem& system = *m_System;
    system.m_bPlayOnAwake = false;
    system.m_Color = m_Color;
    system.m_Palette = m_Palette;
    system.m_bLooping = m_bLooping;
    const float life = std::max(0.05f, m_fDuration);
    const int count = std::max(0, m_iDots);
    system.m_fStartLifetime = life;
    system.m_fSizeMin = m_fDotSize * 0.7f;
    system.m_fSizeMax = m_fDotSize;
    switch (m_Style)
    {
    case eStyle::BURST:
        system.m_fDuration = life;
        system.m_iBurstCount = count;
        system.m_iMaxParticles = count;
        system.m_fLifetimeSpread = 0.3f;
        system.m_fDrag = BURST_DRAG;
        system.m_fEndSize = 0.5f;
        system.m_Look = ParticleSystem::eLook::CIRCLE;
        break;
    case eStyle::SPRINKLES:
        system.m_fDuration = life;
        system.m_iBurstCount = count;
        system.m_iMaxParticles = count;
        system.m_fLifetimeSpread = 0.4f;
        system.m_fDrag = BURST_DRAG * 0.5f;
        system.m_Gravity = {0.0f, m_fSpread};
        system.m_fSpinMax = 540.0f;
        system.m_fAspect = 3.0f;
        system.m_fFadeShare = 0.25f;
        system.m_fSizeMin = m_fDotSize * 0.8f;
        system.m_fSizeMax = m_fDotSize * 1.2f;
        system.m_Look = ParticleSystem::eLook::QUAD;
        break;
    case eStyle::RAIN:
        // A steady stream: about m_iDots in the air at once, each falling the rectangle's height in
        // its life, born along the top edge.
        system.m_fDuration = life;
        system.m_fRateOverTime = static_cast<float>(count) / life;
        system.m_iMaxParticles = count + count / 2 + 1;
        system.m_Shape = ParticleSystem::eShape::TOP_EDGE;
        system.m_fDirection = 90.0f;
        system.m_fSpreadAngle = 10.0f;
        system.m_fFadeShare = 0.2f;
        system.m_fAspect = 0.6f; // a coin seen turning
        system.m_fSpinMax = 0.0f;
        system.m_Look = ParticleSystem::eLook::QUAD;
        break;
    }
    system.Reserve();
    // Switched on as it was added: an effect waits for its first Play.
    system.Stop();
    system.Clear();
}

void cPickupParticles::Play()
{
    Setup();
    if (m_System == nullptr)
    {
        return;
    }
    if (m_Style == eStyle::BURST || m_Style == eStyle::SPRINKLES)
    {
        // Fast enough to cover the spread within the life while the drag slows it (a speed v
        // under drag k covers v (1 - e^-kt) / k in t seconds).
        const float life = m_System->m_fStartLifetime;
        const float drag = std::max(0.01f, m_System->m_fDrag);
        const float speed = m_fSpread * drag / std::max(0.05f, 1.0f - std::exp(-drag * life));
        // Bursts spread from the middle, sprinkles scatter all through their circle.
        m_System->m_fSpeedMin = speed * (m_Style == eStyle::SPRINKLES ? 0.2f : 0.5f);
        m_System->m_fSpeedMax = speed;
    }
    else
    {
        // The rectangle may have changed size since set-up (the safe area): fall its height now.
        const RectTransform* rect = GetGameObject()->GetComponent<RectTransform>();
        const float height = rect != nullptr ? rect->Size().y : 0.0f;
        const float speed = height / std::max(0.05f, m_System->m_fStartLifetime);
        m_System->m_fSpeedMin = speed * 0.85f;
        m_System->m_fSpeedMax = speed;
    }
    m_System->Play();
}

void cPickupParticles::Stop(bool bClear)
{
    if (m_System == nullptr)
    {
        return;
    }
    m_System->Stop();
    if (bClear)
    {
        m_System->Clear();
    }
}

bool cPickupParticles::IsPlaying() const
{
    return m_System != nullptr && m_System->IsAlive();
}

bool cPickupParticles::IsEmitting() const
{
    return m_System != nullptr && m_System->IsEmitting();
}
