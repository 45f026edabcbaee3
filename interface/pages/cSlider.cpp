/*
 * Ties a page's slider to the engine Slider on the same object, which Awake finds and listens to.
 * OnEnable sets only the quality slider's value, again at each showing.
 */
#include "interface/pages/cSlider.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "interface/presentation/cQualityManager.h"

void cSlider::Awake()
{
    m_SliderComponent = GetGameObject()->GetComponent<Slider>();
    if (m_SliderComponent != nullptr)
    {
        m_SliderComponent->m_OnValueChanged.AddListener([this](float value) { SliderValueChanged(value); });
    }
}

void cSlider::OnEnable()
{
    if (m_Slider == eSlider::GRAPHICS_QUALITY && m_SliderComponent != nullptr)
    {
        m_SliderComponent->SetValue(
            static_cast<float>(static_cast<int>(cQualityManager::CurrentOrStoredQuality())));
    }
}

void cSlider::SetInteractable(bool interactable)
{
    // A page may lock the slider before Awake has run, so the look-up is repeated here while the
    // pointer is null.
    if (m_SliderComponent == nullptr)
    {
        m_SliderComponent = GetGameObject()->GetComponent<Slider>();
    }
    if (m_SliderComponent != nullptr)
    {
        m_SliderComponent->SetInteractable(interactable);
    }
}

void cSlider::SliderValueChanged(float /*value*/) {}
