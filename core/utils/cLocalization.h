#pragma once
// Translated texts by term ("UI/General/On"), read from data/texts/<language>.json, a flat object of
// term → text. The game ships English only. A term without a translation is shown as the term
// itself, so a missing line is visible instead of leaving a blank label.

#include <string>
#include <string_view>

class cLocalization
{
public:
    // The translation of a term in the current language, or the term itself.
    static std::string_view GetTranslation(std::string_view term);
    // True when the term has a translation.
    static bool HasTranslation(std::string_view term);
    static const std::string& CurrentLanguage();
    // Switches language (reads that file on the next lookup).
    static void SetLanguage(std::string language);
    // Forgets what was read (tests, restart).
    static void Reset();
};
