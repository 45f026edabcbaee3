#pragma once
// One prize of the prize wheel: what the reward popup shows. The record has no prize type and pays
// nothing.

#include "engine/SpriteRenderer.h"

#include <string>

class cSpinnerPrize
{
public:
    Sprite m_Sprite;
    int m_nPrizeValue = 50;
    // The reward popup's text for the prize, in the current language.
    std::string m_sDescription;

    // The reward popup's text for the prize (the text set above).
    std::string GetDescriptionString() const { return m_sDescription; }
};
