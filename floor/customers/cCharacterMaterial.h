#pragma once
// One tinted part of a character figure. The figure is drawn from flat shapes, so a "material" is
// one colour of one sprite renderer: m_MaterialIndex 0 is the shape's fill, 1 its outline. The
// property block holds shader colours by name ("_Color01", "_MainColor", ...); m_sColourSlot says
// which of them this part shows. SetColour only writes the block; Apply puts the slot's colour on
// the renderer (a block without that colour changes nothing, so the part keeps its colour).

#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <string>
#include <utility>
#include <vector>

class cCharacterMaterial
{
public:
    SpriteRenderer* m_Renderer = nullptr;
    int m_MaterialIndex = 0;
    std::string m_sColourSlot;

    // Shader colours by name, as a material property block keeps them.
    struct PropertyBlock
    {
        std::vector<std::pair<std::string, Color>> m_Colours;
        const Color* Find(const std::string& name) const
        {
            for (const auto& [key, colour] : m_Colours)
            {
                if (key == name)
                {
                    return &colour;
                }
            }
            return nullptr;
        }
    };
    PropertyBlock m_PropertyBlock;
    bool m_bHasBlock = false;

    // Creates the (empty) property block; run by the character when it is created.
    void Setup()
    {
        m_PropertyBlock.m_Colours.clear();
        m_bHasBlock = true;
    }

    void SetColour(const std::string& name, const Color& colour)
    {
        for (auto& [key, value] : m_PropertyBlock.m_Colours)
        {
            if (key == name)
            {
                value = colour;
                return;
            }
        }
        m_PropertyBlock.m_Colours.emplace_back(name, colour);
    }

    void Apply() const
    {
        if (m_Renderer == nullptr || !m_bHasBlock)
        {
            return;
        }
        const Color* colour = m_PropertyBlock.Find(m_sColourSlot);
        if (colour == nullptr)
        {
            return;
        }
        if (m_MaterialIndex == 0)
        {
            m_Renderer->m_Sprite.m_Color = *colour;
        }
        else if (m_MaterialIndex == 1)
        {
            m_Renderer->m_Sprite.m_OutlineColor = *colour;
        }
    }
};
