#include "floor/pickups/cPickupParticles.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

void cPickupParticles::Setup()
{
    if (!m_Dots.empty() || GetGameObject() == nullptr)
    {
        return;
    }
    GameObject* object = GetGameObject();
    if (object->GetComponent<RectTransform>() == nullptr)
    {
        object->AddComponent<RectTransform>()->Stretch();
    }
    m_Dots.reserve(static_cast<std::size_t>(m_iDots > 0 ? m_iDots : 0));
    for (int i = 0; i < m_iDots; ++i)
    {
        GameObject* dot = object->CreateChild("Dot");
        dot->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {m_fDotSize, m_fDotSize});
        auto* image = dot->AddComponent<Image>();
        image->m_Shape = Image::eShape::CIRCLE;
        image->m_Color = m_Color;
        image->m_bRaycastTarget = false;
        image->SetEnabled(false);
        m_Dots.push_back(image);
    }
}

void cPickupParticles::Play()
{
    Setup();
    m_bEmitting = true;
    m_fTimer = 0.0f;
    m_fAlive = m_fDuration;
    ShowDots(true);
    PlaceDots(0.0f);
}

void cPickupParticles::Stop(bool bClear)
{
    m_bEmitting = false;
    if (bClear)
    {
        m_fAlive = 0.0f;
        ShowDots(false);
    }
}

void cPickupParticles::Update()
{
    if (!IsPlaying())
    {
        return;
    }
    const float dt = Time::DeltaTime();
    const float duration = m_fDuration > 0.0f ? m_fDuration : 0.0f;
    m_fTimer += dt;
    if (m_bEmitting)
    {
        if (m_fTimer >= duration)
        {
            if (m_bLooping && duration > 0.0f)
            {
                m_fTimer = std::fmod(m_fTimer, duration);
            }
            else
            {
                m_bEmitting = false;
                m_fAlive = 0.0f;
            }
        }
        if (m_bEmitting)
        {
            m_fAlive = duration;
        }
    }
    else
    {
        m_fAlive -= dt;
    }
    if (!IsPlaying())
    {
        ShowDots(false);
        return;
    }
    PlaceDots(duration > 0.0f ? m_fTimer / duration : 1.0f);
}

void cPickupParticles::ShowDots(bool visible)
{
    for (Image* dot : m_Dots)
    {
        if (dot->Enabled() != visible)
        {
            dot->SetEnabled(visible);
        }
    }
}

void cPickupParticles::PlaceDots(float t)
{
    const RectTransform* area = GetGameObject()->GetComponent<RectTransform>();
    const Vec2 size = area != nullptr ? area->Size() : Vec2{};
    const std::size_t count = m_Dots.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        auto* rect = m_Dots[i]->GetGameObject()->GetComponent<RectTransform>();
        const float share = count > 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f;
        if (m_Style == eStyle::BURST)
        {
            const float angle = share * 2.0f * std::numbers::pi_v<float>;
            const float reach = m_fSpread * Mathf::Clamp01(t);
            rect->m_AnchoredPosition = {std::cos(angle) * reach, std::sin(angle) * reach};
        }
        else
        {
            // Each dot falls its own lane, lanes and starts scattered (golden-ratio steps) so the rain
            // looks steady rather than like a line.
            const float index = static_cast<float>(i);
            const float lane = std::fmod(index * 0.618034f, 1.0f);
            const float start = std::fmod(index * 0.381966f * 7.0f, 1.0f);
            const float phase = std::fmod(Mathf::Clamp01(t) + start, 1.0f);
            rect->m_AnchoredPosition = {(lane - 0.5f) * size.x, (0.5f - phase) * size.y};
        }
        Color color = m_Color;
        color.a *= m_Style == eStyle::BURST ? 1.0f - Mathf::Clamp01(t) : 1.0f;
        m_Dots[i]->m_Color = color;
    }
}
