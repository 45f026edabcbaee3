#pragma once
// One prize of the prize wheel (a plain record of the wheel data, data/config/spinner.json). The type
// decides only what is paid; the amounts and durations come from the record.
//
// Rules:
// - Gems pay m_nPrizeValue gems, mystery boxes m_nPrizeValue boxes; the bonus incomes and the time
//   warp pay m_nDuration seconds.
// - A text term without translation shows "prize" (and logs it); a type outside the six has no
//   popup text.

#include "engine/SpriteRenderer.h"

#include <cstdint>
#include <string>

class cSpinnerPrize
{
public:
    enum class eSpinnerPrize : std::int32_t
    {
        INCOME_5X_60_SEC = 0,
        GEMS_20 = 1,
        TIME_WARP_24_HOURS = 2,
        MYSTERY_BOXES_4 = 3,
        INCOME_2X_5_MINUTES = 4,
        GEMS_50 = 5,
        COUNT = 6,
    };

    eSpinnerPrize m_eSpinnerPrizeType = eSpinnerPrize::COUNT;
    std::string m_I2TermPath;          // the slice's text term ("{value}", "{days}")
    std::string m_DescriptionTermPath; // kept with the data; the popup text is chosen by type
    Sprite m_Sprite;
    int m_nPrizeValue = 50;
    int m_nDuration = 0; // seconds
    float m_fWeight = 100.0f;
    float m_fPickPercentage = 0.0f; // kept with the data; the draw reads the weights
    // A fixed popup text; when empty the text is built from the type.
    std::string m_sDescription;

    template <class V> void Visit(V& v)
    {
        v("m_eSpinnerPrizeType", m_eSpinnerPrizeType);
        v("m_I2TermPath", m_I2TermPath);
        v("m_DescriptionTermPath", m_DescriptionTermPath);
        v("m_nPrizeValue", m_nPrizeValue);
        v("m_nDuration", m_nDuration);
        v("m_fWeight", m_fWeight);
        v("m_fPickPercentage", m_fPickPercentage);
    }

    // The type's name ("GEMS_20"), "COUNT" for any other value.
    static const char* TypeName(eSpinnerPrize type);
    // The slice's text: the term with "{value}" (the value, or the bonus multiplier cut to a whole
    // number for the two incomes) and "{days}" (the whole days of the duration) filled in.
    std::string GetWheelString() const;
    // The reward popup's text for the prize.
    std::string GetDescriptionString() const;
    bool HasIcon() const { return !m_Sprite.m_sName.empty(); }
    const Sprite& GetIcon() const { return m_Sprite; }
    // Gives the record the wheel's drawn icon for its type (a coloured shape with a short label).
    void MakeIcon();
};
