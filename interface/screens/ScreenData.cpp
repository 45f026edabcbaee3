/*
 * Checks at validation time what the screens would otherwise miss only when a page opens: term
 * texts, the credits file and the level-up clips. Validate appends a line for each problem and
 * never stops at the first, so one run reports them all, and an untouched vector means nothing was
 * found.
 */
#include "interface/screens/ScreenData.h"

#include "core/utils/cLocalization.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/anim/AnimationClip.h"
#include "interface/screens/cCreditsSettings.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPlayerProfileScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"

namespace ScreenData
{
const std::vector<std::string_view>& Terms()
{
    static const std::vector<std::string_view> terms = {
        cPurchaseSuccessfulScreen::TERM_PLUS_VALUE,
        cPurchaseSuccessfulScreen::TERM_VIP_DAILY_GEMS,
        cPurchaseSuccessfulScreen::TERM_MYSTERY_BOXES,
        cNewTierScreen::TERM_SECOND,
        cPlayerProfileScreen::TERM_LEVEL,
    };
    return terms;
}

void Validate(std::vector<std::string>& problems)
{
    // A copy of the name, because the check switches the shared current language to English and
    // must put the player's language back afterwards.
    const std::string language = cLocalization::CurrentLanguage();
    cLocalization::SetLanguage("English");
    for (std::string_view term : Terms())
    {
        if (!cLocalization::HasTranslation(term))
        {
            problems.push_back("texts/English.json: no text for the term \"" + std::string(term) + "\"");
        }
    }
    cLocalization::SetLanguage(language);

    {
        // Created ahead of the load so that warnings raised while loading can be gathered; a file
        // that loads with warnings still counts as a problem.
        Json::WarningCollector warnings;
        cCreditsSettings credits;
        if (!credits.Load())
        {
            problems.push_back(std::string(cCreditsSettings::DATA_FILE) + ": cannot be loaded");
        }
        for (const std::string& line : warnings.Lines())
        {
            problems.push_back(line);
        }
    }

    for (const char* clip : {cLevelUpScreen::CLIP_IN, cLevelUpScreen::CLIP_OUT})
    {
        const std::string path = Paths::Join(Paths::ReadOnly(), std::string("ui/clips/") + clip + ".json");
        if (AnimationClip::Load(path) == nullptr)
        {
            problems.push_back(path + ": the level-up clip cannot be read");
        }
    }
}
} // namespace ScreenData
