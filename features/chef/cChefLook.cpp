/*
 * Loads the chef page's bubble sizes and gradient colours and checks them for the data validation.
 * Load returns whatever was read without judging it, while ValidateDataFile loads the same file
 * and passes the result through CheckValues.
 */
#include "features/chef/cChefLook.h"

#include "engine/Json.h"
#include "engine/Render.h"
#include "interface/pages/cUILayout.h"

#include <nlohmann/json.hpp>

cChefLook cChefLook::Load()
{
    cChefLook look;
    Json::LoadDataFile(DATA_FILE, look);
    return look;
}

std::vector<std::string> cChefLook::CheckValues() const
{
    std::vector<std::string> problems;
    if (m_Sizes.size() != 3)
    {
        problems.push_back("m_Sizes: " + std::to_string(m_Sizes.size()) +
                           " bubble sizes; the chef needs exactly 3 (small, normal, large)");
    }
    for (std::size_t i = 0; i < m_Sizes.size(); ++i)
    {
        const cChefBubbleSize& size = m_Sizes[i];
        // Written as a negated "all in range" test so that a NaN, which fails every comparison, is
        // reported too.
        if (!(size.m_fWidth > 0.0f && size.m_fWidth <= Render::REFERENCE_WIDTH && size.m_fHeight > 0.0f &&
              size.m_fHeight <= Render::REFERENCE_HEIGHT))
        {
            problems.push_back("m_Sizes[" + std::to_string(i) +
                               "]: the bubble must fit the 1080 x 1920 canvas");
        }
    }
    // The pointers refer to this look's own strings; the names are there for the messages.
    const std::pair<const char*, const std::string*> colours[] = {
        {"m_GradientStandardColour", &m_GradientStandardColour},
        {"m_GradientMissionColour", &m_GradientMissionColour},
        {"m_GradientStoreColour", &m_GradientStoreColour}};
    for (const auto& [name, value] : colours)
    {
        // ParseColor takes a JSON value, so the plain string is wrapped first.
        if (!cUILayout::ParseColor(nlohmann::json(*value)))
            problems.push_back(std::string(name) + ": \"" + *value +
                               "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    }
    return problems;
}

void cChefLook::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created before the load so that it can gather the warnings the load raises.
    Json::WarningCollector warnings;
    cChefLook look;
    if (!Json::LoadDataFile(DATA_FILE, look))
    {
        problems.push_back(std::string(DATA_FILE) + ": cannot be read");
        return;
    }
    for (const std::string& line : warnings.Lines())
        problems.push_back(line);
    for (const std::string& problem : look.CheckValues())
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
}
