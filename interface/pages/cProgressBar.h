#pragma once
// The XP bar and the likes bar: a label and a slider used as the fill, both optional. The XP bar
// never shows empty: its fill starts at m_fMinSliderVal, so the start of a level still reads as a
// bar. Each bar follows its event (XP changes, likes balance changes) from creation to destruction.

#include "engine/Component.h"

class Slider;
class Text;

class cProgressBar : public Component
{
public:
    enum class eType
    {
        XP = 0,
        LIKES = 1,
    };

    eType m_Type = eType::XP;
    Text* m_Text = nullptr;
    Slider* m_Slider = nullptr;
    float m_fMinSliderVal = 0.173f;

    // The label, then the fill.
    void UpdateProgress();
    void UpdateLevelText();
    void UpdateFillAmount();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
