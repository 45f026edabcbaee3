#pragma once
// The colour tables that make a few character figures into many different people: outfit schemes
// per character type and skin-and-hair schemes, drawn afresh each time a character is spawned.
// Tuning data (data/floor/characters.json, key "m_CharacterColours"); remote data may replace it.
// Colours are RGBA from 0 to 1. Every list may be empty: a draw from an empty list gives none, and
// the character keeps the colours it had.

#include "core/Interfaces.h"
#include "engine/Math.h"
#include "engine/Visit.h"

#include <array>
#include <vector>

using RGBA = std::array<float, 4>;

inline Color ToColor(const RGBA& c)
{
    return Color{c[0], c[1], c[2], c[3]};
}

struct cCharacterColourScheme
{
    RGBA m_TopColour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_BottomColour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_Detail01Colour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_Detail02Colour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_ShoesColour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_EyesColour{1.0f, 1.0f, 1.0f, 1.0f};

    template <class V> void Visit(V& v)
    {
        v("m_TopColour", m_TopColour);
        v("m_BottomColour", m_BottomColour);
        v("m_Detail01Colour", m_Detail01Colour);
        v("m_Detail02Colour", m_Detail02Colour);
        v("m_ShoesColour", m_ShoesColour);
        v("m_EyesColour", m_EyesColour);
    }
};

struct cSkinHairColourScheme
{
    RGBA m_SkinColour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBA m_HairColour{1.0f, 1.0f, 1.0f, 1.0f};

    template <class V> void Visit(V& v)
    {
        v("m_SkinColour", m_SkinColour);
        v("m_HairColour", m_HairColour);
    }
};

class cCharacterColours : public IRemoteAsset
{
public:
    std::vector<cSkinHairColourScheme> m_SkinHairColourSchemes;
    std::vector<cCharacterColourScheme> m_CustomerColourSchemes;
    std::vector<cCharacterColourScheme> m_PremiumColourSchemes;
    std::vector<cCharacterColourScheme> m_Waiter1ColourSchemes;
    std::vector<cCharacterColourScheme> m_Waiter2ColourSchemes;

    template <class V> void Visit(V& v)
    {
        v("m_SkinHairColourSchemes", m_SkinHairColourSchemes);
        v("m_CustomerColourSchemes", m_CustomerColourSchemes);
        v("m_PremiumColourSchemes", m_PremiumColourSchemes);
        v("m_Waiter1ColourSchemes", m_Waiter1ColourSchemes);
        v("m_Waiter2ColourSchemes", m_Waiter2ColourSchemes);
    }
};
