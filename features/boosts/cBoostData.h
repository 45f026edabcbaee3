#pragma once
// A boost on sale in the shop: instant earnings of a number of hours, sold for gems (the list is
// cBoostsManager's, read from its data file).

#include "core/utils/cLocalization.h"
#include "engine/SpriteRenderer.h"

#include <string>

class cBoostData
{
public:
    std::string m_TitleText; // localisation term of the title ({0}: the hours)
    int m_Price = 0;         // gems
    Sprite m_Image;
    int m_TimeSpan = 0; // seconds of earnings

    // The title in the current language with "{0}" replaced by the whole hours of the time span;
    // "error" when the term has no translation. The game ships one language, so a forced language
    // (analytics ask for "English") reads the same texts.
    std::string GetTitle(const std::string& /*forceLanguage*/ = {}) const
    {
        if (!cLocalization::HasTranslation(m_TitleText))
        {
            return "error";
        }
        std::string title(cLocalization::GetTranslation(m_TitleText));
        const std::string hours = std::to_string(m_TimeSpan / 3600);
        for (std::size_t at = title.find("{0}"); at != std::string::npos;
             at = title.find("{0}", at + hours.size()))
        {
            title.replace(at, 3, hours);
        }
        return title;
    }
};
