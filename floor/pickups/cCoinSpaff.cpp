/*
 * Runs one pooled coin popup from Activate until its time is up. m_fTimer is the whole state:
 * above 0 the popup shows and Update moves it, at or below 0 it is free and its frame steps sleep.
 */
#include "floor/pickups/cCoinSpaff.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cPickupParticles.h"

void cCoinSpaff::Activate(std::string_view text, const Vec3& interfacePosition)
{
    m_sText.assign("+");
    m_sText.append(text.data(), text.size());
    if (m_Text != nullptr)
    {
        m_Text->SetText(m_sText);
    }
    if (m_Container != nullptr)
    {
        m_Container->SetActive(true);
    }
    if (m_Animation != nullptr)
    {
        m_Animation->Play();
    }
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->Play();
    }
    // The timer must start above 0 even with no show time set, or the popup would count as free
    // while it shows.
    m_fTimer = m_fTime > 0.0f ? m_fTime : 0.001f;
    // Update put a free popup to sleep, so without this it would never count down.
    WakeFrameSteps();
    GetGameObject()->SetAsLastSibling();
    m_Position = interfacePosition;
    m_Position.z = static_cast<float>(m_iZPosition);
    Place();
}

void cCoinSpaff::Deactivate()
{
    m_fTimer = 0.0f;
    if (m_Container != nullptr)
    {
        m_Container->SetActive(false);
    }
    if (m_ParticleSystem != nullptr)
    {
        m_ParticleSystem->Stop(true);
    }
    m_SpawningSlot = nullptr;
}

void cCoinSpaff::Update()
{
    if (m_fTimer <= 0.0f)
    {
        SleepFrameSteps(); // a free popup waits for Activate
        return;
    }
    m_fTimer -= Time::DeltaTime();
    if (m_fTimer <= 0.0f)
    {
        Deactivate();
        return;
    }
    Place();
}

void cCoinSpaff::Place()
{
    auto* rect = GetGameObject()->GetComponent<RectTransform>();
    if (rect == nullptr)
    {
        return;
    }
    // With 3 s in all and 2.25 s left, shown is 0.25, so a rise of 120 lifts it by 30.
    const float shown = m_fTime > 0.0f ? 1.0f - m_fTimer / m_fTime : 1.0f;
    PickupSpace::PlaceAtInterfacePosition(*rect,
                                          m_Position + Vec3{0.0f, m_fRise * Mathf::Clamp01(shown), 0.0f});
}
