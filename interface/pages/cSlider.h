#pragma once
// An interface slider that pages lock during their transitions and can collect by id. The quality
// slider takes the current quality level each time it is shown; its value changes are handled by the
// settings page, not here.

#include "engine/Component.h"

class Slider;

class cSlider : public Component
{
public:
    enum class eSlider
    {
        NOT_SET = 0,
        GRAPHICS_QUALITY = 1,
        COUNT = 2,
    };

    eSlider m_Slider = eSlider::NOT_SET;
    bool m_bAccessSliderGlobally = false;
    Slider* m_SliderComponent = nullptr;

    // Finds the slider on its object if it is not known yet, then sets it interactable or not.
    void SetInteractable(bool interactable);
    // The slider's value-changed listener; it does nothing.
    void SliderValueChanged(float value);

    void Awake() override;
    void OnEnable() override;
};
