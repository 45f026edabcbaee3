#pragma once
// One prize of the prize wheel. For now only what the reward popup shows; the prize types, their
// texts and their payment join this class with the prize wheel.

#include "engine/SpriteRenderer.h"

#include <string>

class cSpinnerPrize
{
public:
    Sprite m_Sprite;
    int m_nPrizeValue = 50;
    // The reward popup's text for the prize, in the current language.
    std::string m_sDescription;

    // The reward popup's text for the prize (not built yet: the text set above).
    std::string GetDescriptionString() const { return m_sDescription; }
};
