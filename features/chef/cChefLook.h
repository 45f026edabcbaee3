#pragma once
// The chef page's looks as editor data ("ui/chef.json"): the speech bubble's size for each message
// size (small, normal, large) and the background gradient's colour for each gradient colour
// (standard, mission, store). The reasons for the values are in data/ui/chef.md.

#include "engine/Math.h"

#include <string>
#include <vector>

struct cChefBubbleSize
{
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;

    template <class V> void Visit(V& v)
    {
        v("m_fWidth", m_fWidth);
        v("m_fHeight", m_fHeight);
    }
};

struct cChefLook
{
    static constexpr const char* DATA_FILE = "ui/chef.json";

    std::vector<cChefBubbleSize> m_Sizes;
    std::string m_GradientStandardColour = "#F7A8B8B3";
    std::string m_GradientMissionColour = "#7FCFB8B3";
    std::string m_GradientStoreColour = "#F2B632B3";

    template <class V> void Visit(V& v)
    {
        v("m_Sizes", m_Sizes);
        v("m_GradientStandardColour", m_GradientStandardColour);
        v("m_GradientMissionColour", m_GradientMissionColour);
        v("m_GradientStoreColour", m_GradientStoreColour);
    }

    // Reads the data file; the defaults above (and no sizes) where it cannot be read.
    static cChefLook Load();
    // The problems of a look: exactly three sizes, each inside the canvas and not empty, and three
    // colours of the form "#RRGGBB" or "#RRGGBBAA".
    std::vector<std::string> CheckValues() const;
    // `--validate-data`: the data file loads without warnings and its values pass CheckValues.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
