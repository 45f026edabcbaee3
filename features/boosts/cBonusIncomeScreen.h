#pragma once
// The bonus income page (BONUS_INCOME_SCREEN): the gem price of the next bonus time step, what
// that step adds, the buy and video buttons (each with a disabled twin) and two bars: the bonus
// time left and the time after the next purchase, both against the sum of all steps.
//
// Rules:
// - The description is rebuilt only when the next step differs from the one shown.
// - With every step used both buttons show their disabled twins and the description says so.
// - Parts, found by name below the page: "Title", "Description", "Price" (texts), "VideoButton",
//   "VideoButtonDisabled", "PurchaseButton", "PurchaseButtonDisabled" (objects), "ProgressBar",
//   "PotentialBar" (sliders).

#include "core/utils/IAwake.h"
#include "engine/Component.h"

#include <cstdint>
#include <string>

class GameObject;
class Slider;
class Text;

class cBonusIncomeScreen : public Component, public IAwake
{
public:
    Text* m_TitleText = nullptr;
    Text* m_DescriptionText = nullptr;
    Text* m_PriceText = nullptr;
    GameObject* m_VideoButton = nullptr;
    GameObject* m_VideoButtonDisabled = nullptr;
    GameObject* m_PurchaseButton = nullptr;
    GameObject* m_PurchaseButtonDisabled = nullptr;
    Slider* m_ProgressBar = nullptr;
    Slider* m_PotentialSlider = nullptr;
    std::string m_StringBuilder;
    std::int32_t m_nLastTimeIncrease = -1;

    // A time step as the description writes it: "1 hour", "30 min", "1 hour 5 sec" (terms).
    static std::string DescribeTime(std::int32_t seconds);
    // The next time step as "hh:mm:ss" (an hour or more) or "mm:ss"; "00:00" without one.
    static std::string GetTimeReward();
    // The multiplier as the custom pattern "#.#" writes it (2, 1.5, .5).
    static std::string FormatMultiplier(float value);

    void OnAwake() override;
    void OnEnable() override;
    void Update() override;

private:
    void FindParts();
    void Refresh();
    void UpdateBars();
};
